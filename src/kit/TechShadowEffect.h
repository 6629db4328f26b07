#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>

#include <optional>

// The drop shadow of the card, button and glow looks: a Gaussian blur of the widget's shape
// whose standard deviation is the looks' shadow radius, so a radius of 8 fades out over about
// three times that distance, soft rather than hard-edged. A card
// also gets its outline here: the line is centred on the widget's edge, half of it outside,
// where the widget cannot paint. The widget can be drawn scaled about its centre (a hovered
// button grows), shadow and all, without moving its neighbours; the widget is then painted
// again at the grown size, so it must be the effect's parent. Blur, offset and outline are in
// points at every pixel ratio. Main thread, owned by the widget it is set on.
class TechShadowEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    // `radius` and `offset` are the looks' shadow values in points.
    TechShadowEffect(const QColor &color, double radius, QPointF offset, QObject *parent = nullptr);

    void setOutline(const QColor &color, double cornerRadius);
    void setScale(double scale);

    QColor color() const { return m_color; }
    double shadowRadius() const { return m_shadowRadius; }
    QPointF offset() const { return m_offset; }
    std::optional<QColor> outlineColor() const { return m_outlineColor; }
    double scale() const { return m_scale; }
    // How many times the shadow was blurred; a repaint of the same shape reuses the last one.
    int shadowsMade() const { return m_shadowsMade; }

    // The area drawn for a widget of `rect`: shadow, outline and scale included.
    QRectF boundingRectFor(const QRectF &rect) const override;
    // The same, were the widget drawn at `scale`.
    QRectF boundingRectAt(const QRectF &rect, double scale) const;

protected:
    void draw(QPainter *painter) override;

private:
    const QImage &shadowOf(const QPixmap &source);

    QColor m_color;
    double m_shadowRadius;
    QPointF m_offset;
    std::optional<QColor> m_outlineColor;
    double m_outlineCornerRadius = 0;
    double m_scale = 1.0;
    // The alpha of the source the shadow was made from, in the source's device pixels.
    QImage m_shadowShape;
    QImage m_shadow;
    int m_shadowsMade = 0;
};
