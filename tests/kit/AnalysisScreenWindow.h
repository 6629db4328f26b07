#pragma once

#include "kit/analysis/AnalysisParameterPanel.h"
#include "kit/analysis/AnalyzeButton.h"
#include "runtime/ModelBase.h"
#include "support/LocalExchange.h"
#include "support/ModelWaits.h"
#include "support/ScreenWindow.h"
#include "support/TestExchange.h"

#include <QSignalSpy>
#include <QWidget>

#include <memory>

// An analysis screen (a view on the kit's AnalysisScreen) with a model of the test program's
// local exchange, in a window of its own, as the tests of the two analysis tabs hold it.
// Main thread.
template <typename View, typename Model>
struct AnalysisScreenWindow : ScreenWindow<View>
{
    // `client`: the exchange the model asks; none: the local exchange.
    explicit AnalysisScreenWindow(std::shared_ptr<BinanceAPI> client = nullptr)
        : ScreenWindow<View>(new View(vantorel::makeModel<Model>(options(std::move(client)))))
    {
    }

    Model &model() const { return *this->view->dataModel(); }
    AnalysisParameterPanel &panel() const { return *this->view->controlPanel(); }
    AnalyzeButton &button() const { return *this->view->analyzeButton(); }

    template <typename T>
    T *find(const QString &name) const
    {
        return this->view->template findChild<T *>(name);
    }

    // Waits for the model to end the analysis it runs.
    bool waitForAnalysisEnd() const
    {
        QSignalSpy ended(&model(), &Model::analysisEnded);
        return ended.wait(vantorel::test::kScanTimeoutMs);
    }

private:
    static typename Model::Options options(std::shared_ptr<BinanceAPI> client)
    {
        typename Model::Options options;
        options.client = client ? std::move(client) : testClient();
        return options;
    }
};

// A reply the local exchange holds back until its faults change.
inline LocalExchange::Fault heldReply()
{
    LocalExchange::Fault fault;
    fault.silent = true;
    return fault;
}

// Whether a state view is on screen (shown and inside a shown page).
inline bool shown(const QWidget *widget)
{
    return widget && widget->isVisible();
}
