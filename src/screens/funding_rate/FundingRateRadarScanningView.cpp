/*
 * The progress view for a scan with no earlier result. Its texts and three warning colours are
 * fixed at construction, and sync() copies the model's progress, its current symbol and the number
 * of matches so far.
 */
#include "FundingRateRadarScanningView.h"

#include "FundingRateDataModel.h"
#include "kit/DesignSystem.h"

using namespace DesignSystem;

FundingRateRadarScanningView::FundingRateRadarScanningView(FundingRateDataModel *model, QWidget *parent)
    : ScanRadarView({QStringLiteral("扫描资金费率异常"), QStringLiteral("正在分析负向资金费率..."),
                     QStringLiteral(" 个异常费率")},
                    {Colors::warning(), Colors::warning(), Colors::warning()}, parent),
      m_model(model)
{
    setObjectName(QStringLiteral("fundingRateRadarScanningView"));
    sync();
}

void FundingRateRadarScanningView::sync()
{
    setProgress(m_model->scannedCount(), m_model->totalCount(), m_model->currentScannedSymbol());
    setFoundCount(int(m_model->abnormalFundingRates().size()));
}
