#include "RadarScanningView.h"

#include "DesignSystem.h"
#include "Motion.h"
#include "RadarBeam.h"
#include "RepeatingAnimation.h"

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QPainter>

using namespace DesignSystem;

RadarScanningView::RadarScanningView(QWidget *parent)
    : QWidget(parent),
      m_rotation(new RepeatingAnimation(this, 0.0, 360.0, Motion::milliseconds(2), QEasingCurve(QEasingCurve::Linear),
                                        false)),
      m_pulse(new RepeatingAnimation(this, 1.0, 1.1, Motion::milliseconds(1.5), Motion::easeInOut(), true))
{
    setFixedSize(400, 400);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_rotation, &RepeatingAnimation::valueChanged, this, [this](double angle) {
        m_rotationAngle = angle;
        update();
    });
    connect(m_pulse, &RepeatingAnimation::valueChanged, this, [this](double scale) {
        m_pulseScale = scale;
        update();
    });
}

bool RadarScanningView::isAnimating() const
{
    return m_rotation->isRunning() && m_pulse->isRunning();
}

void RadarScanningView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startRadarAnimation();
}

void RadarScanningView::startRadarAnimation()
{
    m_rotation->start();
    m_pulse->start();
}

void RadarScanningView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();

    for (int i = 1; i <= 4; ++i) {
        painter.save();
        painter.translate(centre);
        painter.scale(m_pulseScale, m_pulseScale);
        painter.setPen(QPen(Colors::withOpacity(Colors::primary(), 0.3 - 0.05 * i), 1.0));
        painter.setBrush(Qt::NoBrush);
        const double radius = i * 60 / 2.0;
        painter.drawEllipse(QPointF(0, 0), radius, radius);
        painter.restore();
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::primary());
    painter.drawEllipse(centre, 4.0, 4.0);

    painter.save();
    painter.translate(centre);
    painter.rotate(m_rotationAngle);
    const QRectF beamRect(-120, -120, 240, 240);
    // The gradient's stops run clockwise on screen from 0 to 60 degrees; Qt's conical
    // gradient runs counter-clockwise, so a clockwise angle a sits at 1 - a / 360.
    QConicalGradient beamFill(QPointF(0, 0), 0.0);
    beamFill.setColorAt(0.0, Colors::withOpacity(Colors::primary(), 0.1));
    beamFill.setColorAt(1.0 - 60.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.1));
    beamFill.setColorAt(1.0 - 40.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.7));
    beamFill.setColorAt(1.0 - 20.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.3));
    beamFill.setColorAt(1.0, Colors::withOpacity(Colors::primary(), 0.0));
    painter.fillPath(RadarBeam().path(beamRect), beamFill);
    painter.restore();

    // The captions' column (an 80-point gap, then the two lines, 8 apart) is centred in the
    // square, which puts the texts just below the centre dot.
    const QFont titleFont = withWeight(Typography::subheadline(), QFont::Medium);
    const QFont subtitleFont = Typography::caption();
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double subtitleHeight = QFontMetricsF(subtitleFont).height();
    const double columnHeight = 80 + 8 + titleHeight + 8 + subtitleHeight;
    double y = centre.y() - columnHeight / 2.0 + 80 + 8;
    painter.setFont(titleFont);
    painter.setPen(Colors::textPrimary());
    painter.drawText(QRectF(0, y, width(), titleHeight), Qt::AlignHCenter | Qt::AlignVCenter, title());
    y += titleHeight + 8;
    painter.setFont(subtitleFont);
    painter.setPen(Colors::textSecondary());
    painter.drawText(QRectF(0, y, width(), subtitleHeight), Qt::AlignHCenter | Qt::AlignVCenter, subtitle());
}
