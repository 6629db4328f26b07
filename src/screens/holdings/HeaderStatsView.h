#pragma once

#include "kit/ScanHeaderBar.h"

class FuturesDataModel;
class StatCardView;

// The strip over the holdings result: the scan's progress ("扫描进度"), the number of matches
// so far ("发现机会", a dash after a failed scan) and the scan's filter ("筛选条件"), then the scan
// button, which does not react to the pointer. Reads the model afresh on sync(). Main thread.
class HeaderStatsView : public ScanHeaderBar
{
    Q_OBJECT

public:
    explicit HeaderStatsView(FuturesDataModel *model, QWidget *parent = nullptr);

    void sync();

    StatCardView *matchesCard() const { return m_matches; }
    StatCardView *filterCard() const { return m_filter; }

private:
    FuturesDataModel *m_model;
    StatCardView *m_matches;
    StatCardView *m_filter;
};
