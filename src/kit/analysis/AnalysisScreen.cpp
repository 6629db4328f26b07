/*
 * Builds the page shared by the analysis screens and shows a model's state on it. A derived screen
 * calls showChoices() for the panel, button and loading card, and showOutcome() for the header,
 * error text and state view. It calls scheduleUpdate() on each model change, so that its own
 * updateState() runs once per batch.
 */
#include "AnalysisScreen.h"

#include "AnalysisErrorCard.h"
#include "AnalysisLoadingCard.h"
#include "AnalysisParameterPanel.h"
#include "AnalyzeButton.h"
#include "kit/BatchedUpdate.h"

#include <QVBoxLayout>

AnalysisScreen::AnalysisScreen(const AnalysisScreenTexts &texts, QWidget *parent)
    : QWidget(parent), m_header(new AnalysisHeader(texts.title, texts.subtitle, texts.badges)),
      m_panel(new AnalysisParameterPanel(texts.selectionCaption, texts.selectionNames, texts.selectionSectionName)),
      m_button(new AnalyzeButton(texts.startText)), m_loadingCard(new AnalysisLoadingCard(texts.loadingDetail)),
      m_errorCard(new AnalysisErrorCard),
      m_page(new AnalysisPage(m_header, m_panel, m_button, m_loadingCard, m_errorCard)),
      m_batch(new BatchedUpdate(this, [this] { updateState(); }))
{
    // The names let findChild() locate each part by name.
    m_header->setObjectName(QStringLiteral("headerSection"));
    m_panel->setObjectName(QStringLiteral("controlPanel"));
    m_button->setObjectName(QStringLiteral("analyzeButton"));
    m_loadingCard->setObjectName(QStringLiteral("loadingView"));
    m_errorCard->setObjectName(QStringLiteral("errorView"));
    auto *layout = new QVBoxLayout(this);
    // With no margins, the page fills the whole screen.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
}

void AnalysisScreen::showChoices(const QString &symbol, const QString &period, const QSet<QString> &selection,
                                 bool isLoading)
{
    m_panel->setSymbol(symbol);
    m_panel->setPeriod(period);
    m_panel->setSelection(selection);
    m_button->setLoading(isLoading);
    // The enabled state is worked out again on every call, from the same values the panel was just
    // given.
    m_button->setEnabled(AnalysisParameterPanel::canStart(isLoading, selection.isEmpty(), symbol));
    m_loadingCard->setSymbol(symbol);
}

void AnalysisScreen::showOutcome(const QString &lastUpdate, const QString &errorMessage, State state,
                                 bool resultsChanged, const std::function<QWidget *()> &buildResults)
{
    m_header->setLastUpdate(lastUpdate);
    m_errorCard->setMessage(errorMessage);
    // Results are built only to be shown, and again only when what they show has changed.
    const bool rebuild = state == State::results && (resultsChanged || !m_page->results());
    // For example, in the results state with resultsChanged false and a results view already
    // present, buildResults is not called. In any other state it is never called, and the previous
    // view stays in the page.
    if (rebuild)
        m_page->setResults(buildResults());
    // After a rebuild, setState is called even when the state is unchanged. Otherwise it is called
    // only on a real change of state.
    if (rebuild || state != m_page->state())
        m_page->setState(state);
}

void AnalysisScreen::scheduleUpdate()
{
    // The model announces each field of a batch on its own; the state view changes once per
    // batch, never between two fields of it.
    m_batch->schedule();
}
