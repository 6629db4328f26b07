/*
 * Builds a card's fixed chrome in the constructor and paints its rounded surface and outline
 * itself. The chrome is a padded column holding a header of titles and emblem, then an empty
 * content layout for subclasses.
 */
#include "ResultCardFrame.h"

#include "CircleEmblem.h"
#include "ContinuousCorners.h"
#include "DesignSystem.h"
#include "TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

ResultCardFrame::ResultCardFrame(const QString &title, const QString &subtitle, SymbolName icon, QWidget *parent)
    : QWidget(parent), m_content(new QVBoxLayout)
{
    // A fixed vertical policy keeps the card at its layout's height, which grows with what
    // subclasses add to the content layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    const int padding = int(Spacing::xl);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(Spacing::lg));

    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(int(Spacing::xs));
    auto *titleLabel = new TextLabel(title, Typography::title2(), Colors::textPrimary());
    titleLabel->setObjectName(QStringLiteral("cardTitle"));
    auto *subtitleLabel = new TextLabel(subtitle, Typography::caption(), Colors::textSecondary());
    subtitleLabel->setObjectName(QStringLiteral("cardSubtitle"));
    titles->addWidget(titleLabel, 0, Qt::AlignLeft);
    titles->addWidget(subtitleLabel, 0, Qt::AlignLeft);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(int(Spacing::sm));
    header->addLayout(titles);
    // The stretch pushes the emblem to the trailing edge whatever the width of the titles.
    header->addStretch(1);
    auto *emblem = new CircleEmblem(icon, 40, 18, QFont::DemiBold);
    emblem->setObjectName(QStringLiteral("cardEmblem"));
    header->addWidget(emblem, 0, Qt::AlignVCenter);

    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    column->addLayout(header);
    // m_content has no parent until it is added here, which makes it a child of the column layout.
    column->addLayout(m_content);
}

void ResultCardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is one point wide; drawn half a point inside so all of it shows.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::surface());
    // The fill covers the whole rect and the outline goes on top, its radius reduced by the same
    // half point as its rect so its curve follows the fill's edge.
    painter.drawPath(continuousRoundedRect(QRectF(rect()), CornerRadius::lg));
    painter.setPen(QPen(Colors::withOpacity(Colors::primary(), 0.1), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(outline, CornerRadius::lg - 0.5));
}
