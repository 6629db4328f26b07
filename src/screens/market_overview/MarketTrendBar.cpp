/*
 * Paints the trend bar. The track is clipped to a rounded rectangle with 3-point corners, so the
 * segment ends are rounded too, and anything past the widget's width is cut off. Rising is filled
 * from the left edge and falling right after it.
 */
#include "MarketTrendBar.h"

#include "kit/DesignSystem.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace DesignSystem;

MarketTrendBar::MarketTrendBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Repaints only when a share actually changes.
void MarketTrendBar::setShares(double risingPercentage, double fallingPercentage)
{
    if (risingPercentage == m_risingPercentage && fallingPercentage == m_fallingPercentage)
        return;
    m_risingPercentage = risingPercentage;
    m_fallingPercentage = fallingPercentage;
    update();
}

void MarketTrendBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    QPainterPath clip;
    clip.addRoundedRect(track, 3, 3);
    painter.setClipPath(clip);
    painter.fillRect(track, Colors::surfaceElevated());
    const double rising = risingWidth();
    const double falling = fallingWidth();
    if (rising > 0)
        painter.fillRect(QRectF(0, 0, rising, track.height()), Colors::success());
    if (falling > 0)
        painter.fillRect(QRectF(std::max(rising, 0.0), 0, falling, track.height()), Colors::error());
}
