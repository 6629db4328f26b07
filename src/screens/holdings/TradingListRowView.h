#pragma once

#include "HoldingsRecords.h"
#include "kit/HoverRowFrame.h"
#include "kit/TableColumns.h"

#include <QColor>
#include <QString>

// One contract of the holdings list: its symbol over "永续合约", then on the list's grid the
// position long/short ratio as received, the long and short shares in percent with one
// decimal, the 24-hour change with two and the account long/short ratio as received, each in
// its colour; the hover look of a result row. Fixed height, drawn without child widgets, so a
// list of a thousand rows stays cheap. Main thread.
class TradingListRowView : public HoverRowFrame
{
    Q_OBJECT

public:
    // What one value column shows.
    struct Cell
    {
        QString text;
        QColor color;
        bool operator==(const Cell &) const = default;
    };

    // Columns 2 to 6, left to right.
    struct Cells
    {
        Cell longShortRatio;
        Cell longAccount;
        Cell shortAccount;
        Cell priceChangePercent;
        Cell accountLongShortRatio;
        bool operator==(const Cells &) const = default;
    };

    explicit TradingListRowView(SymbolData symbolData, QWidget *parent = nullptr);

    // The record's texts and colours; a text that does not parse as a number counts as 0.
    static Cells cellsFor(const SymbolData &symbolData);
    // The grid the list's header and rows share.
    static TableColumns columns();

    const SymbolData &symbolData() const { return m_symbolData; }
    const Cells &cells() const { return m_cells; }
    // Replaces the record shown (a stored snapshot may bring new texts for a contract).
    void setSymbolData(const SymbolData &symbolData);

protected:
    double contentHeight() const override;
    void paintContent(QPainter &painter, const QRectF &content) override;

private:
    SymbolData m_symbolData;
    QString m_symbol;
    Cells m_cells;
};
