/*
 * Drives the radar dial's motion and painting. Two repeating animations feed the beam angle and
 * the ring scale, and each change repaints only the layer bounds at the old and new value. A
 * one-shot animation runs once, on the dial's first show, and moves `m_blipChange` from 0 to 1.
 * Painting uses that value to blend each blip from `m_fromOffsets` to `m_offsets`, and from its
 * dim opacity to the one set by `m_targetAngle`. `scatter()`, `startRadarAnimation()`,
 * `blipOffsets()` and `paintEvent()` all share these three members.
 */
#include "ScanRadarDial.h"

#include "Animation.h"
#include "DesignSystem.h"
#include "Motion.h"
#include "RepeatingAnimation.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

using namespace DesignSystem;

namespace {

// `generateDouble()` lies in [0, 1), so each axis lies in [-50, 50); a draw of 0.25 gives 0.25 ×
// 100 − 50 = −25.
QPointF randomOffset()
{
    // Uniform over the reach on each axis, x first, then y.
    QRandomGenerator *random = QRandomGenerator::global();
    const double x = random->generateDouble() * 2 * ScanRadarDial::kBlipReach - ScanRadarDial::kBlipReach;
    const double y = random->generateDouble() * 2 * ScanRadarDial::kBlipReach - ScanRadarDial::kBlipReach;
    return {x, y};
}

// The square the blips stay in, their dots included.
constexpr double kBlipSide = 2 * (ScanRadarDial::kBlipReach + ScanRadarDial::kBlipDiameter) + 2;

} // namespace

ScanRadarDial::ScanRadarDial(const QColor &blipColor, QWidget *parent)
    : QWidget(parent), m_blipColor(blipColor),
      m_rotation(new RepeatingAnimation(this, 0.0, 360.0, Motion::milliseconds(2), QEasingCurve(QEasingCurve::Linear),
                                        false)),
      m_pulse(new RepeatingAnimation(this, 1.0, kPulseScale, Motion::milliseconds(1.5), Motion::easeInOut(), true)),
      m_blipAnimation(new Animation(this))
{
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_TranslucentBackground);
    for (QPointF &offset : m_offsets)
        offset = randomOffset();
    m_fromOffsets = m_offsets;
    // Equal values are skipped so that no repaint happens. Otherwise the union of the old and new
    // beam bounds is repainted, which erases the old beam and draws the new one in one update.
    connect(m_rotation, &RepeatingAnimation::valueChanged, this, [this](double angle) {
        if (angle == m_rotationAngle)
            return;
        update(m_layers.beamBounds(centre(), m_rotationAngle) | m_layers.beamBounds(centre(), angle));
        m_rotationAngle = angle;
    });
    connect(m_pulse, &RepeatingAnimation::valueChanged, this, [this](double scale) {
        if (scale == m_pulseScale)
            return;
        // Uses the rings' bounds at the larger of the two scales, so the grown rings are cleared
        // when they shrink.
        update(m_layers.ringsBounds(centre(), std::max(scale, m_pulseScale)));
        m_pulseScale = scale;
    });
}

bool ScanRadarDial::isAnimating() const
{
    return m_rotation->isRunning() && m_pulse->isRunning();
}

void ScanRadarDial::scatter()
{
    for (QPointF &offset : m_offsets)
        offset = randomOffset();
    // A scatter is no change of the sweep: the blips jump, only their lighting keeps moving.
    m_fromOffsets = m_offsets;
    // `m_blipChange` is left as it is, so the positions jump while any opacity blend that is under
    // way goes on.
    updateBlips();
}

std::array<QPointF, ScanRadarDial::kBlipCount> ScanRadarDial::blipOffsets() const
{
    std::array<QPointF, kBlipCount> shown;
    for (int k = 0; k < kBlipCount; ++k)
        shown[k] = m_fromOffsets[k] + (m_offsets[k] - m_fromOffsets[k]) * m_blipChange;
    return shown;
}

double ScanRadarDial::shownBlipOpacity(int blip) const
{
    const double from = blipOpacity(blip, 0.0);
    // Lighting follows the target angle, not the beam's current angle. At 360 every blip is lit,
    // since 360 > 45 × 7. Blip 2 at a change of 0.5 shows 0.3 + (1.0 − 0.3) × 0.5 = 0.65.
    const double to = blipOpacity(blip, m_targetAngle);
    return from + (to - from) * m_blipChange;
}

void ScanRadarDial::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startRadarAnimation();
}

void ScanRadarDial::startRadarAnimation()
{
    // Only the first show does this. Later shows find the target at 360 and only restart the
    // rotation and the pulse, so the blips keep their places and their light.
    if (m_targetAngle == 0) {
        // The sweep heads for 360 from now on: the blips light up and take fresh places,
        // over 0.3 s.
        m_targetAngle = 360;
        m_fromOffsets = m_offsets;
        for (QPointF &offset : m_offsets)
            offset = randomOffset();
        // Reset before the animation starts, so the first frame shows the old places and dim
        // opacity rather than the end state.
        m_blipChange = 0;
        m_blipAnimation->start(0.0, 1.0, Motion::milliseconds(0.3), Motion::easeInOut(), [this](double change) {
            m_blipChange = change;
            updateBlips();
        });
    }
    m_rotation->start();
    m_pulse->start();
}

QPointF ScanRadarDial::centre() const
{
    // For the 200 × 200 widget this is (100, 100).
    return QRectF(rect()).center();
}

void ScanRadarDial::updateBlips()
{
    const QPointF middle = centre();
    // A 108-point square (2 × (50 + 3) + 2) around the centre. It spans 46 to 154 on each axis,
    // and `toAlignedRect` rounds it outward.
    update(QRectF(middle.x() - kBlipSide / 2, middle.y() - kBlipSide / 2, kBlipSide, kBlipSide).toAlignedRect());
}

void ScanRadarDial::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    const QPointF middle = centre();
    // Each layer is painted only when its bounds meet the dirty rect. The blips are always drawn,
    // and the painter clips them to the update region.
    if (dirty.intersects(m_layers.ringsBounds(middle, m_pulseScale)))
        m_layers.paintRings(painter, middle, m_pulseScale);
    if (dirty.intersects(m_layers.dotBounds(middle)))
        m_layers.paintDot(painter, middle);
    if (dirty.intersects(m_layers.beamBounds(middle, m_rotationAngle)))
        m_layers.paintBeam(painter, middle, m_rotationAngle);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const std::array<QPointF, kBlipCount> offsets = blipOffsets();
    for (int k = 0; k < kBlipCount; ++k) {
        // For example, a lit blip is filled at 0.8 × 1.0 = 0.8 and a dim one at 0.8 × 0.3 = 0.24.
        painter.setBrush(Colors::withOpacity(m_blipColor, kBlipOpacity * shownBlipOpacity(k)));
        painter.drawEllipse(middle + offsets[k], kBlipDiameter / 2, kBlipDiameter / 2);
    }
}
