#pragma once

#include <QLayout>
#include <QList>

// Fixed-size cards side by side from the leading edge, `spacing()` apart, and one item at the
// trailing edge of their line, each centred on its line. A line too narrow for the trailing item
// puts it on a line of its own under the cards, still at the trailing edge; a card that does not
// fit starts a new line. So nothing overlaps at any width, and the height follows the width. The
// height also keeps room under the trailing item for what its drawing reaches past its edges
// (a glow), which the layout's widget would otherwise cut off at its bottom edge.
// Main thread.
class CardRowLayout : public QLayout
{
public:
    explicit CardRowLayout(QWidget *parent = nullptr);
    ~CardRowLayout() override;

    // After the cards added before; the layout takes the widget over.
    void addCard(QWidget *card);
    // `reach`: how far the widget's drawing reaches past its edges at most.
    void setTrailing(QWidget *widget, const QMargins &reach = {});
    // The gap between two lines.
    void setLineSpacing(int spacing);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    // The items' size with the margins: all on one line, or one a line (the narrowest).
    QSize extent(bool oneLine) const;
    // Places the items in `rect` when `apply`; the height they take, margins included.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_cards;
    QLayoutItem *m_trailing = nullptr;
    QMargins m_trailingReach;
    int m_lineSpacing = 0;
};
