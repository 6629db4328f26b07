/*
 * Builds one settings row: a title over a subtitle on the left, a ToggleSwitch pushed to the right
 * by a stretch, and a rounded elevated card painted behind them. The switch alone holds the on
 * state. isOn and setOn read and write it directly, and the row re-emits the switch's toggled
 * signal as its own.
 */
#include "SettingsToggleView.h"

#include "kit/ContinuousCorners.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"
#include "kit/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

SettingsToggleView::SettingsToggleView(const QString &title, const QString &subtitle, bool isOn, const QColor &color,
                                       QWidget *parent)
    : QWidget(parent), m_title(title), m_toggle(new ToggleSwitch(color))
{
    // The name is a fixed prefix plus the title, so two rows with the same title share one object
    // name.
    setObjectName(QStringLiteral("settingsToggle_") + title);
    // The initial state is set before the connect at the end of the constructor, so it never
    // reaches listeners through the row's toggled signal.
    m_toggle->setChecked(isOn);
    auto *row = new QHBoxLayout(this);
    const int padding = int(Spacing::lg);
    row->setContentsMargins(padding, padding, padding, padding);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(int(Spacing::xs));
    texts->addWidget(new TextLabel(title, withWeight(Typography::callout(), QFont::Medium), Colors::textPrimary()));
    texts->addWidget(new TextLabel(subtitle, Typography::caption(), Colors::textSecondary()));
    row->addLayout(texts);
    row->addStretch(1);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    connect(m_toggle, &QAbstractButton::toggled, this, &SettingsToggleView::toggled);
}

bool SettingsToggleView::isOn() const
{
    return m_toggle->isChecked();
}

void SettingsToggleView::setOn(bool isOn)
{
    // This goes through the switch, so a real change emits the row's toggled signal through the
    // constructor's connection. Passing the current state emits nothing, because QAbstractButton
    // only signals actual changes.
    m_toggle->setChecked(isOn);
}

void SettingsToggleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::surfaceElevated());
    // With no pen, the path fills the whole widget rect as the card background, and the labels and
    // switch paint on top of it.
    painter.drawPath(continuousRoundedRect(QRectF(rect()), CornerRadius::md));
}
