#pragma once

#include "kit/ScanRadarView.h"

class FuturesDataModel;

// The holdings scan's progress view while it has no earlier result: the radar with its blips
// in the success colour, "扫描大户持仓量", the progress bar in the primary colour and the number
// of matches so far. Reads the model afresh on sync(). Main thread.
class HoldingsRadarScanningView : public ScanRadarView
{
    Q_OBJECT

public:
    explicit HoldingsRadarScanningView(FuturesDataModel *model, QWidget *parent = nullptr);

    void sync();

private:
    FuturesDataModel *m_model;
};
