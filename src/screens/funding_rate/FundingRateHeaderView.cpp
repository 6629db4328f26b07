/*
 * The header strip of the funding-rate result adds two stat cards to ScanHeaderBar: the count of
 * rates found and a risk grade derived from that count. sync() reads both from the model each time
 * it is called, and the bar's scan button calls the model's scanFundingRates.
 */
#include "FundingRateHeaderView.h"

#include "FundingRateDataModel.h"
#include "kit/DesignSystem.h"
#include "kit/StatCardView.h"

using namespace DesignSystem;

namespace {

constexpr double kHoverScale = 1.05;

// Each card starts with an empty value in the success colour; sync() fills in the value and the
// colour.
StatCardView *card(const char *name, const QString &title, SymbolName icon, const QString &subtitle = {})
{
    auto *card = new StatCardView(title, QString(), subtitle, icon, Colors::success());
    card->setObjectName(QString::fromLatin1(name));
    return card;
}

} // namespace

// Zero is tested first and 5 or more second, so 1 to 4 fall through to the middle grade; for
// example, 3 found gives "中" in the warning colour.
FundingRateHeaderView::RiskGrade FundingRateHeaderView::riskGrade(std::size_t found)
{
    if (found == 0)
        return {QStringLiteral("低"), QStringLiteral("市场稳定"), Colors::success()};
    if (found >= 5)
        return {QStringLiteral("高"), QStringLiteral("高波动性"), Colors::error()};
    return {QStringLiteral("中"), QStringLiteral("有一些机会"), Colors::warning()};
}

FundingRateHeaderView::FundingRateHeaderView(FundingRateDataModel *model, QWidget *parent)
    : ScanHeaderBar({QStringLiteral("市场扫描"), "waveform.path.ecg", QStringLiteral("完成"),
                     QStringLiteral("分析费率中...")},
                    kHoverScale, parent),
      m_model(model),
      m_found(addCard(card("foundCard", QStringLiteral("负向费率"), "exclamationmark.triangle.fill",
                           QStringLiteral("24H交易额>5000万 & 费率<0%")))),
      m_risk(addCard(card("riskCard", QStringLiteral("风险等级"), "gauge.medium")))
{
    setObjectName(QStringLiteral("fundingRateHeaderView"));
    connect(this, &ScanHeaderBar::scanClicked, this, [this] { m_model->scanFundingRates(); });
    sync();
}

void FundingRateHeaderView::sync()
{
    showScan({m_model->isLoading(), m_model->isScanRunning(), m_model->scannedCount(), m_model->totalCount(),
              m_model->lastUpdate(), !m_model->errorMessage().isEmpty()});
    // After a failed scan both cards show no reading instead of a count, and the return skips the
    // grading below.
    if (showsFailure()) {
        showNoReading(m_found);
        showNoReading(m_risk, true);
        return;
    }
    const std::size_t found = m_model->abnormalFundingRates().size();
    m_found->setValue(QString::number(found));
    // A nonzero count shows in the error colour and zero in the neutral colour, apart from the
    // grade's own colour on the second card.
    m_found->setColor(found > 0 ? Colors::error() : Colors::neutral());
    const RiskGrade grade = riskGrade(found);
    m_risk->setValue(grade.level);
    m_risk->setSubtitle(grade.description);
    m_risk->setColor(grade.color);
}
