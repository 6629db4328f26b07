/*
 * Stacks the header, panel, button and both state cards in a ScrollPage column and switches among
 * them by State. setState shows at most one of the loading card, the error card and the results.
 * setResults adds a results widget at the end of the column and shows it only if the page is
 * already in the results state, so the two calls may come in either order.
 */
#include "AnalysisPage.h"

#include "AnalysisErrorCard.h"
#include "AnalysisHeader.h"
#include "AnalysisLoadingCard.h"
#include "AnalysisParameterPanel.h"
#include "AnalyzeButton.h"
#include "kit/DesignSystem.h"
#include "kit/ScrollPage.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

AnalysisPage::State AnalysisPage::stateFor(bool isLoading, bool hasError, bool hasResults)
{
    // Loading outranks an error, and an error outranks results: when isLoading is true, the other
    // two flags do not matter.
    if (isLoading)
        return State::loading;
    if (hasError)
        return State::error;
    return hasResults ? State::results : State::nothing;
}

AnalysisPage::AnalysisPage(AnalysisHeader *header, AnalysisParameterPanel *panel, AnalyzeButton *button,
                           AnalysisLoadingCard *loadingCard, AnalysisErrorCard *errorCard, QWidget *parent)
    : QWidget(parent),
      m_page(new ScrollPage(QMargins(int(Spacing::xl), int(Spacing::xl), int(Spacing::xl), int(Spacing::xl)),
                            int(Spacing::xl))),
      m_loadingCard(loadingCard), m_errorCard(errorCard)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    m_page->addWidget(header);
    m_page->addWidget(panel);
    m_page->addWidget(button);
    m_page->addWidget(loadingCard);
    m_page->addWidget(errorCard);
    QVBoxLayout *column = m_page->pageLayout();
    for (QWidget *centred : {static_cast<QWidget *>(button), static_cast<QWidget *>(loadingCard),
                             static_cast<QWidget *>(errorCard)})
        column->setAlignment(centred, Qt::AlignHCenter);
    // Both cards start hidden, which matches the initial nothing state.
    loadingCard->hide();
    errorCard->hide();
}

void AnalysisPage::setState(State state)
{
    m_state = state;
    m_loadingCard->setVisible(state == State::loading);
    m_errorCard->setVisible(state == State::error);
    // m_results is null before the first setResults call and after setResults(nullptr).
    if (m_results)
        m_results->setVisible(state == State::results);
}

void AnalysisPage::setResults(QWidget *results)
{
    // The old results go once the new ones are on screen: taking their charts apart costs
    // about as much as making new ones.
    if (m_results) {
        m_results->hide();
        m_results->deleteLater();
    }
    m_results = results;
    // A null argument only removes the old results.
    if (!results)
        return;
    m_page->addWidget(results);
    results->setVisible(m_state == State::results);
}

void AnalysisPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::background());
}
