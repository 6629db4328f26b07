/*
 * Runs FundingRateDataModel scans against the shared local test exchange and checks the records,
 * counts and state that the model reports. init clears planted faults and recorded requests before
 * each test, and cleanup clears faults after it, so a fault from one test never reaches the next.
 * Tests plant a fault on one request path, optionally for one symbol, then compare the model with
 * the exchange's own expected funding-rate rows. runScan starts a scan and waits up to
 * kScanTimeoutMs for scanEnded.
 */
#include "FundingRateDataModelTest.h"

#include "support/FundingRateFixture.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"
#include "screens/funding_rate/FundingRateDataModel.h"
#include "runtime/ModelTask.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <map>

using namespace std::chrono_literals;
using namespace FundingRateFixture;
using vantorel::test::kScanTimeoutMs;
using Planted = LocalExchange::Planted;

namespace {

// The per-symbol request that each contract receives first, as
// fundingIsAskedOnlyAfterTheTurnoverPasses shows.
const std::string kTicker = "/fapi/v1/ticker/24hr";

bool runScan(FundingRateDataModel &model)
{
    // The spy exists before the scan starts, so a scanEnded emitted early is still counted. The
    // return is false when no scanEnded arrives within the timeout.
    QSignalSpy ended(&model, &FundingRateDataModel::scanEnded);
    model.scanFundingRates();
    return ended.wait(kScanTimeoutMs);
}

std::vector<FundingRateData> expectedRecords()
{
    std::vector<FundingRateData> records;
    for (const ExpectedFundingRateRow &row : testExchange().expectations().fundingRates())
        records.push_back({row.symbol, row.fundingRate, row.fundingRatePercent, row.nextFundingTime / 1000});
    return records;
}

LocalExchange::Fault faultOf(int status, const std::string &symbol = {})
{
    // Only the status and the symbol are set, and the other fault fields keep their defaults.
    LocalExchange::Fault fault;
    fault.status = status;
    fault.symbol = symbol;
    return fault;
}

} // namespace

void FundingRateDataModelTest::init()
{
    testExchange().clearFaults();
    testExchange().clearRequests();
}

void FundingRateDataModelTest::cleanup()
{
    testExchange().clearFaults();
}

void FundingRateDataModelTest::scanFindsTheExpectedRecordsMostNegativeFirst()
{
    auto model = makeModel();
    QSignalSpy ended(model.get(), &FundingRateDataModel::scanEnded);
    model->scanFundingRates();
    // Straight after the start, the model is loading with nothing scanned yet, because the scan
    // runs asynchronously.
    QVERIFY(model->isLoading());
    QCOMPARE(model->scannedCount(), 0);
    QVERIFY(ended.wait(kScanTimeoutMs));

    const std::vector<FundingRateData> expected = expectedRecords();
    // Symbols are compared first for a readable mismatch, then whole records.
    QCOMPARE(symbolsOf(model->abnormalFundingRates()), symbolsOf(expected));
    QVERIFY(model->abnormalFundingRates() == expected);
    const std::vector<std::string> symbols = symbolsOf(expected);
    const auto position = [&](const char *symbol) { return std::find(symbols.begin(), symbols.end(), symbol); };
    // Boundaries: turnover at the minimum in, a cent below out; exactly -0.1 % out, just below in;
    // a USDC contract is scanned like any other; equal rates keep their scan order.
    QVERIFY(position(Planted::kFundingTurnoverAt) != symbols.end());
    QVERIFY(position(Planted::kFundingTurnoverBelow) == symbols.end());
    QVERIFY(position(Planted::kFundingRateAt) == symbols.end());
    QVERIFY(position(Planted::kFundingRateBelow) != symbols.end());
    QVERIFY(position(Planted::kUsdcFunding) != symbols.end());
    // The second of two equal rates comes directly after the first.
    QVERIFY(position(Planted::kFundingTieFirst) + 1 == position(Planted::kFundingTieSecond));

    // At the end, every trading perpetual has been counted and scanned, and the current symbol is
    // cleared.
    const int total = static_cast<int>(testExchange().market().tradingPerpetuals().size());
    QCOMPARE(model->totalCount(), total);
    QCOMPARE(model->scannedCount(), total);
    QCOMPARE(model->currentScannedSymbol(), QString());
    QVERIFY(!model->isLoading());
    QVERIFY(model->hasInitialData());
    QVERIFY(!model->lastUpdate().isEmpty());
    QCOMPARE(model->errorMessage(), QString());
}

