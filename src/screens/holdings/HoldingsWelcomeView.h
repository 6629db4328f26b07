#pragma once

#include "kit/WelcomeCard.h"

class FuturesDataModel;

// What the holdings tab shows before it has a result: the emblem, "大户持仓量监控", the filter
// described in two lines and "立即扫描" right under them. The press marks the model as loading
// before it starts the scan, so the radar shows at once. After a failed first scan the error
// line tells why. Reads the model afresh on sync(). Main thread.
class HoldingsWelcomeView : public WelcomeCard
{
    Q_OBJECT

public:
    explicit HoldingsWelcomeView(FuturesDataModel *model, QWidget *parent = nullptr);

    void sync();

    static QString title() { return QStringLiteral("大户持仓量监控"); }
    static QString description() { return QStringLiteral("监控24小时交易额超过1000万USDT\n且多空比小于1的合约"); }

private:
    FuturesDataModel *m_model;
};
