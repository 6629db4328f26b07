#include "HoldingsWelcomeView.h"

#include "FuturesDataModel.h"

HoldingsWelcomeView::HoldingsWelcomeView(FuturesDataModel *model, QWidget *parent)
    : WelcomeCard({"chart.bar.xaxis", title(), description(), QStringLiteral("立即扫描"), ButtonPlacement::underTexts,
                   1.0},
                  parent),
      m_model(model)
{
    setObjectName(QStringLiteral("holdingsWelcomeView"));
    connect(this, &WelcomeCard::scanClicked, this, [this] {
        // A scan that is already running (the timer's) owns the model: nothing to start.
        if (m_model->isScanRunning())
            return;
        m_model->setIsLoading(true);
        m_model->scanData();
    });
    sync();
}

void HoldingsWelcomeView::sync()
{
    setErrorText(m_model->errorMessage());
}
