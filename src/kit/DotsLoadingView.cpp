/*
 * Binds the dots geometry to the shared loading view. The constructor gives the base class the
 * frame, overflow and a timing staggered across the dots, and paintDrawing draws each dot at its
 * own phase.
 */
#include "DotsLoadingView.h"

#include "DesignSystem.h"

#include <QPainter>

using LoadingGeometry::Dots;

DotsLoadingView::DotsLoadingView(const QColor &color, double size, QWidget *parent)
    : LoadingStyleView(color, size, Dots{size}.frame(), Dots{size}.overflow(), staggered(Dots::kCount, 0.6, 0.2),
                       parent)
{
}

QRectF DotsLoadingView::elementArea(int element, double phase) const
{
    return geometry().dot(element, phase);
}

double DotsLoadingView::travel() const
{
    return (Dots::kActive - Dots::kRest) * geometry().dotFrame() / 2.0;
}

void DotsLoadingView::paintDrawing(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const Dots shape = geometry();
    for (int i = 0; i < Dots::kCount; ++i) {
        const double t = phase(i);
        // The dot's opacity multiplies the colour's own alpha, so a half-transparent colour never
        // exceeds half strength.
        painter.setBrush(DesignSystem::Colors::withOpacity(color(), color().alphaF() * shape.opacity(t)));
        painter.drawEllipse(shape.dot(i, t));
    }
}
