#pragma once

#include "FactorAnalysisRecords.h"
#include "kit/analysis/AnalysisResultCard.h"

#include <memory>
#include <vector>

// The card of one factor's result: its name with the significance badge, its IC, the
// factor's chart over the analysed rows (made when the card first comes into view), and IR,
// IC-IR, t value, Sharpe ratio, maximum drawdown and p-value. A figure that is not a finite
// number reads "—". Main thread.
class FactorResultCard : public AnalysisResultCard
{
    Q_OBJECT

public:
    static constexpr int kChartHeight = 120;

    // `rows` are the rows the result was computed from; the chart reads them.
    FactorResultCard(const FactorAnalysisResult &result, std::shared_ptr<const std::vector<FactorData>> rows,
                     QWidget *parent = nullptr);

    const FactorAnalysisResult &result() const { return m_result; }

    // The badge colour of a significance label.
    static QColor significanceColor(const QString &significance);
    static AnalysisResultCardContent contentOf(const FactorAnalysisResult &result);

private:
    FactorAnalysisResult m_result;
};
