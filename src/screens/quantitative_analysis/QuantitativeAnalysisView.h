#pragma once

#include "kit/analysis/AnalysisScreen.h"

#include <memory>

class AnalysisResultsGrid;
class QuantitativeAnalysisDataModel;

// The quantitative-analysis tab: the header, the parameter panel and the start button, and
// below them the loading card while an analysis runs, else the error card after a failure,
// else one card per indicator. Owns its model, made with the screen and released with it; an
// analysis still running keeps the model alive until it ends, and its outcome is shown
// nowhere. Every choice in the panel goes straight into the model. Main thread.
class QuantitativeAnalysisView : public AnalysisScreen
{
    Q_OBJECT

public:
    // The screen owns `model`.
    explicit QuantitativeAnalysisView(std::shared_ptr<QuantitativeAnalysisDataModel> model, QWidget *parent = nullptr);
    ~QuantitativeAnalysisView() override;

    const std::shared_ptr<QuantitativeAnalysisDataModel> &dataModel() const { return m_dataModel; }
    // Null until results have been shown.
    AnalysisResultsGrid *technicalResultsGrid() const { return m_grid; }

protected:
    void updateState() override;

private:
    void modelChanged();
    QWidget *buildResultsSection();

    std::shared_ptr<QuantitativeAnalysisDataModel> m_dataModel;
    AnalysisResultsGrid *m_grid = nullptr;
    // Whether the model has ended a run since the results view was built (true at first,
    // so a model that already holds results shows them).
    bool m_resultsStale = true;
};
