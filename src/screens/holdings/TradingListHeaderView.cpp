/*
 * Builds the holdings list's column header on the rows' grid and lays one clickable label over the
 * second column: the ratio title followed by a sort icon. A click only asks the model to toggle
 * its long/short-ratio sort. The icon changes only when sync() reads the model's order back, so
 * sync() must be called after the model's order changes. resizeEvent lets the base class lay out
 * the columns first, then centres the button over column 1, widening it when the label is wider
 * than the column.
 */
#include "TradingListHeaderView.h"

#include "FuturesDataModel.h"
#include "TradingListRowView.h"
#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace DesignSystem;

namespace {

// Point size of the sort symbol, which also sets the icon's square side through
// SymbolName::boxSize; labelWidth and paintEvent both derive from it, so they stay in agreement.
constexpr double kIconPointSize = 12;
// Between the title and the icon.
constexpr double kIconGap = Spacing::xs;

} // namespace

// The ratio column's title with the sort icon after it, as one plain button: no bezel, no
// background. Main thread.
class TradingListSortButton : public QAbstractButton
{
public:
    // The button never takes keyboard focus, so it can only be pressed with the pointer; its text
    // is fixed here and never changes afterwards.
    explicit TradingListSortButton(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("sortButton"));
        setText(TradingListHeaderView::ratioTitle());
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    // Stores the icon and schedules a repaint; nothing else about the button changes after
    // construction.
    void setIcon(const TradingListHeaderView::SortIcon &icon)
    {
        m_icon = icon;
        update();
    }

    // Full width of title, gap and icon box in the title font; resizeEvent uses it to widen the
    // button, and paintEvent uses it to centre the pair as a whole.
    double labelWidth() const
    {
        return QFontMetricsF(TableHeaderView::titleFont()).horizontalAdvance(text()) + kIconGap
               + SymbolName::boxSize(kIconPointSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = TableHeaderView::titleFont();
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
        const double side = SymbolName::boxSize(kIconPointSize);
        const QRectF area(rect());
        // Centres title and icon together: in a 100-wide button with an 88-wide label, the text
        // starts at x = 50 - 44 = 6.
        double x = area.center().x() - labelWidth() / 2;
        painter.setFont(font);
        painter.setPen(Colors::textSecondary());
        // The rect is one unit wider than the measured advance, so the text is not cut at the
        // rect's edge.
        painter.drawText(QRectF(x, area.top(), textWidth + 1, area.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        x += textWidth + kIconGap;
        // The icon square is vertically centred in the button and drawn in the icon's colour at
        // the icon's opacity.
        SymbolImage::paint(painter, QRectF(x, area.center().y() - side / 2, side, side), m_icon.symbol, kIconPointSize,
                           QFont::Medium, Colors::withOpacity(m_icon.color, m_icon.opacity));
    }

private:
    // Starts with the unsorted icon; the header's constructor replaces it at once through sync().
    TradingListHeaderView::SortIcon m_icon = TradingListHeaderView::sortIcon(SortOrder::none);
};

// Maps the model's order to an icon: a single arrow in the primary colour when sorted, the two-way
// arrow at half opacity when unsorted.
TradingListHeaderView::SortIcon TradingListHeaderView::sortIcon(SortOrder order)
{
    switch (order) {
    case SortOrder::ascending:
        return {"arrow.up", Colors::primary(), 1.0};
    case SortOrder::descending:
        return {"arrow.down", Colors::primary(), 1.0};
    case SortOrder::none:
        break;
    }
    // No colour of its own: the text's default foreground, half transparent.
    return {"arrow.up.arrow.down", Colors::textPrimary(), 0.5};
}

// Column 1's title is empty because the sort button draws that title itself; the model is stored
// as a raw pointer that the click handler and sync() dereference.
TradingListHeaderView::TradingListHeaderView(FuturesDataModel *model, QWidget *parent)
    : TableHeaderView(TradingListRowView::columns(),
                      {QStringLiteral("合约"), QString(), QStringLiteral("多头占比"), QStringLiteral("空头占比"),
                       QStringLiteral("涨幅"), QStringLiteral("账户数多空比")},
                      parent),
      m_model(model), m_sortButton(new TradingListSortButton(this))
{
    setObjectName(QStringLiteral("tradingListHeader"));
    // The click only toggles the model's order; the icon follows when sync() is next called.
    connect(m_sortButton, &QAbstractButton::clicked, this, [this] { m_model->toggleLongShortRatioSort(); });
    // Shows the model's current order from the start.
    sync();
}

QAbstractButton *TradingListHeaderView::sortButton() const
{
    return m_sortButton;
}

void TradingListHeaderView::sync()
{
    // Keeps the order so shownSortOrder() reports what the icon shows, even if the model has
    // changed since.
    m_order = m_model->longShortRatioSortOrder();
    m_sortButton->setIcon(sortIcon(m_order));
}

void TradingListHeaderView::resizeEvent(QResizeEvent *event)
{
    // The base layout runs first so that columnRect reflects the new width.
    TableHeaderView::resizeEvent(event);
    // The label stands centred on its column; a label wider than the column reaches into the
    // gaps on both sides instead of being cut.
    const QRectF column = columnRect(1);
    // Example: a column 80 wide and a label 96 wide give a button 96 wide, starting at the column
    // centre minus 48 and spilling 8 onto each side.
    const double width = std::max(column.width(), m_sortButton->labelWidth());
    m_sortButton->setGeometry(QRectF(column.center().x() - width / 2, column.top(), width, column.height())
                                  .toAlignedRect());
}
