/*
 * A loading style built on LoadingStyleView. The base class gets the wave's frame, overflow and
 * staggered timings. This class gives the base each bar's area at a phase and paints all bars from
 * the Wave geometry.
 */
#include "WaveLoadingView.h"

#include <QPainter>

using LoadingGeometry::Wave;

WaveLoadingView::WaveLoadingView(const QColor &color, double size, QWidget *parent)
    : LoadingStyleView(color, size, Wave{size}.frame(), Wave{size}.overflow(), staggered(Wave::kCount, 0.8, 0.1),
                       parent)
{
}

QRectF WaveLoadingView::elementArea(int element, double phase) const
{
    return geometry().bar(element, phase);
}

double WaveLoadingView::travel() const
{
    // Travel is the part of the size not taken up by the rest fraction, halved because the bars
    // move about their middle.
    return (1.0 - Wave::kRestFraction) * size() / 2.0;
}

void WaveLoadingView::paintDrawing(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    const Wave shape = geometry();
    for (int i = 0; i < Wave::kCount; ++i)
        painter.drawRoundedRect(shape.bar(i, phase(i)), Wave::kCornerRadius, Wave::kCornerRadius);
}
