/*
 * Builds a centred message: a symbol image in the given colour, a title and a wrapping text. They
 * are stacked between two stretches inside an xl inset, so the group stays vertically centred
 * however tall the view is.
 */
#include "BuyingOpportunityMessageView.h"

#include "BuyingOpportunityStyle.h"
#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QVBoxLayout>

using namespace DesignSystem;
using namespace BuyingOpportunityStyle;

BuyingOpportunityMessageView::BuyingOpportunityMessageView(SymbolName symbol, const QColor &symbolColor,
                                                           const QString &title, const QString &text,
                                                           QWidget *parent)
    : QWidget(parent)
{
    auto *image = new SymbolImage(symbol, kMessageSymbol, QFont::Normal, symbolColor);
    image->setObjectName(QStringLiteral("messageSymbol"));
    TextLabel *titleLabel = TextLabel::named("messageTitle", title, Typography::title2(), Colors::textPrimary());
    TextLabel *textLabel = TextLabel::named("messageText", text, Typography::body(), Colors::textSecondary());
    // The label is added without alignment so it spans the column and wraps; this alignment
    // centres each of its lines.
    textLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A long failure text wraps instead of widening the view past the window.
    textLabel->setWordWrap(true);
    // These side margins add to the column's inset, so the text is narrower than the space the
    // symbol and title get.
    textLabel->setContentsMargins(int(Spacing::xl), 0, int(Spacing::xl), 0);

    const int inset = int(Spacing::xl);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(int(Spacing::lg));
    column->addStretch(1);
    column->addWidget(image, 0, Qt::AlignHCenter);
    column->addWidget(titleLabel, 0, Qt::AlignHCenter);
    column->addWidget(textLabel);
    column->addStretch(1);
}
