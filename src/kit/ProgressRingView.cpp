#include "ProgressRingView.h"

#include "Animation.h"
#include "DesignSystem.h"
#include "Motion.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace DesignSystem;
using ProgressGeometry::Ring;

ProgressRingView::ProgressRingView(double progress, const QColor &color, double lineWidth, double size,
                                   QWidget *parent)
    : QWidget(parent), m_progress(progress), m_shownProgress(progress), m_color(color),
      m_geometry{size, lineWidth}, m_sweep(new Animation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor ProgressRingView::defaultColor()
{
    return Colors::primary();
}

QSize ProgressRingView::sizeHint() const
{
    return m_geometry.bounds().toSize();
}

void ProgressRingView::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    m_sweep->start(m_shownProgress, progress, Motion::milliseconds(0.5), Motion::easeInOut(), [this](double shown) {
        m_shownProgress = shown;
        update();
    });
}

void ProgressRingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = m_geometry.circle();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Colors::withOpacity(m_color, 0.2), m_geometry.lineWidth));
    painter.drawEllipse(circle);

    const double span = Ring::spanDegrees(m_shownProgress);
    if (span == 0)
        return;
    // Full colour at the fade's start, running clockwise to 80 %; a conical gradient runs the
    // other way round, so its stops are reversed.
    QConicalGradient fade(circle.center(), Ring::kFadeStartDegrees);
    fade.setColorAt(0.0, Colors::withOpacity(m_color, 0.8));
    fade.setColorAt(1.0, m_color);
    QPainterPath arc;
    arc.arcMoveTo(circle, Ring::kStartDegrees);
    arc.arcTo(circle, Ring::kStartDegrees, span);
    painter.setPen(QPen(QBrush(fade), m_geometry.lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arc);
}
