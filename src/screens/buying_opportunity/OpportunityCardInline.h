#pragma once

#include "BuyingOpportunityItemInline.h"

#include <QWidget>

#include <memory>

class TextLabel;

// One buying opportunity as a card: the symbol with its StochRSI and MACD and the last price
// in the top row, the 24-hour change, the funding rate and the turnover in the bottom row,
// each figure in its colour. Takes the full width it is offered; its height and narrowest
// width follow its texts (a symbol in another script may need more). Passive: no state
// besides its record, no input. Main thread.
class OpportunityCardInline : public QWidget
{
    Q_OBJECT

public:
    explicit OpportunityCardInline(BuyingOpportunityItemInline opportunity, QWidget *parent = nullptr);

    const BuyingOpportunityItemInline &opportunity() const { return m_opportunity; }

    // Sizes the cards of many records with one hidden card that shows each record in turn,
    // far cheaper than building a card per record. Main thread.
    class Measure
    {
    public:
        struct Size
        {
            int height;       // what the card asks for
            int minimumWidth; // the narrowest it can be
        };

        Measure();
        ~Measure();

        Size operator()(const BuyingOpportunityItemInline &opportunity);

    private:
        std::unique_ptr<OpportunityCardInline> m_card;
    };

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showRecord();

    BuyingOpportunityItemInline m_opportunity;
    TextLabel *m_symbol;
    TextLabel *m_stochRSI;
    TextLabel *m_macd;
    TextLabel *m_price;
    TextLabel *m_priceChange;
    TextLabel *m_fundingRate;
    TextLabel *m_volume;
};
