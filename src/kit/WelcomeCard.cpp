/*
 * Builds the welcome card as one column: emblem, title and description texts, and a scan button,
 * centred vertically by stretches. The button's click is forwarded as scanClicked. Error text goes
 * to the texts widget.
 */
#include "WelcomeCard.h"

#include "CardTexts.h"
#include "CircleEmblem.h"
#include "DesignSystem.h"

#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

GradientScanButton::Look buttonLook(const WelcomeCard::Content &content)
{
    // Starts from the welcome look and overrides only the hover scale and corner style taken from
    // the content.
    GradientScanButton::Look look = GradientScanButton::Look::welcome();
    look.hoverScale = content.hoverScale;
    look.continuousCorners = content.continuousButtonCorners;
    return look;
}

} // namespace

WelcomeCard::WelcomeCard(const Content &content, QWidget *parent)
    : QWidget(parent), m_scanButton(new GradientScanButton(content.buttonText, "magnifyingglass",
                                                           buttonLook(content))),
      m_texts(new CardTexts(content.title, withWeight(Typography::title1(), QFont::Bold), content.description,
                            QStringLiteral("welcome")))
{
    m_scanButton->setObjectName(QStringLiteral("scanButton"));
    auto *emblem = new CircleEmblem(content.emblem, 120, 48, QFont::Light);
    emblem->setObjectName(QStringLiteral("welcomeEmblem"));

    // Every gap is spelled out: the layout would leave out its spacing next to a stretch.
    const int gap = int(Spacing::xl);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(0);
    // The top and bottom stretches centre the group vertically; with apart, a third stretch
    // between the texts and the button takes an equal share of the spare height and pushes the
    // button down.
    column->addStretch(1);
    column->addSpacing(gap);
    column->addWidget(emblem, 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    column->addWidget(m_texts);
    column->addSpacing(gap);
    if (content.placement == ButtonPlacement::apart) {
        column->addStretch(1);
        column->addSpacing(gap);
    }
    column->addWidget(m_scanButton, 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    column->addStretch(1);

    // Connecting signal to signal forwards each click without a slot in between.
    connect(m_scanButton, &GradientScanButton::clicked, this, &WelcomeCard::scanClicked);
}

void WelcomeCard::setErrorText(const QString &text)
{
    // The texts widget owns the error label, so showing or clearing the error is left to it.
    m_texts->setErrorText(text);
}

TextLabel *WelcomeCard::errorLabel() const
{
    return m_texts->errorLabel();
}
