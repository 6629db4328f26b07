#include "ToggleSwitch.h"

#include "DesignSystem.h"
#include "Motion.h"

#include <QPainter>
#include <QVariantAnimation>

ToggleSwitch::ToggleSwitch(const QColor &tint, QWidget *parent)
    : QAbstractButton(parent), m_tint(tint), m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    m_slide->setDuration(Motion::milliseconds(0.2));
    m_slide->setEasingCurve(Motion::easeInOut());
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_knobPosition = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        m_slide->stop();
        if (!isVisible()) {
            m_knobPosition = on ? 1.0 : 0.0;
            update();
            return;
        }
        m_slide->setStartValue(m_knobPosition);
        m_slide->setEndValue(on ? 1.0 : 0.0);
        m_slide->start();
    });
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2.0;
    const QColor off = DesignSystem::Colors::surfaceHighest();
    QColor fill = off;
    fill.setRedF(off.redF() + (m_tint.redF() - off.redF()) * m_knobPosition);
    fill.setGreenF(off.greenF() + (m_tint.greenF() - off.greenF()) * m_knobPosition);
    fill.setBlueF(off.blueF() + (m_tint.blueF() - off.blueF()) * m_knobPosition);
    if (!isEnabled())
        fill.setAlphaF(0.5f);
    painter.setPen(QPen(DesignSystem::Colors::withOpacity(Qt::white, 0.1), 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const double knob = track.height() - 4;
    const double x = track.left() + 2 + (track.width() - knob - 4) * m_knobPosition;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
