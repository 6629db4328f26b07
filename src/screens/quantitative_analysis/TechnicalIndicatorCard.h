#pragma once

#include "QuantitativeAnalysisRecords.h"
#include "kit/analysis/AnalysisResultCard.h"

#include <memory>
#include <vector>

// The card of one indicator's result: its name with the signal badge, its current value, its
// chart over the analysed bars (made when the card first comes into view; the MACD chart at
// the height its legend, lines and histogram need, any other at 120 points), and signal
// strength, accuracy, trend, recommendation, confidence and risk level. A figure that is not
// a finite number reads "—". Main thread.
class TechnicalIndicatorCard : public AnalysisResultCard
{
    Q_OBJECT

public:
    // `rows` are the bars the result was computed from; the chart reads them.
    TechnicalIndicatorCard(const TechnicalIndicatorResult &result,
                           std::shared_ptr<const std::vector<QuantitativeFactorData>> rows, QWidget *parent = nullptr);

    const TechnicalIndicatorResult &result() const { return m_result; }

    // The badge colour of a signal.
    static QColor signalColor(const QString &signal);
    static AnalysisResultCardContent contentOf(const TechnicalIndicatorResult &result);

private:
    TechnicalIndicatorResult m_result;
};
