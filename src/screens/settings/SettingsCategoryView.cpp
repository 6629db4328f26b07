/*
 * Lays out a TechCard: a header row with a 24-point primary-tinted symbol and a demibold title,
 * pushed to the leading edge by a stretch. The given content sits below in its own layout. Padding
 * is xl on every side, with lg between header and body. The fixed vertical policy makes the card
 * exactly as tall as its layout asks.
 */
#include "SettingsCategoryView.h"

#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace DesignSystem;

SettingsCategoryView::SettingsCategoryView(const QString &title, SymbolName icon, QWidget *content, QWidget *parent)
    : TechCard(parent), m_title(title), m_icon(icon), m_content(content)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    const int padding = int(Spacing::xl);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(Spacing::lg));

    auto *header = new QHBoxLayout;
    header->setSpacing(int(Spacing::md));
    header->addWidget(new SymbolImage(icon, 24, QFont::Medium, Colors::primary()), 0, Qt::AlignVCenter);
    auto *titleLabel = new TextLabel(title, withWeight(Typography::title3(), QFont::DemiBold), Colors::textPrimary());
    titleLabel->setObjectName(QStringLiteral("settingsCategoryTitle"));
    header->addWidget(titleLabel, 0, Qt::AlignVCenter);
    header->addStretch(1);
    column->addLayout(header);

    auto *body = new QVBoxLayout;
    body->setSpacing(int(Spacing::md));
    // Adding the content to a layout of this card reparents it, which is how the card takes
    // ownership.
    body->addWidget(content);
    column->addLayout(body);
}
