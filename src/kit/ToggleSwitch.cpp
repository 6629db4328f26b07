/*
 * Draws a capsule switch whose look follows m_knobPosition, a value from 0 to 1 animated on each
 * toggled signal. paintEvent blends the track from the surface colour to the tint and slides the
 * knob by that same value. Frames in mid-animation therefore show an in-between colour and
 * position together.
 */
#include "ToggleSwitch.h"

#include "Animation.h"
#include "DesignSystem.h"
#include "Motion.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(const QColor &tint, QWidget *parent)
    : QAbstractButton(parent), m_tint(tint), m_slide(new Animation(this))
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    // Off screen the knob stands at once where it belongs: a run started hidden ends at once.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // Each run starts from the knob's current position, so flipping during a slide reverses
        // from where the knob is.
        m_slide->start(m_knobPosition, on ? 1.0 : 0.0, Motion::milliseconds(0.2), Motion::easeInOut(),
                       [this](double position) {
                           m_knobPosition = position;
                           update();
                       });
    });
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-point border inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2.0;
    QColor fill = DesignSystem::Colors::mix(DesignSystem::Colors::surfaceHighest(), m_tint, m_knobPosition);
    // A disabled switch draws its track fill at half opacity.
    if (!isEnabled())
        fill.setAlphaF(0.5f);
    painter.setPen(QPen(DesignSystem::Colors::withOpacity(DesignSystem::Colors::white(), 0.1), 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const double knob = track.height() - 4;
    // The knob is inset 2 points all round: at 38×22 the track is 37×21 and the knob is 17, so x
    // runs from 2.5 (off) to 18.5 (on).
    const double x = track.left() + 2 + (track.width() - knob - 4) * m_knobPosition;
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignSystem::Colors::white());
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
