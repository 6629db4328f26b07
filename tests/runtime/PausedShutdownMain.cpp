// A scan waits out the exchange's pause (asked for 31 years, held to three days) when the
// program quits: shutting the model tasks down must end it at once, not after the pause.
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "runtime/ModelTask.h"
#include "runtime/RateLimitGate.h"
#include "screens/holdings/FuturesDataModel.h"
#include "support/ConsoleCapture.h"
#include "support/LocalExchange.h"
#include "support/WholeProgramTest.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

int fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}
} // namespace

int main(int argc, char **argv)
{
    const IsolatedPreferences preferences;
    LocalExchange exchange({.contracts = 80});
    const UrlSessionScope session;
    QCoreApplication app(argc, argv);
    LocalExchange::Fault limited;
    limited.status = 429;
    limited.retryAfterSeconds = 999'999'999;
    exchange.setFault("/fapi/v1/ticker/24hr", limited);
    const std::shared_ptr<RateLimitGate> gate = RateLimitGate::forExchange(exchange.baseURL());

    ConsoleCapture console;
    FuturesDataModel::Options options;
    options.client = std::make_shared<BinanceAPI>(exchange.baseURL());
    options.refreshInterval = std::chrono::hours(1);
    auto model = vantorel::makeModel<FuturesDataModel>(options);
    model->scanData();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!gate->isOpen())
            app.quit();
    });
    poll.start(5);
    app.exec();
    model.reset();
    if (vantorel::ModelTask::activeCount() == 0)
        return fail("the scan was expected to wait at the gate");

    // The scan runs to its end on release; only the program's shutdown may cut it short.
    vantorel::ModelTask::shutdown();
    if (vantorel::ModelTask::activeCount() != 0)
        return fail("a worker outlived the shutdown");
    const QStringList lines = console.lines().filter(QStringLiteral("请求过于频繁"));
    console.restore();
    if (lines != QStringList{QStringLiteral("请求过于频繁，暂停发送请求（秒）: 259200")})
        return fail(qPrintable(QStringLiteral("pause lines: ") + lines.join(QStringLiteral(" | "))));
    return 0;
}