void FundingRateDataModelTest::fundingIsAskedOnlyAfterTheTurnoverPasses()
{
    auto model = makeModel();
    QVERIFY(runScan(*model));
    const std::vector<LocalExchange::RecordedRequest> requests = testExchange().requests();
    // The contract list comes first, and every later request belongs to one symbol.
    QCOMPARE(requests.front().path, std::string("/fapi/v1/exchangeInfo"));
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> pathsBySymbol;
    // order records each symbol once per run of consecutive requests, so matching the contract
    // list proves the contracts are asked one at a time, in list order, without interleaving.
    for (size_t i = 1; i < requests.size(); ++i) {
        if (order.empty() || order.back() != requests[i].symbol)
            order.push_back(requests[i].symbol);
        pathsBySymbol[requests[i].symbol].push_back(requests[i].path);
    }
    std::vector<std::string> contracts;
    for (const SyntheticContract *contract : testExchange().market().tradingPerpetuals())
        contracts.push_back(contract->symbol);
    QCOMPARE(order, contracts);
    // A contract below the turnover minimum gets only the ticker request, while one at the minimum
    // gets the ticker and then the premium index. The rate-at-boundary contract is asked for its
    // premium index but is later left out of the results.
    QCOMPARE(pathsBySymbol[Planted::kFundingTurnoverBelow], std::vector<std::string>{kTicker});
    QCOMPARE(pathsBySymbol[Planted::kFundingTurnoverAt], (std::vector<std::string>{kTicker, kPremiumIndex}));
    QCOMPARE(pathsBySymbol[Planted::kFundingRateAt], (std::vector<std::string>{kTicker, kPremiumIndex}));
}

void FundingRateDataModelTest::failedPremiumIndexLeavesTheContractOut()
{
    // A 500 error on the premium index for one symbol removes only that symbol from the results.
    testExchange().setFault(kPremiumIndex, faultOf(500, Planted::kFundingRateBelow));
    auto model = makeModel();
    QVERIFY(runScan(*model));
    std::vector<FundingRateData> expected = expectedRecords();
    std::erase_if(expected, [](const FundingRateData &record) { return record.symbol == Planted::kFundingRateBelow; });
    QVERIFY(model->abnormalFundingRates() == expected);
}

void FundingRateDataModelTest::failedContractList_data()
{
    QTest::addColumn<bool>("afterACompletedScan");
    QTest::newRow("first scan") << false;
    QTest::newRow("rescan") << true;
}

void FundingRateDataModelTest::failedContractList()
{
    QFETCH(bool, afterACompletedScan);
    auto model = makeModel();
    // The rescan row first completes a scan, so there are a last update and a total to keep.
    if (afterACompletedScan)
        QVERIFY(runScan(*model));
    const QString lastUpdate = model->lastUpdate();
    const int totalCount = model->totalCount();

    testExchange().setFault("/fapi/v1/exchangeInfo", faultOf(503));
    QVERIFY(runScan(*model));
    // The error text is at least five characters, so some description follows the four-character
    // prefix.
    QVERIFY(model->errorMessage().startsWith(QStringLiteral("错误: ")));
    QVERIFY(model->errorMessage().size() > 4);
    QVERIFY(!model->isLoading());
    // A failed contract list keeps the previous scan's initial data, last update and total, but
    // resets the scanned count and empties the list.
    QCOMPARE(model->hasInitialData(), afterACompletedScan);
    QCOMPARE(model->lastUpdate(), lastUpdate);
    QCOMPARE(model->totalCount(), totalCount);
    QCOMPARE(model->scannedCount(), 0);
    QCOMPARE(model->currentScannedSymbol(), QString());
    QVERIFY(model->abnormalFundingRates().empty());

    // The next scan clears the error.
    testExchange().clearFaults();
    QVERIFY(runScan(*model));
    QCOMPARE(model->errorMessage(), QString());
}

