#include "CardTexts.h"

#include "DesignSystem.h"
#include "TextLabel.h"

#include <QVBoxLayout>

using namespace DesignSystem;

CardTexts::CardTexts(const QString &title, const QFont &titleFont, const QString &description, const QString &name,
                     QWidget *parent)
    : QWidget(parent), m_error(new TextLabel(QString(), Typography::callout(), Colors::error()))
{
    auto *titleLabel = new TextLabel(title, titleFont, Colors::textPrimary());
    titleLabel->setObjectName(name + QStringLiteral("Title"));
    auto *descriptionLabel = new TextLabel(description, Typography::callout(), Colors::textSecondary());
    descriptionLabel->setObjectName(name + QStringLiteral("Description"));
    for (TextLabel *wrapped : {descriptionLabel, m_error}) {
        wrapped->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // No line limit: a narrow view wraps the text further instead of cutting it.
        wrapped->setWordWrap(true);
    }
    m_error->setObjectName(name + QStringLiteral("Error"));
    m_error->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::md));
    column->addWidget(titleLabel, 0, Qt::AlignHCenter);
    column->addWidget(descriptionLabel);
    column->addWidget(m_error);
}

void CardTexts::setErrorText(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}
