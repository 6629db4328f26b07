/*
 * Builds the holdings header strip with a matches card and a filter card, and on each sync()
 * redraws the scan's progress and the match count from the model.
 */
#include "HeaderStatsView.h"

#include "FuturesDataModel.h"
#include "kit/DesignSystem.h"
#include "kit/StatCardView.h"

using namespace DesignSystem;

namespace {

// Wraps StatCardView construction and sets the object name from the Latin-1 `name`.
StatCardView *card(const char *name, const QString &title, SymbolName icon, const QColor &color, const QString &value,
                   const QString &subtitle)
{
    auto *card = new StatCardView(title, value, subtitle, icon, color);
    card->setObjectName(QString::fromLatin1(name));
    return card;
}

} // namespace

// The matches card starts with an empty value that sync() fills, while the filter card's texts are
// fixed; members initialise in declaration order, so the matches card is added before the filter
// card.
HeaderStatsView::HeaderStatsView(FuturesDataModel *model, QWidget *parent)
    : ScanHeaderBar({QStringLiteral("扫描进度"), "radar", QStringLiteral("已完成"), QStringLiteral("正在扫描市场...")}, 1.0,
                    parent),
      m_model(model),
      m_matches(addCard(card("matchesCard", QStringLiteral("发现机会"), "target", Colors::primary(), QString(),
                             QStringLiteral("符合条件的合约")))),
      m_filter(addCard(card("filterCard", QStringLiteral("筛选条件"), "slider.horizontal.3", Colors::info(),
                            QStringLiteral("多空比 < 1"), QStringLiteral("24小时成交量 > 1000万 USDT"))))
{
    setObjectName(QStringLiteral("headerStatsView"));
    connect(this, &ScanHeaderBar::scanClicked, this, [this] { m_model->scanData(); });
    sync();
}

void HeaderStatsView::sync()
{
    // The last flag marks a failed scan: any non-empty error message counts.
    showScan({m_model->isLoading(), m_model->isScanRunning(), m_model->scannedCount(), m_model->totalCount(),
              m_model->lastUpdate(), !m_model->errorMessage().isEmpty()});
    if (showsFailure()) {
        showNoReading(m_matches);
        return;
    }
    m_matches->setValue(QString::number(m_model->filteredSymbols().size()));
    m_matches->setColor(Colors::primary());
}
