#pragma once

#include <QGraphicsEffect>
#include <QMarginsF>

#include <functional>

// Lets a widget's drawing reach past its edges: the widget keeps the size its layout gives it,
// so its neighbours stay where they are, and the parent shows what lies outside, up to
// `overflow` on each side. The drawing comes from `paint`, in the widget's own coordinates
// (the parts outside at negative or beyond-size coordinates); the widget's paint event and its
// children are not drawn. An update() of the widget repaints the overflow beside it too. A
// widget holds one effect, so this one takes the place of any other. Main thread, owned by the
// widget it is set on.
class OverflowEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter &painter)>;

    OverflowEffect(const QMarginsF &overflow, Paint paint, QObject *parent = nullptr);

    QMarginsF overflow() const { return m_overflow; }

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    QMarginsF m_overflow;
    Paint m_paint;
};
