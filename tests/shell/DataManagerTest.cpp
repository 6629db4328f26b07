/*
 * Tests DataManager against the shared loopback server of the shell tests. Before each test, init
 * resets the server and gives canned answers for the ping and the exchange info. Each test builds
 * a manager from quietOptions(), so the only check is the one made at creation unless the test
 * asks for more. The tests show that creating a manager only pings, that its changed signal
 * repeats every model's change exactly once, that destroying it frees its models, and that no
 * model can be built without a client.
 */
#include "DataManagerTest.h"

#include "ShellTestServer.h"
#include "app/DataManager.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineDataModel.h"
#include "screens/factor_analysis/FactorAnalysisDataModel.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisDataModel.h"
#include "support/QtTestRun.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <utility>

using namespace std::chrono_literals;

namespace {

// An hour between checks keeps timed checks out of every test, so the counts below hold only the
// check at creation and the manual ones.
DataManager::Options quietOptions()
{
    DataManager::Options options;
    options.client = shellClient();
    options.connection.checkInterval = 1h;
    return options;
}

} // namespace

void DataManagerTest::init()
{
    // Each test starts from a reset server, so the targets compared later are this test's own
    // requests.
    shellTestServer().reset();
    shellTestServer().setReply("/fapi/v1/ping", replyOf(200, "{}"));
    // Scans started by a test get an empty symbol list.
    shellTestServer().setReply("/fapi/v1/exchangeInfo", replyOf(200, R"({"symbols":[]})"));
}

void DataManagerTest::createsNothingButTheConnectionCheck()
{
    DataManager manager(quietOptions());
    QVERIFY(manager.futuresDataModel());
    QVERIFY(manager.fundingRateDataModel());
    QVERIFY(manager.connectionMonitor());
    QTRY_COMPARE(manager.connectionMonitor()->status(), ConnectionStatus::connected);
    // Only the ping was requested: neither data model fetches anything until it is asked to scan.
    QCOMPARE(shellTestServer().targets(), std::vector<std::string>{"/fapi/v1/ping"});
    QVERIFY(!manager.futuresDataModel()->isLoading());
    QVERIFY(!manager.fundingRateDataModel()->hasInitialData());
}

void DataManagerTest::forwardsEveryChangeOfEachModelOnce()
{
    DataManager manager(quietOptions());
    QSignalSpy managerChanges(&manager, &DataManager::changed);
    QSignalSpy futuresChanges(manager.futuresDataModel(), &FuturesDataModel::changed);
    QSignalSpy fundingChanges(manager.fundingRateDataModel(), &FundingRateDataModel::changed);
    QSignalSpy connectionChanges(manager.connectionMonitor(), &ConnectionMonitor::changed);

    // The check at creation: checking, then connected.
    QTRY_COMPARE(manager.connectionMonitor()->status(), ConnectionStatus::connected);
    QCOMPARE(connectionChanges.count(), 2);
    // The manager repeated both monitor changes.
    QCOMPARE(managerChanges.count(), 2);

    // The forward is synchronous: it has happened when the model's own signal returns.
    int managerCountWhenModelChanged = -1;
    // This slot is connected after the manager's own forward, so it runs after it and reads the
    // count as the forward left it.
    connect(manager.fundingRateDataModel(), &FundingRateDataModel::changed, this,
            [&] { managerCountWhenModelChanged = static_cast<int>(managerChanges.count()); });
    manager.fundingRateDataModel()->scanFundingRates();
    // Equal counts mean the forward had already been emitted inside the model's signal; a queued
    // forward would leave this count one short.
    QCOMPARE(managerCountWhenModelChanged, static_cast<int>(managerChanges.count()));
    QSignalSpy fundingEnded(manager.fundingRateDataModel(), &FundingRateDataModel::scanEnded);
    QVERIFY(fundingEnded.wait());

    QSignalSpy futuresEnded(manager.futuresDataModel(), &FuturesDataModel::scanEnded);
    manager.futuresDataModel()->scanData();
    QVERIFY(futuresEnded.wait());
    // A manual check adds two monitor changes, checking and its result: 2 + 2 = 4.
    manager.connectionMonitor()->manualCheck();
    QTRY_COMPARE(connectionChanges.count(), 4);

    QVERIFY(futuresChanges.count() > 0);
    QVERIFY(fundingChanges.count() > 0);
    // The manager changed exactly as often as the three sources together, so no change was dropped
    // or forwarded twice.
    QCOMPARE(managerChanges.count(), futuresChanges.count() + fundingChanges.count() + connectionChanges.count());
}

void DataManagerTest::destructionReleasesTheModels()
{
    auto manager = std::make_unique<DataManager>(quietOptions());
    QPointer<FuturesDataModel> futures(manager->futuresDataModel());
    QPointer<FundingRateDataModel> funding(manager->fundingRateDataModel());
    QPointer<ConnectionMonitor> monitor(manager->connectionMonitor());
    QTRY_COMPARE(monitor->status(), ConnectionStatus::connected);

    QSignalSpy futuresChanges(futures.data(), &FuturesDataModel::changed);
    manager.reset();
    // QTRY_VERIFY runs the event loop, so deletions that were put off still take effect before the
    // check fails.
    QTRY_VERIFY(futures.isNull());
    QTRY_VERIFY(funding.isNull());
    QTRY_VERIFY(monitor.isNull());
}

void DataManagerTest::noModelIsMadeWithoutAClient()
{
    // A model reaches the exchange only through the client of its options; without one it
    // is not made at all, rather than asking an exchange of its own choosing.
    const std::pair<const char *, std::function<void()>> makers[] = {
        {"DataManager", [] { DataManager manager{DataManager::Options{}}; }},
        {"ConnectionMonitor", [] { vantorel::makeModel<ConnectionMonitor>(ConnectionMonitor::Options{}); }},
        {"FuturesDataModel", [] { vantorel::makeModel<FuturesDataModel>(FuturesDataModel::Options{}); }},
        {"FundingRateDataModel", [] { vantorel::makeModel<FundingRateDataModel>(FundingRateDataModel::Options{}); }},
        {"MarketOverviewDataModel",
         [] { vantorel::makeModel<MarketOverviewDataModel>(MarketOverviewDataModel::Options{}); }},
        {"BuyingOpportunityInlineDataModel",
         [] { vantorel::makeModel<BuyingOpportunityInlineDataModel>(BuyingOpportunityInlineDataModel::Options{}); }},
        {"FactorAnalysisDataModel",
         [] { vantorel::makeModel<FactorAnalysisDataModel>(FactorAnalysisDataModel::Options{}); }},
        {"QuantitativeAnalysisDataModel",
         [] { vantorel::makeModel<QuantitativeAnalysisDataModel>(QuantitativeAnalysisDataModel::Options{}); }},
    };
    // Each maker must throw std::invalid_argument. With no throw, QVERIFY2 fails and names the
    // maker. Any other exception escapes the loop.
    for (const auto &[name, make] : makers) {
        bool refused = false;
        try {
            make();
        } catch (const std::invalid_argument &) {
            refused = true;
        }
        QVERIFY2(refused, name);
    }
}

VANTOREL_TEST(DataManagerTest)
