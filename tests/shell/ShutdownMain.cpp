// The application quits while the holdings scan waits for a reply that does not come for ten
// minutes: the program must end at once (no worker or transfer keeps it alive), without
// touching freed models and without leaking them (AddressSanitizer's leak check runs at exit).
#include "app/DataManager.h"
#include "client/BinanceAPI.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSettings>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {
// Never destroyed: the client's shared connection cache keeps its connections open to the end.
TestServer *g_server = nullptr;
}

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir preferences;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    g_server = new TestServer;

    std::atomic<int> tickers{0};
    g_server->setHandler([&tickers](const TestServer::Request &request) {
        TestServer::Reply reply;
        if (request.path == "/fapi/v1/exchangeInfo") {
            reply.body = R"({"symbols":[{"symbol":"AUSDT","status":"TRADING","baseAsset":"A","quoteAsset":"USDT",)"
                         R"("contractType":"PERPETUAL"},{"symbol":"BUSDT","status":"TRADING","baseAsset":"B",)"
                         R"("quoteAsset":"USDT","contractType":"PERPETUAL"}]})";
        } else if (request.path == "/fapi/v1/ticker/24hr") {
            ++tickers;
            reply.status = 500;
            reply.body = "slow";
            reply.delay = std::chrono::minutes(10);
        } else {
            reply.body = "{}";
        }
        return reply;
    });

    {
        DataManager::Options options;
        options.client = std::make_shared<BinanceAPI>(g_server->baseURL());
        DataManager manager(std::move(options));
        manager.futuresDataModel()->scanData();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, app.get(), [&] {
            if (tickers > 0)
                QCoreApplication::quit();
        });
        poll.start(5);
        QCoreApplication::exec();
        if (!manager.futuresDataModel()->isScanRunning()) {
            std::fprintf(stderr, "the scan was expected to be running\n");
            return 1;
        }
    }
    // The manager is gone, the scan still holds its model; the application object goes next,
    // and with it every worker. A minute is far beyond what that takes and far below the
    // reply's ten.
    QElapsedTimer quitting;
    quitting.start();
    app.reset();
    if (quitting.elapsed() > 60'000) {
        std::fprintf(stderr, "quitting waited for the stuck request\n");
        return 1;
    }
    return 0;
}
