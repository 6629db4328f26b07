#include "StatisticItem.h"

#include "DesignSystem.h"
#include "TextLabel.h"

#include <QVBoxLayout>

using namespace DesignSystem;

StatisticItem::StatisticItem(const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent),
      m_valueLabel(new TextLabel(value, withWeight(Typography::caption(), QFont::Medium), Colors::textPrimary())),
      m_labelLabel(new TextLabel(label, Typography::caption2(), Colors::textSecondary()))
{
    m_valueLabel->setObjectName(QStringLiteral("statisticValue"));
    m_labelLabel->setObjectName(QStringLiteral("statisticLabel"));
    // As large as its two texts: a roomier cell centres the pair rather than pulling the
    // value and its label apart.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_valueLabel, 0, Qt::AlignHCenter);
    column->addWidget(m_labelLabel, 0, Qt::AlignHCenter);
}

QString StatisticItem::label() const
{
    return m_labelLabel->text();
}

QString StatisticItem::value() const
{
    return m_valueLabel->text();
}
