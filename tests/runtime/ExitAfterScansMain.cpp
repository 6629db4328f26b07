// A holdings scan and a market overview refresh at once, as a whole program that returns from
// main() as soon as both have ended. Run many times side by side under each sanitizer (see
// CMakeLists.txt): by the time the exit handlers run, every worker and request thread must
// have ended for good and the HTTP session must be torn down, so that no run reports a leak,
// a double free or a race, whatever the order in which the threads happen to end.
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "screens/holdings/FuturesDataModel.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "support/LocalExchange.h"
#include "support/WholeProgramTest.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    const IsolatedPreferences preferences;
    LocalExchange exchange({.contracts = 80});
    const UrlSessionScope session;
    QCoreApplication app(argc, argv);
    const auto client = std::make_shared<BinanceAPI>(exchange.baseURL());

    FuturesDataModel::Options holdingsOptions;
    holdingsOptions.client = client;
    const auto holdings = vantorel::makeModel<FuturesDataModel>(holdingsOptions);
    MarketOverviewDataModel::Options overviewOptions;
    overviewOptions.client = client;
    const auto overview = vantorel::makeModel<MarketOverviewDataModel>(overviewOptions);

    int running = 2;
    const auto ended = [&] {
        if (--running == 0)
            QCoreApplication::quit();
    };
    QObject::connect(holdings.get(), &FuturesDataModel::scanEnded, &app, ended);
    QObject::connect(overview.get(), &MarketOverviewDataModel::refreshEnded, &app, ended);
    holdings->scanData();
    overview->fetchMarketData();
    app.exec();

    if (!holdings->hasInitialData() || !holdings->errorMessage().isEmpty()) {
        std::fprintf(stderr, "the holdings scan failed: %s\n", qPrintable(holdings->errorMessage()));
        return 1;
    }
    if (!overview->hasInitialData()) {
        std::fprintf(stderr, "the refresh published nothing\n");
        return 1;
    }
    std::printf("holdings %zu, rising %lld\n", holdings->filteredSymbols().size(),
                static_cast<long long>(overview->risingContractsCount()));
    return 0;
}
