/*
 * Turns one SymbolData record into texts and colours for the holdings list's five value columns
 * and paints them, after the contract cell, straight onto the row. setSymbolData computes the
 * cells once per change, so painting only reads them. columns() is the same grid the header is
 * built on, which keeps header and rows aligned.
 */
#include "TradingListRowView.h"

#include "core/Decimal.h"
#include "kit/ContractCell.h"
#include "kit/DesignSystem.h"

#include <QFontMetricsF>
#include <QPainter>

#include <fmt/format.h>

#include <algorithm>

using namespace DesignSystem;

namespace {

QFont valueFont()
{
    return withWeight(Typography::mono(), QFont::Medium);
}

// Any text that parseDecimal rejects becomes 0, so an unparsable change shows as 0.00% in the
// success colour.
double parsedOrZero(const std::string &text)
{
    return vantorel::parseDecimal(text).value_or(0.0);
}

// Converts a fraction to a percent with one decimal: "0.6234" gives 62.3%.
QString share(const std::string &fraction)
{
    return QString::fromStdString(fmt::format("{:.1f}%", parsedOrZero(fraction) * 100));
}

} // namespace

TableColumns TradingListRowView::columns()
{
    // A 120-wide contract column, then the widths of the five value columns; columns 1 to 5 of
    // this grid carry the cells in paintContent.
    return {120, {100, 80, 80, 80, 100}, Spacing::sm};
}

TradingListRowView::Cells TradingListRowView::cellsFor(const SymbolData &symbolData)
{
    const double change = parsedOrZero(symbolData.priceChangePercent);
    // Only the exact text "N/A" gets the tertiary colour; any other text, including an empty one,
    // is shown in the info colour.
    const bool noAccountRatio = symbolData.accountLongShortRatio == "N/A";
    return {
        // Every listed contract has a ratio below 1.
        {QString::fromStdString(symbolData.longShortRatio), Colors::success()},
        {share(symbolData.longAccount), Colors::success()},
        {share(symbolData.shortAccount), Colors::error()},
        {QString::fromStdString(fmt::format("{:.2f}%", change)), change >= 0 ? Colors::success() : Colors::error()},
        {QString::fromStdString(symbolData.accountLongShortRatio), noAccountRatio ? Colors::textTertiary() : Colors::info()},
    };
}

TradingListRowView::TradingListRowView(SymbolData symbolData, QWidget *parent) : HoverRowFrame(parent)
{
    setObjectName(QStringLiteral("tradingListRow"));
    setSymbolData(symbolData);
}

void TradingListRowView::setSymbolData(const SymbolData &symbolData)
{
    // Skips the rebuild for an unchanged record; the empty-symbol check forces the first call to
    // build, because a default m_symbolData could equal the incoming record.
    if (symbolData == m_symbolData && !m_symbol.isEmpty())
        return;
    m_symbolData = symbolData;
    m_symbol = QString::fromStdString(symbolData.symbol);
    m_cells = cellsFor(symbolData);
    update();
}

double TradingListRowView::contentHeight() const
{
    // The same for every row: measured once.
    static const double height = std::max(ContractCell::height(), QFontMetricsF(valueFont()).height());
    return height;
}

void TradingListRowView::paintContent(QPainter &painter, const QRectF &content)
{
    const TableColumns grid = columns();
    ContractCell::paint(painter, grid.column(0, content), m_symbol);
    const QFont font = valueFont();
    // The pointer order must match columns 1 to 5 of columns() and the header's titles.
    const Cell *cells[] = {&m_cells.longShortRatio, &m_cells.longAccount, &m_cells.shortAccount,
                           &m_cells.priceChangePercent, &m_cells.accountLongShortRatio};
    for (std::size_t index = 0; index < std::size(cells); ++index)
        paintCellText(painter, grid.column(index + 1, content), cells[index]->text, font, cells[index]->color,
                      Qt::AlignHCenter);
}
