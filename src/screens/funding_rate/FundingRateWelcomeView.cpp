/*
 * Builds the funding-rate welcome card and, on each sync(), shows the model's error and enables
 * scanning only when the model is idle.
 */
#include "FundingRateWelcomeView.h"

#include "FundingRateDataModel.h"

FundingRateWelcomeView::FundingRateWelcomeView(FundingRateDataModel *model, QWidget *parent)
    : WelcomeCard({"chart.line.downtrend.xyaxis", title(), description(), QStringLiteral("立即扫描"),
                   ButtonPlacement::apart, 1.05},
                  parent),
      m_model(model)
{
    setObjectName(QStringLiteral("fundingRateWelcomeView"));
    connect(this, &WelcomeCard::scanClicked, this, [this] { m_model->scanFundingRates(); });
    sync();
}

void FundingRateWelcomeView::sync()
{
    setErrorText(m_model->errorMessage());
    // Both checks are needed, so a press can start no second scan while loading is marked or a
    // scan runs.
    scanButton()->setEnabled(!m_model->isLoading() && !m_model->isScanRunning());
}
