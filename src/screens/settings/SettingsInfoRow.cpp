/*
 * Builds one line of two TextLabels, secondary-coloured label and medium-weight value, split by a
 * stretch with sm margins above and below. label() and value() read the labels' current text, so a
 * change made through valueLabel() shows in value().
 */
#include "SettingsInfoRow.h"

#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>

using namespace DesignSystem;

SettingsInfoRow::SettingsInfoRow(const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent), m_label(new TextLabel(label, Typography::callout(), Colors::textSecondary())),
      m_value(new TextLabel(value, withWeight(Typography::callout(), QFont::Medium), Colors::textPrimary()))
{
    // The object name includes the label text, so two rows with the same label get the same name.
    setObjectName(QStringLiteral("settingsInfoRow_") + label);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, int(Spacing::sm), 0, int(Spacing::sm));
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_value, 0, Qt::AlignVCenter);
}

QString SettingsInfoRow::label() const
{
    return m_label->text();
}

QString SettingsInfoRow::value() const
{
    return m_value->text();
}
