#include "AnalysisResultsGrid.h"

#include "AnalysisResultCard.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

// The cards' shadow: the primary text colour at 0.1 opacity, blurred over 2 points, 1 point
// down. Drawn as a soft ring along the card's edge (the card covers the rest): a line as wide
// as the blur on each side of the edge at half the opacity, the blur's mean over its width.
constexpr double kShadowOpacity = 0.1;
constexpr double kShadowBlur = 2;
constexpr double kShadowOffset = 1;

} // namespace

AnalysisResultsGrid::AnalysisResultsGrid(const QString &title, const QString &sampleText, QWidget *parent)
    : SurfaceCard(Spacing::lg, Spacing::lg, parent)
{
    auto *heading = new QHBoxLayout;
    auto *titleLabel = new TextLabel(title, Typography::title2(), Colors::textPrimary());
    titleLabel->setObjectName(QStringLiteral("gridTitle"));
    auto *sample = new TextLabel(sampleText, Typography::caption(), Colors::textTertiary());
    sample->setObjectName(QStringLiteral("gridSampleSize"));
    heading->addWidget(titleLabel);
    heading->addStretch(1);
    heading->addWidget(sample);
    contentLayout()->addLayout(heading);
}

void AnalysisResultsGrid::addCard(AnalysisResultCard *card)
{
    m_cards.append(card);
    contentLayout()->addWidget(card);
}

void AnalysisResultsGrid::paintEvent(QPaintEvent *event)
{
    SurfaceCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Colors::withOpacity(Colors::textPrimary(), kShadowOpacity / 2), 2 * kShadowBlur));
    for (const AnalysisResultCard *card : m_cards)
        painter.drawRoundedRect(QRectF(card->geometry()).translated(0, kShadowOffset), CornerRadius::lg, CornerRadius::lg);
}
