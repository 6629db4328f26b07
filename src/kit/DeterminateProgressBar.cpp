/*
 * Draws a capsule track with a tinted fill in proportion to the stored progress. setProgress only
 * stores the value and schedules a repaint; clamping happens at paint time.
 */
#include "DeterminateProgressBar.h"

#include "DesignSystem.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

DeterminateProgressBar::DeterminateProgressBar(const QColor &tint, QWidget *parent) : QWidget(parent), m_tint(tint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(kHeight)));
}

void DeterminateProgressBar::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    update();
}

QSize DeterminateProgressBar::sizeHint() const
{
    return {100, int(std::ceil(kHeight))};
}

void DeterminateProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), kHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(track, kHeight / 2, kHeight / 2);
    painter.fillPath(capsule, DesignSystem::Colors::surfaceElevated());
    // Clamped only here, so progress() returns the raw value. For example, 0.25 on a 200-pixel
    // track fills 50 pixels, and 1.7 fills all 200.
    const double filled = track.width() * std::clamp(m_progress, 0.0, 1.0);
    if (filled <= 0)
        return;
    // Clipping to the capsule gives the fill the track's rounded leading end.
    painter.setClipPath(capsule);
    painter.fillRect(QRectF(0, 0, filled, kHeight), m_tint);
}
