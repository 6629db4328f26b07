#include "client/ApiError.h"
#include "runtime/ModelTask.h"
#include "runtime/RateLimitGate.h"
#include "screens/funding_rate/FundingRateDataModel.h"
#include "screens/holdings/FuturesDataModel.h"
#include "support/ConsoleCapture.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace std::chrono_literals;

using vantorel::test::kScanTimeoutMs;

namespace {

constexpr int64_t kRetryAfterMs = 2000;
// Requests already on their way when the exchange refused one may still land, however
// long a loaded machine takes to read the refusal; after this much of the pause, nothing.
constexpr int64_t kStragglerMarginMs = 1000;
const std::string kTicker = "/fapi/v1/ticker/24hr";

// A contract both scans walk, a few places into the list.
std::string sharedContract()
{
    int seen = 0;
    for (const SyntheticContract *contract : testExchange().market().tradingPerpetuals()) {
        if (contract->symbol.find("USDC") == std::string::npos && ++seen == 3)
            return contract->symbol;
    }
    return {};
}

const vantorel::test::TestSetup exchangeOptions([] {
    LocalExchange::Options options;
    options.contracts = 80;
    // Each scan keeps sending for several seconds, longer than the pause.
    options.latencyMs = 30;
    vantorel::test::setTestExchangeOptions(options);
});

} // namespace

// The program-wide pause after the exchange refuses a request with 429. Main thread.
class RateLimitGateTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testExchange().clearFaults();
        testExchange().clearRequests();
    }

    void refusalPausesEveryScanOfTheProgram()
    {
        LocalExchange::Fault limited;
        limited.status = 429;
        limited.retryAfterSeconds = int(kRetryAfterMs / 1000);
        limited.symbol = sharedContract();
        limited.times = 1;
        QVERIFY(!limited.symbol.empty());
        testExchange().setFault(kTicker, limited);

        FuturesDataModel::Options holdingsOptions;
        holdingsOptions.client = testClient();
        holdingsOptions.refreshInterval = 1h;
        auto holdings = vantorel::makeModel<FuturesDataModel>(holdingsOptions);
        FundingRateDataModel::Options fundingOptions;
        fundingOptions.client = testClient();
        fundingOptions.refreshInterval = 1h;
        auto funding = vantorel::makeModel<FundingRateDataModel>(fundingOptions);
        QSignalSpy holdingsEnded(holdings.get(), &FuturesDataModel::scanEnded);
        QSignalSpy fundingEnded(funding.get(), &FundingRateDataModel::scanEnded);
        ConsoleCapture console;
        holdings->scanData();
        funding->scanFundingRates();
        QTRY_VERIFY_WITH_TIMEOUT(holdingsEnded.count() == 1 && fundingEnded.count() == 1, kScanTimeoutMs);
        const QStringList pauseLines = console.lines().filter(QStringLiteral("请求过于频繁"));
        console.restore();

        QCOMPARE(pauseLines.size(), 1);
        QCOMPARE(holdings->errorMessage(), QString());
        QCOMPARE(funding->errorMessage(), QString());
        const std::vector<LocalExchange::RecordedRequest> requests = testExchange().requests();
        const auto refused = std::find_if(requests.begin(), requests.end(),
                                          [](const LocalExchange::RecordedRequest &r) { return r.status == 429; });
        QVERIFY(refused != requests.end());
        // Both scans still had contracts to ask for: each resumes after the pause.
        const auto resumed = std::find_if(refused + 1, requests.end(), [&](const LocalExchange::RecordedRequest &r) {
            return r.atMs >= refused->atMs + kRetryAfterMs;
        });
        QVERIFY(resumed != requests.end());
        QVERIFY2(requests.end() - resumed > 4, "the scans ended during the pause");
        for (auto request = refused + 1; request != resumed; ++request) {
            QVERIFY2(request->atMs - refused->atMs < kStragglerMarginMs,
                     (request->target + " came " + std::to_string(request->atMs - refused->atMs) +
                      " ms into the pause")
                         .c_str());
        }
    }

    // A pause outlasts the run that met the limit: the next scan, analysis or ping of the
    // program finds the exchange's gate still closed, though nothing held the gate between.
    void pauseOutlastsTheRunThatMetIt()
    {
        const std::string exchange = "http://127.0.0.1:1";
        RateLimitGate::forExchange(exchange)->closeFor(ApiError::status("测试", 429, 3600), 60s);
        QVERIFY(!RateLimitGate::forExchange(exchange)->isOpen());
        QVERIFY(RateLimitGate::forExchange("http://127.0.0.1:2")->isOpen());
    }
};

VANTOREL_TEST(RateLimitGateTest)

#include "RateLimitGateTest.moc"
