#pragma once

#include <QColor>
#include <QGraphicsDropShadowEffect>

#include <optional>

// The drop shadow of the card, button and glow looks. A card also gets its outline here: the
// line is centred on the widget's edge, half of it outside, where the widget cannot paint.
// Main thread, owned by the widget it is set on.
class TechShadowEffect : public QGraphicsDropShadowEffect
{
    Q_OBJECT

public:
    // `radius` and the offset are the looks' shadow values in points.
    TechShadowEffect(const QColor &color, double radius, QPointF offset, QObject *parent = nullptr);

    void setOutline(const QColor &color, double cornerRadius);
    std::optional<QColor> outlineColor() const { return m_outlineColor; }
    double shadowRadius() const { return m_shadowRadius; }

    // The platform's shadow radius is about the standard deviation of its blur; Qt's blur radius
    // spans about two of them.
    static double blurRadiusFor(double shadowRadius) { return shadowRadius * 2.0; }

    // The area drawn for a widget of `rect`: shadow and outline included.
    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    std::optional<QColor> m_outlineColor;
    double m_outlineCornerRadius = 0;
    double m_shadowRadius;
};
