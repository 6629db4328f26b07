#pragma once

#include "kit/WelcomeCard.h"

class FundingRateDataModel;

// What the funding-rate tab shows before it has a result: the emblem, "资金费率异常监控", the
// filter described in two lines and, apart from them, "立即扫描", which grows by 5 % under the
// pointer and is off while a scan runs. After a failed first scan the error line tells why.
// Reads the model afresh on sync(). Main thread.
class FundingRateWelcomeView : public WelcomeCard
{
    Q_OBJECT

public:
    explicit FundingRateWelcomeView(FundingRateDataModel *model, QWidget *parent = nullptr);

    void sync();

    static QString title() { return QStringLiteral("资金费率异常监控"); }
    static QString description() { return QStringLiteral("监控24小时交易额超过5000万USDT\n且资金费率为负的合约"); }

private:
    FundingRateDataModel *m_model;
};
