/*
 * Implements the wrapping card row. Cards and the trailing item are stored apart, and the trailing
 * item is exposed as the index just after the last card, so QLayout's itemAt/takeAt iteration
 * covers both. sizeHint and minimumSize come from extent, which ignores wrapping. heightForWidth
 * and setGeometry share arrange, which measures or places items line by line, so the reported
 * height matches the placement.
 */
#include "CardRowLayout.h"

#include <QWidget>

#include <algorithm>
#include <utility>

CardRowLayout::CardRowLayout(QWidget *parent) : QLayout(parent) {}

CardRowLayout::~CardRowLayout()
{
    // takeAt(0) drains the cards first; once none are left, index 0 equals the card count and
    // yields the trailing item.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void CardRowLayout::addCard(QWidget *card)
{
    // Makes the card a child of the layout's widget before it is wrapped in an item.
    addChildWidget(card);
    addItem(new QWidgetItem(card));
}

void CardRowLayout::setTrailing(QWidget *widget, const QMargins &reach)
{
    // Only the previous trailing item is deleted; its widget is left where it was.
    delete m_trailing;
    addChildWidget(widget);
    m_trailing = new QWidgetItem(widget);
    m_trailingReach = reach;
    invalidate();
}

void CardRowLayout::setLineSpacing(int spacing)
{
    m_lineSpacing = spacing;
    invalidate();
}

void CardRowLayout::addItem(QLayoutItem *item)
{
    m_cards.append(item);
    invalidate();
}

int CardRowLayout::count() const
{
    return int(m_cards.size()) + (m_trailing ? 1 : 0);
}

QLayoutItem *CardRowLayout::itemAt(int index) const
{
    if (index >= 0 && index < m_cards.size())
        return m_cards.at(index);
    // The index right after the last card stands for the trailing item, which is null when none is
    // set.
    return index == m_cards.size() ? m_trailing : nullptr;
}

QLayoutItem *CardRowLayout::takeAt(int index)
{
    QLayoutItem *taken = nullptr;
    if (index >= 0 && index < m_cards.size())
        taken = m_cards.takeAt(index);
    else if (index == m_cards.size())
        taken = std::exchange(m_trailing, nullptr);
    // Relayout only when an item was actually removed.
    if (taken)
        invalidate();
    return taken;
}

QSize CardRowLayout::sizeHint() const
{
    return extent(true);
}

QSize CardRowLayout::minimumSize() const
{
    return extent(false);
}

QSize CardRowLayout::extent(bool oneLine) const
{
    int width = 0;
    int height = 0;
    for (int index = 0; index < count(); ++index) {
        const QLayoutItem *item = itemAt(index);
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // Hidden items are skipped. With cards 100 and 80 wide and spacing 10, one line gives 190;
        // otherwise the widest gives 100.
        width = oneLine ? width + (width > 0 ? spacing() : 0) + size.width() : std::max(width, size.width());
        height = std::max(height, size.height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

int CardRowLayout::heightForWidth(int width) const
{
    // A measuring pass with apply false; the rect's height is ignored and only its width matters.
    return arrange(QRect(0, 0, width, 0), false);
}

void CardRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int CardRowLayout::arrange(const QRect &rect, bool apply) const
{
    const QMargins margins = contentsMargins();
    const int left = rect.left() + margins.left();
    // QRect::right() is the last pixel inside, so +1 makes `right` one past it: a rect at x 0 and
    // 300 wide gives 300.
    const int right = rect.right() + 1 - margins.right();
    int top = rect.top() + margins.top();
    QList<QLayoutItem *> line;
    int lineWidth = 0;
    // Where the trailing item's drawing ends below.
    int drawnBottom = top;
    // Lays the cards of the line from the leading edge and `trailing`, when given, against the
    // trailing edge, all centred on the line; the line's height.
    const auto closeLine = [&](QLayoutItem *trailing) {
        QList<QLayoutItem *> items = line;
        if (trailing)
            items.append(trailing);
        int height = 0;
        for (const QLayoutItem *item : items)
            height = std::max(height, item->sizeHint().height());
        if (trailing) {
            const int trailingHeight = trailing->sizeHint().height();
            drawnBottom = top + (height - trailingHeight) / 2 + trailingHeight + m_trailingReach.bottom();
        }
        if (apply) {
            int x = left;
            for (QLayoutItem *item : items) {
                const QSize size = item->sizeHint();
                // The trailing item jumps to the right edge whatever the cards used.
                if (item == trailing)
                    x = right - size.width();
                item->setGeometry(QRect(QPoint(x, top + (height - size.height()) / 2), size));
                x += size.width() + spacing();
            }
        }
        line.clear();
        lineWidth = 0;
        return height;
    };
    const auto fits = [&](const QLayoutItem *item) {
        // An empty line always takes the item, so a card wider than the whole width still gets a
        // line of its own and overflows.
        return line.isEmpty() || lineWidth + spacing() + item->sizeHint().width() <= right - left;
    };
    for (QLayoutItem *card : m_cards) {
        if (card->isEmpty())
            continue;
        // closeLine returns the finished line's height, so the next line starts below it plus the
        // line gap.
        if (!fits(card))
            top += closeLine(nullptr) + m_lineSpacing;
        lineWidth += (line.isEmpty() ? 0 : spacing()) + card->sizeHint().width();
        line.append(card);
    }
    const bool trailingShown = m_trailing && !m_trailing->isEmpty();
    // The trailing item gets its own line when it cannot fit beside the last cards.
    if (trailingShown && !fits(m_trailing))
        top += closeLine(nullptr) + m_lineSpacing;
    // The last line is always closed; with nothing shown it adds a height of 0.
    top += closeLine(trailingShown ? m_trailing : nullptr);
    // The taller of the content with its bottom margin and the trailing item's glow, measured from
    // the rect's top.
    return std::max(top + margins.bottom(), drawnBottom) - rect.top();
}
