#pragma once

#include "kit/ScanRadarView.h"

class FundingRateDataModel;

// The funding-rate scan's progress view while it has no earlier result: the radar with its
// blips in the warning colour, "扫描资金费率异常", the progress bar in the warning colour and the
// number of abnormal rates so far. Reads the model afresh on sync(). Main thread.
class FundingRateRadarScanningView : public ScanRadarView
{
    Q_OBJECT

public:
    explicit FundingRateRadarScanningView(FundingRateDataModel *model, QWidget *parent = nullptr);

    void sync();

private:
    FundingRateDataModel *m_model;
};
