#pragma once

#include "app/ContentView.h"
#include "app/DataManager.h"
#include "app/VantorelApp.h"
#include "kit/TextLabel.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/ScreenWindow.h"
#include "support/TestExchange.h"

#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// What the tests of the long-lived scans' screens share: exchange faults, waiting for a scan,
// the screen in a window of its own, and the application's options for a test run.
namespace ScanScreenFixture {

using vantorel::test::kScanTimeoutMs;
using vantorel::test::waitForScanEnd;
inline const std::string kExchangeInfo = "/fapi/v1/exchangeInfo";
inline const std::string kTicker = "/fapi/v1/ticker/24hr";

inline LocalExchange::Fault fault(int status, int delayMs = 0)
{
    LocalExchange::Fault fault;
    fault.status = status;
    fault.delayMs = delayMs;
    return fault;
}

// `status` for the requests of `path` about `symbols` only: the scan's would-be matches fail
// one by one while the endpoint answers every other contract, so a scan finds nothing and
// still completes.
inline void failFor(const std::string &path, const std::vector<std::string> &symbols, int status)
{
    for (const std::string &symbol : symbols) {
        LocalExchange::Fault failed = fault(status);
        failed.symbol = symbol;
        testExchange().setFault(path, failed);
    }
}

// Replies held back until the faults change.
inline LocalExchange::Fault held()
{
    LocalExchange::Fault fault;
    fault.silent = true;
    return fault;
}

// Replies a little late, so a scan's matches arrive one by one, each in a redraw of its own.
inline LocalExchange::Fault slow()
{
    LocalExchange::Fault fault;
    fault.delayMs = 5;
    return fault;
}

// The error line of a welcome or empty-state card, or nothing while it is hidden.
inline QString errorLine(QWidget *card, const char *name)
{
    auto *line = card->findChild<TextLabel *>(QString::fromLatin1(name));
    return line && !line->isHidden() ? line->text() : QString();
}

// The model a screen only reads, kept until the screen has gone.
template <typename Model>
struct KeptModel
{
    std::shared_ptr<Model> model;
};

// The screen of a model it does not own inside a window of its own, as the shell holds it;
// the model outlives the screen.
template <typename View, typename Model>
struct ScreenWindow : KeptModel<Model>, ::ScreenWindow<View>
{
    explicit ScreenWindow(std::shared_ptr<Model> shown)
        : KeptModel<Model>{std::move(shown)}, ::ScreenWindow<View>(new View(this->model.get()), QSize(1100, 820))
    {
    }
};

// The application on the test exchange, its scans rescanning only when asked.
inline DataManager::Options appOptions()
{
    DataManager::Options options;
    options.client = testClient();
    options.futures.refreshInterval = std::chrono::hours(1);
    options.fundingRate.refreshInterval = std::chrono::hours(1);
    return options;
}

// A window of the application, shown; null when it could not be.
inline ContentView *openWindow(VantorelApp &app)
{
    ContentView *window = app.openWindow();
    window->show();
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

// A small market keeps each scan short; the windows look as the application draws them.
inline void setUpProgram()
{
    LocalExchange::Options options;
    options.contracts = 80;
    vantorel::test::setTestExchangeOptions(options);
    VantorelApp::setUpApplication();
}

} // namespace ScanScreenFixture