void FundingRateDataModelTest::scanWhoseEveryRequestFailedIsAFailure_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("error"); // after "错误: "; empty: any description
    QTest::newRow("dropped connections") << true << QString();
    QTest::newRow("undecodable")
        << false << QStringLiteral("The data couldn’t be read because it isn’t in the correct format.");
}

void FundingRateDataModelTest::scanWhoseEveryRequestFailedIsAFailure()
{
    QFETCH(bool, dropped);
    QFETCH(QString, error);
    // The fault applies to the ticker request of every symbol, either dropping the connection or
    // sending a body that cannot be decoded.
    LocalExchange::Fault fault;
    if (dropped)
        fault.drop = true;
    else
        fault.body = LocalExchange::Fault::Body::Malformed;
    testExchange().setFault(kTicker, fault);
    auto model = makeModel();
    QVERIFY(runScan(*model));
    QVERIFY(model->errorMessage().startsWith(QStringLiteral("错误: ")));
    QVERIFY(model->errorMessage().size() > 4);
    // Only the undecodable case has a fixed description to compare.
    if (!error.isEmpty())
        QCOMPARE(model->errorMessage(), QStringLiteral("错误: ") + error);
    QVERIFY(model->abnormalFundingRates().empty());
    // When every ticker request fails, the scan counts as a failure, with no data and no last
    // update.
    QVERIFY(!model->hasInitialData());
    QVERIFY(model->lastUpdate().isEmpty());
    QVERIFY(!model->isLoading());
}

void FundingRateDataModelTest::secondStartWhileScanningIsIgnored()
{
    auto model = makeModel();
    QSignalSpy ended(model.get(), &FundingRateDataModel::scanEnded);
    model->scanFundingRates();
    // The second start arrives while the first scan runs and must cause neither a second scanEnded
    // nor a second contract-list request.
    model->scanFundingRates();
    QVERIFY(ended.wait(kScanTimeoutMs));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(testExchange().requestCount("/fapi/v1/exchangeInfo"), 1);
    QVERIFY(model->abnormalFundingRates() == expectedRecords());
}

void FundingRateDataModelTest::timerScansAfterEachInterval()
{
    FundingRateDataModel::Options options;
    options.client = testClient();
    // With a 200 ms interval, the model scans on its own timer, but it is not loading at the
    // moment it is created.
    options.refreshInterval = 200ms;
    auto model = vantorel::makeModel<FundingRateDataModel>(options);
    QSignalSpy ended(model.get(), &FundingRateDataModel::scanEnded);
    QVERIFY(!model->isLoading());
    QTRY_VERIFY_WITH_TIMEOUT(ended.count() >= 2, 2 * kScanTimeoutMs);
    // Stopping the timer does not cancel a scan already under way, so the test waits for it to
    // end.
    model->stopAutoRefresh();
    // A scan the timer started just before it stopped still runs to its end.
    QTRY_VERIFY_WITH_TIMEOUT(!model->isScanRunning(), kScanTimeoutMs);
    QVERIFY(model->abnormalFundingRates() == expectedRecords());
}

void FundingRateDataModelTest::modelReleasedMidScanIsDeletedAfterIt()
{
    LocalExchange::Fault slow;
    // A single 200 ms delay on the ticker keeps the first scan running while the model is
    // released.
    slow.delayMs = 200;
    slow.times = 1;
    testExchange().setFault(kTicker, slow);
    auto model = makeModel();
    QPointer<FundingRateDataModel> guard(model.get());
    model->scanFundingRates();
    // Waiting for the first ticker request ensures the release happens mid-scan.
    QTRY_VERIFY(testExchange().requestCount(kTicker) >= 1);
    model.reset();
    // Right after the release the object still exists, and it is deleted only once the running
    // scan ends.
    QVERIFY(guard);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kScanTimeoutMs);
}

VANTOREL_TEST(FundingRateDataModelTest)
