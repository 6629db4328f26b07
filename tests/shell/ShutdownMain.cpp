// The application quits while a model waits for a reply that does not come for ten minutes:
// the program must end at once (no worker or transfer keeps it alive), without touching
// freed models and without leaking them (AddressSanitizer's leak check runs at exit).
// The first argument names the wait: "holdings" (the scan's own worker), "overview" (a
// request slot of the market overview refresh) or "factor" (a history request of the factor
// analysis, on a thread of its own).
#include "app/DataManager.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "runtime/ModelTask.h"
#include "runtime/SnapshotCache.h"
#include "screens/factor_analysis/FactorAnalysisDataModel.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {
// Never destroyed: the client's request threads keep their connections open to the end.
TestServer *g_server = nullptr;

const char *const kExchangeInfo =
    R"({"symbols":[{"symbol":"AUSDT","status":"TRADING","baseAsset":"A","quoteAsset":"USDT",)"
    R"("contractType":"PERPETUAL"},{"symbol":"BUSDT","status":"TRADING","baseAsset":"B",)"
    R"("quoteAsset":"USDT","contractType":"PERPETUAL"}]})";
// A rising contract with far more than the overview's turnover threshold.
const char *const kTickers =
    R"([{"symbol":"AUSDT","priceChange":"0.1","priceChangePercent":"5.0","lastPrice":"2.1","openPrice":"2.0",)"
    R"("quoteVolume":"900000000","count":1}])";

struct Wait
{
    std::string stalledPath;
    // Starts the model's work; the model's pointer stays alive until the application goes.
    std::function<std::shared_ptr<QObject>(DataManager &)> start;
    std::function<bool(DataManager &, QObject *)> running;
};

bool chooseWait(const std::string &name, Wait &wait)
{
    if (name == "holdings") {
        wait.stalledPath = "/fapi/v1/ticker/24hr";
        wait.start = [](DataManager &manager) {
            manager.futuresDataModel()->scanData();
            return std::shared_ptr<QObject>();
        };
        wait.running = [](DataManager &manager, QObject *) { return manager.futuresDataModel()->isScanRunning(); };
        return true;
    }
    if (name == "overview") {
        wait.stalledPath = "/fapi/v1/premiumIndex";
        wait.start = [](DataManager &manager) {
            MarketOverviewDataModel::Options options;
            options.client = manager.client();
            auto model = vantorel::makeModel<MarketOverviewDataModel>(options);
            model->fetchMarketData();
            return std::shared_ptr<QObject>(model);
        };
        wait.running = [](DataManager &, QObject *model) {
            return static_cast<MarketOverviewDataModel *>(model)->isLoading();
        };
        return true;
    }
    if (name == "factor") {
        wait.stalledPath = "/futures/data/openInterestHist";
        wait.start = [](DataManager &manager) {
            FactorAnalysisDataModel::Options options;
            options.client = manager.client();
            auto model = vantorel::makeModel<FactorAnalysisDataModel>(options);
            model->updateSelectedSymbol(QStringLiteral("AUSDT"));
            model->performFactorAnalysis();
            return std::shared_ptr<QObject>(model);
        };
        wait.running = [](DataManager &, QObject *model) {
            return static_cast<FactorAnalysisDataModel *>(model)->isLoading();
        };
        return true;
    }
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    Wait wait;
    if (!chooseWait(argc > 1 ? argv[1] : "holdings", wait)) {
        std::fprintf(stderr, "usage: %s [holdings|overview|factor]\n", argv[0]);
        return 2;
    }
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir preferences;
    vantorel::SnapshotStore::setFolder(preferences.path());
    const UrlSessionScope session;
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    g_server = new TestServer;

    std::atomic<int> stalled{0};
    g_server->setHandler([&](const TestServer::Request &request) {
        TestServer::Reply reply;
        if (request.path == wait.stalledPath) {
            ++stalled;
            reply.status = 500;
            reply.body = "slow";
            reply.delay = std::chrono::minutes(10);
        } else if (request.path == "/fapi/v1/exchangeInfo") {
            reply.body = kExchangeInfo;
        } else if (request.path == "/fapi/v1/ticker/24hr") {
            reply.body = kTickers;
        } else if (request.path == "/fapi/v1/klines") {
            reply.body = "[]";
        } else {
            reply.body = "{}";
        }
        return reply;
    });

    std::shared_ptr<QObject> model;
    {
        DataManager::Options options;
        options.client = std::make_shared<BinanceAPI>(g_server->baseURL());
        DataManager manager(std::move(options));
        model = wait.start(manager);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, app.get(), [&] {
            if (stalled > 0)
                QCoreApplication::quit();
        });
        poll.start(5);
        QCoreApplication::exec();
        if (!wait.running(manager, model.get())) {
            std::fprintf(stderr, "the model was expected to be at work\n");
            return 1;
        }
    }
    // The screen lets its model go; the work still holds it. The application object goes
    // next, and with it every worker. Twenty seconds is far beyond what that takes and below
    // the client's own limit for one request, so only a stopped transfer passes.
    model.reset();
    QElapsedTimer quitting;
    quitting.start();
    app.reset();
    if (quitting.elapsed() > 20'000) {
        std::fprintf(stderr, "quitting waited for the stuck request\n");
        return 1;
    }
    return 0;
}
