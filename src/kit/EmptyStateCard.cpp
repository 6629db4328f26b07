/*
 * Lays out the emblem and texts between two equal stretches, which centre them vertically.
 * setErrorText switches between the nothing-found look, kept in m_symbol and m_title, and the
 * failed look.
 */
#include "EmptyStateCard.h"

#include "CardTexts.h"
#include "CircleEmblem.h"
#include "DesignSystem.h"
#include "ScanHeaderBar.h"
#include "TextLabel.h"

#include <QVBoxLayout>

using namespace DesignSystem;

EmptyStateCard::EmptyStateCard(SymbolName emblem, const QString &title, const QString &description, QWidget *parent)
    : QWidget(parent), m_symbol(emblem), m_title(title), m_emblem(new CircleEmblem(emblem, 120, 48, QFont::Light)),
      m_texts(new CardTexts(title, Typography::title2(), description, QStringLiteral("emptyState")))
{
    m_emblem->setObjectName(QStringLiteral("emptyStateEmblem"));
    m_emblem->setColors(Colors::surfaceElevated(), Colors::textTertiary());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::xl));
    column->addStretch(1);
    column->addWidget(m_emblem, 0, Qt::AlignHCenter);
    column->addWidget(m_texts);
    column->addStretch(1);
}

void EmptyStateCard::setErrorText(const QString &text)
{
    const bool failed = !text.isEmpty();
    // The symbol and title given at construction are kept so that an empty text restores them
    // exactly.
    m_emblem->setSymbol(failed ? SymbolName("exclamationmark.triangle") : m_symbol);
    m_emblem->setColors(Colors::surfaceElevated(), failed ? Colors::warning() : Colors::textTertiary());
    m_texts->titleLabel()->setText(failed ? ScanHeaderBar::failedText() : m_title);
    // Failed, the description is hidden and only the error text stays under the title. An empty
    // text shows the description again.
    m_texts->descriptionLabel()->setVisible(!failed);
    m_texts->setErrorText(text);
}

void EmptyStateCard::addControl(QWidget *control)
{
    // Relies on the layout built in the constructor, whose last item is the closing stretch.
    // Inserting at count() − 1 keeps that stretch last, so several controls stack in the order
    // they are added.
    auto *column = static_cast<QVBoxLayout *>(layout());
    // Just before the closing stretch.
    column->insertWidget(column->count() - 1, control, 0, Qt::AlignHCenter);
}

TextLabel *EmptyStateCard::titleLabel() const
{
    return m_texts->titleLabel();
}

TextLabel *EmptyStateCard::descriptionLabel() const
{
    return m_texts->descriptionLabel();
}

TextLabel *EmptyStateCard::errorLabel() const
{
    return m_texts->errorLabel();
}
