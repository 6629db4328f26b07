#pragma once

#include "kit/analysis/AnalysisParameterPanel.h"
#include "kit/analysis/AnalyzeButton.h"
#include "runtime/ModelBase.h"
#include "support/LocalExchange.h"
#include "support/TestExchange.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// An analysis screen (a view on the kit's AnalysisScreen) with a model of the test program's
// local exchange, in a window the size of the app's content area, as the tests of the two
// analysis tabs hold it. Main thread.
template <typename View, typename Model>
struct AnalysisScreenWindow
{
    // `client`: the exchange the model asks; none: the local exchange.
    explicit AnalysisScreenWindow(std::shared_ptr<BinanceAPI> client = nullptr)
    {
        typename Model::Options options;
        options.client = client ? std::move(client) : testClient();
        view = new View(vantorel::makeModel<Model>(std::move(options)));
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        frame.resize(920, 820);
    }

    bool show()
    {
        frame.show();
        return QTest::qWaitForWindowExposed(&frame);
    }

    Model &model() const { return *view->dataModel(); }
    AnalysisParameterPanel &panel() const { return *view->controlPanel(); }
    AnalyzeButton &button() const { return *view->analyzeButton(); }

    template <typename T>
    T *find(const QString &name) const
    {
        return view->template findChild<T *>(name);
    }

    // Waits for the model to end the analysis it runs.
    bool waitForAnalysisEnd() const
    {
        QSignalSpy ended(&model(), &Model::analysisEnded);
        return ended.wait(120000);
    }

    QWidget frame;
    QPointer<View> view;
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
