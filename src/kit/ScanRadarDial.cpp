#include "ScanRadarDial.h"

#include "Animation.h"
#include "DesignSystem.h"
#include "Motion.h"
#include "RadarBeam.h"
#include "RepeatingAnimation.h"

#include <QConicalGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

using namespace DesignSystem;

namespace {

QPointF randomOffset()
{
    // Uniform over the reach on each axis, x first, then y.
    QRandomGenerator *random = QRandomGenerator::global();
    const double x = random->generateDouble() * 2 * ScanRadarDial::kBlipReach - ScanRadarDial::kBlipReach;
    const double y = random->generateDouble() * 2 * ScanRadarDial::kBlipReach - ScanRadarDial::kBlipReach;
    return {x, y};
}

// The cached layers are drawn at twice the screen's pixel density, so they stay crisp as they
// are scaled up and turned.
qreal layerDensity(qreal devicePixelRatio)
{
    return devicePixelRatio * 2;
}

// The square every moving part stays in: the rings at the top of their pulse.
constexpr double kMovingSide = 30.0 * ScanRadarDial::kRingCount * ScanRadarDial::kPulseScale + 4;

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
    connect(m_rotation, &RepeatingAnimation::valueChanged, this, [this](double angle) {
        m_rotationAngle = angle;
        updateMovingParts();
    });
    connect(m_pulse, &RepeatingAnimation::valueChanged, this, [this](double scale) {
        m_pulseScale = scale;
        updateMovingParts();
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
    updateMovingParts();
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
    if (m_targetAngle == 0) {
        // The sweep heads for 360 from now on: the blips light up and take fresh places,
        // over 0.3 s.
        m_targetAngle = 360;
        m_fromOffsets = m_offsets;
        for (QPointF &offset : m_offsets)
            offset = randomOffset();
        m_blipChange = 0;
        m_blipAnimation->start(0.0, 1.0, Motion::milliseconds(0.3), Motion::easeInOut(), [this](double change) {
            m_blipChange = change;
            updateMovingParts();
        });
    }
    m_rotation->start();
    m_pulse->start();
}

void ScanRadarDial::updateMovingParts()
{
    const QPointF centre = QRectF(rect()).center();
    update(QRectF(centre.x() - kMovingSide / 2, centre.y() - kMovingSide / 2, kMovingSide, kMovingSide)
               .toAlignedRect());
}

const QPixmap &ScanRadarDial::rings(qreal devicePixelRatio)
{
    const qreal density = layerDensity(devicePixelRatio);
    if (m_rings.isNull() || m_rings.devicePixelRatio() != density) {
        const double side = ringDiameter(kRingCount) + 2;
        m_rings = QPixmap(QSizeF(side * density, side * density).toSize());
        m_rings.setDevicePixelRatio(density);
        m_rings.fill(Qt::transparent);
        QPainter painter(&m_rings);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        for (int ring = 1; ring <= kRingCount; ++ring) {
            painter.setPen(QPen(Colors::withOpacity(Colors::primary(), ringOpacity(ring)), 1.0));
            const double radius = ringDiameter(ring) / 2;
            painter.drawEllipse(QPointF(side / 2, side / 2), radius, radius);
        }
    }
    return m_rings;
}

const QPixmap &ScanRadarDial::beam(qreal devicePixelRatio)
{
    const qreal density = layerDensity(devicePixelRatio);
    if (m_beam.isNull() || m_beam.devicePixelRatio() != density) {
        const double side = kBeamDiameter;
        m_beam = QPixmap(QSizeF(side * density, side * density).toSize());
        m_beam.setDevicePixelRatio(density);
        m_beam.fill(Qt::transparent);
        QPainter painter(&m_beam);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(side / 2, side / 2);
        // Stops at 0, 20, 40 and 60 degrees clockwise on screen; Qt's conical gradient runs
        // counter-clockwise, so a clockwise angle a sits at 1 − a / 360.
        QConicalGradient fill(centre, 0.0);
        fill.setColorAt(0.0, Colors::withOpacity(Colors::primary(), 0.1));
        fill.setColorAt(1.0 - 60.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.1));
        fill.setColorAt(1.0 - 40.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.7));
        fill.setColorAt(1.0 - 20.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.3));
        fill.setColorAt(1.0, Colors::withOpacity(Colors::primary(), 0.0));
        painter.fillPath(RadarBeam().path(QRectF(0, 0, side, side)), fill);
    }
    return m_beam;
}

void ScanRadarDial::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    const qreal density = devicePixelRatioF();

    const QPixmap &ringLayer = rings(density);
    const double ringSide = ringLayer.width() / ringLayer.devicePixelRatio();
    painter.save();
    painter.translate(centre);
    painter.scale(m_pulseScale, m_pulseScale);
    painter.drawPixmap(QPointF(-ringSide / 2, -ringSide / 2), ringLayer);
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::primary());
    painter.drawEllipse(centre, kDotDiameter / 2, kDotDiameter / 2);

    painter.save();
    painter.translate(centre);
    painter.rotate(m_rotationAngle);
    painter.drawPixmap(QPointF(-kBeamDiameter / 2, -kBeamDiameter / 2), beam(density));
    painter.restore();

    const std::array<QPointF, kBlipCount> offsets = blipOffsets();
    for (int k = 0; k < kBlipCount; ++k) {
        painter.setBrush(Colors::withOpacity(m_blipColor, kBlipOpacity * shownBlipOpacity(k)));
        painter.drawEllipse(centre + offsets[k], kBlipDiameter / 2, kBlipDiameter / 2);
    }
}
