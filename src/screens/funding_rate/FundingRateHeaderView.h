#pragma once

#include "kit/ScanHeaderBar.h"

#include <QColor>
#include <QString>

class FundingRateDataModel;
class StatCardView;

// The strip over the funding-rate result: the scan's progress ("市场扫描"), the number of
// negative rates so far ("负向费率") and a risk grade from that number ("风险等级"), both a dash
// after a failed scan, then the scan button, which grows by 5 % under the pointer. Reads the
// model afresh on sync(). Main thread.
class FundingRateHeaderView : public ScanHeaderBar
{
    Q_OBJECT

public:
    // The grade of n contracts found: none "低", 1 to 4 "中", 5 or more "高".
    struct RiskGrade
    {
        QString level;
        QString description;
        QColor color;
        bool operator==(const RiskGrade &) const = default;
    };

    explicit FundingRateHeaderView(FundingRateDataModel *model, QWidget *parent = nullptr);

    static RiskGrade riskGrade(std::size_t found);

    void sync();

    StatCardView *foundCard() const { return m_found; }
    StatCardView *riskCard() const { return m_risk; }

private:
    FundingRateDataModel *m_model;
    StatCardView *m_found;
    StatCardView *m_risk;
};
