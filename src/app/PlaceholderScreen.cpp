/*
 * Builds a screen with the tab's symbol and title centred in it, and keeps the model it was given
 * through a QPointer, so model() turns null once that model is destroyed rather than dangling.
 */
#include "PlaceholderScreen.h"

#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QVBoxLayout>

using namespace DesignSystem;

PlaceholderScreen::PlaceholderScreen(const char16_t *title, SymbolName icon, QObject *model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("placeholderScreen"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(int(Spacing::md));
    // Both stretches have factor 1, so they split the spare height equally and the symbol and
    // title stay vertically centred as a pair.
    column->addStretch(1);
    column->addWidget(new SymbolImage(icon, 48, QFont::Light, Colors::textTertiary()), 0, Qt::AlignHCenter);
    auto *name = new TextLabel(QString::fromUtf16(title), Typography::title2(), Colors::textSecondary());
    name->setObjectName(QStringLiteral("placeholderTitle"));
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addStretch(1);
}
