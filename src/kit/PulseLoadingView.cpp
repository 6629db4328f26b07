#include "PulseLoadingView.h"

#include "DesignSystem.h"

#include <QPainter>

using LoadingGeometry::Pulse;

PulseLoadingView::PulseLoadingView(const QColor &color, double size, QWidget *parent)
    : LoadingStyleView(color, size, Pulse{size}.bounds(),
                       staggered(1, 1.0, 0), parent)
{
}

QRectF PulseLoadingView::elementArea(int, double phase) const
{
    return geometry().outerDisc(phase).united(geometry().innerDisc(phase));
}

void PulseLoadingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const Pulse shape = geometry();
    const double t = phase(0);
    painter.setBrush(DesignSystem::Colors::withOpacity(color(), Pulse::kOuterFill * shape.outerOpacity(t)));
    painter.drawEllipse(shape.outerDisc(t));
    painter.setBrush(color());
    painter.drawEllipse(shape.innerDisc(t));
}
