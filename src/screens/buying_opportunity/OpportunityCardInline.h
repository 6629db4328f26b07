#pragma once

#include "BuyingOpportunityItemInline.h"

#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BuyingOpportunityItemInline m_opportunity;
};
