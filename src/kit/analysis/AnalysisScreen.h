#pragma once

#include "AnalysisHeader.h"
#include "AnalysisPage.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class AnalysisErrorCard;
class AnalysisLoadingCard;
class AnalysisParameterPanel;
class AnalyzeButton;
class BatchedUpdate;

// The texts that make one analysis screen of the shared layout its own.
struct AnalysisScreenTexts
{
    QString title;
    QString subtitle;
    QList<AnalysisHeader::Badge> badges;
    // The panel's third group: its caption, its names in order and its object name.
    QString selectionCaption;
    QStringList selectionNames;
    QString selectionSectionName;
    QString startText;
    // The loading card's second line.
    QString loadingDetail;
};

// What the two analysis tabs share: the page with its header, parameter panel, start button,
// loading and error cards, and how a screen shows its model: the choices at once, the state
// view once per burst of the model's changes. A screen derives from it, connects its model
// and says what its state and results are. Main thread.
class AnalysisScreen : public QWidget
{
    Q_OBJECT

public:
    using State = AnalysisPage::State;

    State state() const { return m_page->state(); }
    AnalysisHeader *headerSection() const { return m_header; }
    AnalysisParameterPanel *controlPanel() const { return m_panel; }
    AnalyzeButton *analyzeButton() const { return m_button; }
    AnalysisLoadingCard *loadingView() const { return m_loadingCard; }
    AnalysisErrorCard *errorView() const { return m_errorCard; }
    // Null until results have been shown.
    QWidget *resultsSection() const { return m_page->results(); }

protected:
    explicit AnalysisScreen(const AnalysisScreenTexts &texts, QWidget *parent = nullptr);

    // The model's choices in the panel, the start button and the loading card.
    void showChoices(const QString &symbol, const QString &period, const QSet<QString> &selection, bool isLoading);
    // The model's outcome: the time of the last analysis, the error text and the state view.
    // `buildResults` makes the results view anew when `resultsChanged` and they are shown.
    void showOutcome(const QString &lastUpdate, const QString &errorMessage, State state, bool resultsChanged,
                     const std::function<QWidget *()> &buildResults);

    // Calls updateState() once, after the model's current burst of changes.
    void scheduleUpdate();
    virtual void updateState() = 0;

private:
    AnalysisHeader *m_header;
    AnalysisParameterPanel *m_panel;
    AnalyzeButton *m_button;
    AnalysisLoadingCard *m_loadingCard;
    AnalysisErrorCard *m_errorCard;
    AnalysisPage *m_page;
    BatchedUpdate *m_batch;
};
