#pragma once

#include <QWidget>

class AnalysisErrorCard;
class AnalysisHeader;
class AnalysisLoadingCard;
class AnalysisParameterPanel;
class AnalyzeButton;
class ScrollPage;

// The page of an analysis screen: one vertical scroll over the screen's background holding,
// 32 points apart and 32 from the edges, the header, the parameter panel, the start button
// (centred) and below them at most one state view: the loading card or the error card (both
// centred) or the results. Main thread.
class AnalysisPage : public QWidget
{
    Q_OBJECT

public:
    enum class State { nothing, loading, error, results };
    Q_ENUM(State)

    // The first that holds: a running analysis, an error text, results; else nothing.
    static State stateFor(bool isLoading, bool hasError, bool hasResults);

    // Takes the pieces and places them.
    AnalysisPage(AnalysisHeader *header, AnalysisParameterPanel *panel, AnalyzeButton *button,
                 AnalysisLoadingCard *loadingCard, AnalysisErrorCard *errorCard, QWidget *parent = nullptr);

    void setState(State state);
    State state() const { return m_state; }

    // Replaces the results view (the old one is deleted); it shows in the results state.
    void setResults(QWidget *results);
    QWidget *results() const { return m_results; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScrollPage *m_page;
    AnalysisLoadingCard *m_loadingCard;
    AnalysisErrorCard *m_errorCard;
    QWidget *m_results = nullptr;
    State m_state = State::nothing;
};
