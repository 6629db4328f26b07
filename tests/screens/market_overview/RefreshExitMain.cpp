// One market overview refresh as a whole program: it prints what it found and returns from
// main() at once. Run many times side by side (see CMakeLists.txt): no worker may still be
// ending while the program's exit handlers run, whatever the order of returns.
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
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

    MarketOverviewDataModel::Options options;
    options.client = std::make_shared<BinanceAPI>(exchange.baseURL());
    const auto model = vantorel::makeModel<MarketOverviewDataModel>(options);
    QObject::connect(model.get(), &MarketOverviewDataModel::refreshEnded, &app, &QCoreApplication::quit);
    model->fetchMarketData();
    app.exec();
    if (!model->hasInitialData()) {
        std::fprintf(stderr, "the refresh published nothing\n");
        return 1;
    }
    std::printf("rising %lld falling %lld high-volume %zu gainers %zu\n",
                static_cast<long long>(model->risingContractsCount()),
                static_cast<long long>(model->fallingContractsCount()), model->highVolumeContracts().size(),
                model->topDailyGainers().size());
    return 0;
}
