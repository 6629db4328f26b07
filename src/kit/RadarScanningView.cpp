/*
 * Turns two repeating animations into partial repaints. The rotation angle runs 0 to 360 without
 * reversing, and the pulse scale swings from 1.0 to 1.1 and back. Each reaches a setter that
 * invalidates only the old and new bounds of the beam or rings, and paintEvent redraws just the
 * layers that meet the dirty area. Captions are laid out once per size.
 */
#include "RadarScanningView.h"

#include "DesignSystem.h"
#include "Motion.h"
#include "RepeatingAnimation.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

using namespace DesignSystem;

RadarScanningView::RadarScanningView(QWidget *parent)
    : QWidget(parent),
      m_rotation(new RepeatingAnimation(this, 0.0, 360.0, Motion::milliseconds(2), QEasingCurve(QEasingCurve::Linear),
                                        false)),
      m_pulse(new RepeatingAnimation(this, 1.0, 1.1, Motion::milliseconds(1.5), Motion::easeInOut(), true))
{
    setFixedSize(400, 400);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_rotation, &RepeatingAnimation::valueChanged, this, &RadarScanningView::setRotationAngle);
    connect(m_pulse, &RepeatingAnimation::valueChanged, this, &RadarScanningView::setPulseScale);
    layOutCaptions();
}

bool RadarScanningView::isAnimating() const
{
    // True only while both animations move; if either is paused or stopped, this is false.
    return m_rotation->isRunning() && m_pulse->isRunning();
}

void RadarScanningView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutCaptions();
}

void RadarScanningView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Starting on every show does nothing extra, because RepeatingAnimation::start returns at once
    // if it is already started.
    startRadarAnimation();
}

void RadarScanningView::startRadarAnimation()
{
    m_rotation->start();
    m_pulse->start();
}

void RadarScanningView::setRotationAngle(double angle)
{
    if (angle == m_rotationAngle)
        return;
    // The union of the old and new beam bounds erases the beam where it was and draws it where it
    // goes; m_rotationAngle still holds the old angle here, so the update must come before the
    // assignment.
    update(m_layers.beamBounds(centre(), m_rotationAngle) | m_layers.beamBounds(centre(), angle));
    m_rotationAngle = angle;
}

void RadarScanningView::setPulseScale(double scale)
{
    // The exact value is kept for pulseScale() even when the drawn scale is unchanged and nothing
    // repaints.
    m_pulseScale = scale;
    const double ringScale = m_layers.drawnScale(scale, devicePixelRatio());
    if (ringScale == m_ringScale)
        return;
    // The rings grow about the centre, so the bounds at the larger of the two scales cover both
    // the old and the new rings.
    update(m_layers.ringsBounds(centre(), std::max(ringScale, m_ringScale)));
    m_ringScale = ringScale;
}

void RadarScanningView::layOutCaptions()
{
    // A default QSize is invalid, so the first call always lays out; later calls with an unchanged
    // size do nothing.
    if (m_captionSize == size())
        return;
    m_captionSize = size();
    ++m_captionLayoutCount;

    // The captions' column (an 80-point gap, then the two lines, 8 apart) is centred in the
    // square, which puts the texts just below the centre dot.
    const QFont titleFont = withWeight(Typography::subheadline(), QFont::Medium);
    const QFont subtitleFont = Typography::caption();
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double subtitleHeight = QFontMetricsF(subtitleFont).height();
    const double columnHeight = 80 + 8 + titleHeight + 8 + subtitleHeight;
    // Example for the 400-point square with a 20-point title and a 16-point subtitle: the column
    // is 132 tall, so the title starts at 200 − 66 + 80 + 8 = 222 and the subtitle at 250.
    const double titleTop = centre().y() - columnHeight / 2.0 + 80 + 8;
    const double subtitleTop = titleTop + titleHeight + 8;

    // Laid out once; a frame only places the glyphs.
    m_title = PreparedText(title(), titleFont);
    m_subtitle = PreparedText(subtitle(), subtitleFont);
    m_titleRect = QRectF(0, titleTop, width(), titleHeight);
    m_subtitleRect = QRectF(0, subtitleTop, width(), subtitleHeight);
    // Four points are added above and below, and paintEvent redraws the captions only when the
    // dirty area meets this rectangle.
    m_captionBounds = m_titleRect.united(m_subtitleRect).toAlignedRect().adjusted(0, -4, 0, 4);
}

void RadarScanningView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    const QPointF middle = centre();
    // Layers paint in this order, so the beam lies over the rings and dot and the captions over
    // everything; any part outside the dirty area is skipped.
    if (dirty.intersects(m_layers.ringsBounds(middle, m_ringScale)))
        m_layers.paintRings(painter, middle, m_ringScale);
    if (dirty.intersects(m_layers.dotBounds(middle)))
        m_layers.paintDot(painter, middle);
    if (dirty.intersects(m_layers.beamBounds(middle, m_rotationAngle)))
        m_layers.paintBeam(painter, middle, m_rotationAngle);
    if (dirty.intersects(m_captionBounds)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Colors::textPrimary());
        m_title.draw(painter, m_titleRect, Qt::AlignHCenter | Qt::AlignVCenter);
        painter.setPen(Colors::textSecondary());
        m_subtitle.draw(painter, m_subtitleRect, Qt::AlignHCenter | Qt::AlignVCenter);
    }
}
