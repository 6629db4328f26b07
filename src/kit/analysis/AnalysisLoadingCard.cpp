/*
 * Builds the loading card on a SurfaceCard column: a rotating indicator, the status line and a
 * fixed detail line, all centred. The status line stays empty until setSymbol is first called.
 */
#include "AnalysisLoadingCard.h"

#include "kit/DesignSystem.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/TextLabel.h"

#include <QVBoxLayout>

using namespace DesignSystem;

namespace {
constexpr double kSpinnerScale = 1.5;
} // namespace

AnalysisLoadingCard::AnalysisLoadingCard(const QString &detail, QWidget *parent)
    : SurfaceCard(Spacing::xl, Spacing::md, parent),
      m_text(new TextLabel(QString(), Typography::callout(), Colors::textSecondary()))
{
    // Fixed both ways, so the card keeps its content's size and the page column can centre it
    // instead of stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *spinner = new LoadingIndicatorView(LoadingIndicatorView::LoadingStyle::rotate, Colors::textSecondary(),
                                             kSpinnerSize * kSpinnerScale);
    spinner->setObjectName(QStringLiteral("loadingSpinner"));
    m_text->setObjectName(QStringLiteral("loadingText"));
    auto *detailLabel = new TextLabel(detail, Typography::caption(), Colors::textTertiary());
    detailLabel->setObjectName(QStringLiteral("loadingDetail"));
    contentLayout()->addWidget(spinner, 0, Qt::AlignHCenter);
    contentLayout()->addWidget(m_text, 0, Qt::AlignHCenter);
    contentLayout()->addWidget(detailLabel, 0, Qt::AlignHCenter);
}

void AnalysisLoadingCard::setSymbol(const QString &symbol)
{
    // An empty symbol still leaves the prefix, so the line reads "正在分析 " with its trailing space.
    m_text->setText(QStringLiteral("正在分析 ") + symbol);
}

QString AnalysisLoadingCard::text() const
{
    return m_text->text();
}
