/*
 * Keeps two fractions: the target set by setProgress and the shown one. The slide animation moves
 * the shown fraction towards the target, and painting reads only the shown one. Painting takes the
 * track and fill rectangles and the corner radius from ProgressGeometry's bar at the widget's
 * current width and the bar height. The fill's colour fades to 80 % opacity at its end.
 */
#include "LinearProgressView.h"

#include "Animation.h"
#include "DesignSystem.h"
#include "Motion.h"
#include "ProgressGeometry.h"

#include <QPainter>

#include <cmath>

using namespace DesignSystem;

LinearProgressView::LinearProgressView(double progress, const QColor &color, double height, QWidget *parent)
    : QWidget(parent), m_progress(progress), m_shownProgress(progress), m_color(color),
      m_trackColor(Colors::surfaceElevated()), m_height(height), m_slide(new Animation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Rounded up so a fractional bar height still fits; 4 stays 4 and 4.5 becomes 5.
    setFixedHeight(int(std::ceil(height)));
}

QColor LinearProgressView::defaultColor()
{
    return Colors::primary();
}

QSize LinearProgressView::sizeHint() const
{
    return {100, int(std::ceil(m_height))};
}

void LinearProgressView::setTrackColor(const QColor &color)
{
    m_trackColor = color;
    update();
}

void LinearProgressView::setProgress(double progress)
{
    // An unchanged target starts no new slide.
    if (progress == m_progress)
        return;
    m_progress = progress;
    // The slide begins at the fraction drawn now, not at the old target, so a target changed
    // mid-slide carries on from where the fill stands without a jump.
    m_slide->start(m_shownProgress, progress, Motion::milliseconds(0.3), Motion::easeInOut(), [this](double shown) {
        m_shownProgress = shown;
        update();
    });
}

void LinearProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const ProgressGeometry::Bar bar{double(width()), m_height};
    const double radius = bar.cornerRadius();
    painter.setBrush(m_trackColor);
    painter.drawRoundedRect(bar.track(), radius, radius);
    const QRectF fill = bar.fill(m_shownProgress);
    // With an empty fill only the track is drawn, and no gradient is built over zero width.
    if (fill.isEmpty())
        return;
    QLinearGradient fade(fill.topLeft(), fill.topRight());
    fade.setColorAt(0, m_color);
    fade.setColorAt(1, Colors::withOpacity(m_color, 0.8));
    painter.setBrush(fade);
    painter.drawRoundedRect(fill, radius, radius);
}
