/*
 * Builds the card's three labels in a zero-margin column. The description and error lines
 * word-wrap with their text centred, and the error label starts hidden.
 */
#include "CardTexts.h"

#include "DesignSystem.h"
#include "TextLabel.h"

#include <QVBoxLayout>

using namespace DesignSystem;

CardTexts::CardTexts(const QString &title, const QFont &titleFont, const QString &description, const QString &name,
                     QWidget *parent)
    : QWidget(parent), m_title(new TextLabel(title, titleFont, Colors::textPrimary())),
      m_description(new TextLabel(description, Typography::callout(), Colors::textSecondary())),
      m_error(new TextLabel(QString(), Typography::callout(), Colors::error()))
{
    m_title->setObjectName(name + QStringLiteral("Title"));
    m_description->setObjectName(name + QStringLiteral("Description"));
    for (TextLabel *wrapped : {m_description, m_error}) {
        wrapped->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // No line limit: a narrow view wraps the text further instead of cutting it.
        wrapped->setWordWrap(true);
    }
    m_error->setObjectName(name + QStringLiteral("Error"));
    m_error->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::md));
    // Only the title is given an alignment, so it keeps its natural width while the other labels
    // fill the column's width.
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addWidget(m_description);
    column->addWidget(m_error);
}

void CardTexts::setErrorText(const QString &text)
{
    m_error->setText(text);
    // A hidden label takes no space or spacing in the column, so an empty error leaves no gap.
    m_error->setVisible(!text.isEmpty());
}
