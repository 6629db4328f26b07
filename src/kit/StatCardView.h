#pragma once

#include "SymbolName.h"
#include "TechCard.h"

#include <QColor>
#include <QList>
#include <QRectF>

#include <memory>

class QTextLayout;
class RepeatingAnimation;

// A 200 x 120 statistic card: a symbol, a large value, the figure's name and a remark, the
// texts wrapped at the card's width. A card whose texts need more room grows downwards, and
// the cards of one row grow together (alignRow), so no text crosses an edge and the row's
// symbols and values stand on one line. The symbol pulses (100 % to 110 % and back, 1 s each
// way) when the card came on screen with isAnimated set and isAnimated is still set. The
// caller updates it in place with the setters. Main thread.
class StatCardView : public TechCard
{
    Q_OBJECT

public:
    static constexpr int kWidth = 200;
    static constexpr int kBaseHeight = 120;

    // Where the card draws, in its own coordinates: the symbol's box, the line boxes of the
    // three texts, and the baseline of the value's first line.
    struct Layout
    {
        QRectF icon;
        QRectF value;
        QRectF title;
        QRectF subtitle;
        double valueBaseline = 0;
    };

    StatCardView(const QString &title, const QString &value, const QString &subtitle, SymbolName icon,
                 const QColor &color, bool isAnimated = false, QWidget *parent = nullptr);

    void setValue(const QString &value);
    void setSubtitle(const QString &subtitle);
    void setIcon(SymbolName icon);
    void setColor(const QColor &color);
    void setAnimated(bool isAnimated);

    QString title() const { return m_title; }
    QString value() const { return m_value; }
    QString subtitle() const { return m_subtitle; }
    SymbolName icon() const { return m_icon; }
    QColor color() const { return m_color; }
    bool isAnimated() const { return m_isAnimated; }
    bool animationTrigger() const { return m_animationTrigger; }
    // The symbol's current scale.
    double iconScale() const;
    bool isPulsing() const;

    // How tall the column of symbol and texts is at the card's width.
    double columnHeight() const { return m_columnHeight; }
    // Places the column as if it were `height` tall (the tallest column of the card's row)
    // and makes the card tall enough to hold it.
    void setRowColumnHeight(double height);
    // Gives every card of a row the tallest column among them.
    static void alignRow(const QList<StatCardView *> &cards);
    Layout layout() const;

    QSize sizeHint() const override { return {kWidth, m_height}; }

signals:
    // A new text changed the height of the card's column.
    void columnHeightChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A text laid out to the column's width.
    struct TextBlock
    {
        std::shared_ptr<QTextLayout> layout;
        double height = 0;
    };

    void followPulse();
    void layOutTexts();
    void fitHeight();

    QString m_title;
    QString m_value;
    QString m_subtitle;
    SymbolName m_icon;
    QColor m_color;
    bool m_isAnimated;
    bool m_animationTrigger = false;
    bool m_appeared = false;
    RepeatingAnimation *m_pulse;
    TextBlock m_valueText;
    TextBlock m_titleText;
    TextBlock m_subtitleText;
    double m_columnHeight = 0;
    double m_rowColumnHeight = 0;
    int m_height = kBaseHeight;
};
