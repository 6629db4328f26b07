/*
 * Drives the factor-analysis data model against the local test exchange and checks its output from
 * end to end. Each test builds a model with the shared test client, sets a symbol and factors,
 * calls performFactorAnalysis and waits for analysisEnded. The expected rows are rebuilt
 * independently from the synthetic market using the same tolerance pairing, and the statistics are
 * recomputed with performStatisticalAnalysis, so the model has to match both. The exchange records
 * every request, so tests can check which paths and queries were sent. Faults set per path make
 * replies fail, stay silent, arrive late or come back empty. init clears faults and the request
 * log, and cleanup waits for workers so that no run spills into the next test.
 */
#include "analysis/FactorAnalysisEngine.h"
#include "core/Decimal.h"
#include "screens/factor_analysis/FactorAnalysisDataModel.h"
#include "support/ConsoleCapture.h"
#include "runtime/ModelTask.h"
#include "support/LocalExchange.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>


namespace {

using Model = FactorAnalysisDataModel;

// Every model here talks to the local exchange through the shared test client, and all other
// options keep their defaults.
Model::Options testOptions()
{
    Model::Options options;
    options.client = testClient();
    return options;
}
using namespace vantorel::factor;

// The six factor names, so that an analysis built with this set asks for every history the model
// knows.
const QSet<QString> kAllFactors{QStringLiteral("成交量"),           QStringLiteral("持仓量"),
                                QStringLiteral("资金费率"),         QStringLiteral("大户账户数多空比"),
                                QStringLiteral("大户持仓量多空比"), QStringLiteral("波动率")};

// The symbol and factors are set before any run, so performFactorAnalysis picks them up. If no
// factors are given, all six are used.
std::shared_ptr<Model> makeAnalysisModel(const char *symbol, const QSet<QString> &factors = kAllFactors)
{
    std::shared_ptr<Model> model = vantorel::makeModel<Model>(testOptions());
    model->updateSelectedSymbol(QString::fromUtf8(symbol));
    model->updateSelectedFactors(factors);
    return model;
}

// The spy is attached before the call, so an analysisEnded that comes quickly is not missed. The
// function returns false if the signal does not arrive within the scan timeout.
bool runAnalysis(Model &model)
{
    QSignalSpy ended(&model, &Model::analysisEnded);
    model.performFactorAnalysis();
    return ended.wait(vantorel::test::kScanTimeoutMs);
}

// Filters the exchange's request log to one path, keeping the recorded order, so tests can count
// calls and read their queries. An empty result means the path was never requested.
std::vector<LocalExchange::RecordedRequest> requestsOf(const std::string &path)
{
    std::vector<LocalExchange::RecordedRequest> matching;
    for (const LocalExchange::RecordedRequest &request : testExchange().requests()) {
        if (request.path == path)
            matching.push_back(request);
    }
    return matching;
}

// Builds a reply fault with the given HTTP status and an exchange-style error body. The model
// reports it in its message as the matching API error with that status.
LocalExchange::Fault statusFault(int status)
{
    LocalExchange::Fault fault;
    fault.status = status;
    fault.body = LocalExchange::Fault::Body::ExchangeError;
    return fault;
}

// The first sample within the tolerance, straight from the market's own data.
template <typename Sample, typename TimeOf, typename TextOf>
std::optional<double> firstMatch(const std::vector<Sample> &samples, int64_t rowSeconds, int64_t tolerance,
                                 TimeOf timeOf, TextOf textOf)
{
    // Sample times are in milliseconds and row times in seconds, so the division lines up the
    // units. The test is strict: with tolerance 900, a sample 899 s away is taken and one 900 s
    // away is skipped. Samples are tried in their given order, so the first hit wins even when a
    // later sample is closer.
    for (const Sample &sample : samples) {
        if (std::llabs(timeOf(sample) / 1000 - rowSeconds) < tolerance)
            return vantorel::parseDecimal(textOf(sample));
    }
    // When no sample is near enough, the factor stays empty for that row, which is how the planted
    // gaps show up.
    return std::nullopt;
}

// The rows an analysis of `symbol` should publish, built from the market's data directly.
std::vector<FactorData> expectedRows(const std::string &symbol, const std::string &period)
{
    const SyntheticMarket &market = testExchange().market();
    // The pointer is dereferenced without a check, so the symbol must be one the synthetic market
    // holds.
    const SyntheticContract &contract = *market.find(symbol);
    const int64_t periodMs = SyntheticMarket::dataPeriodMs(period);
    // Matches the model's own rule checked in initialState: 900 s for 15m, 14400 s for 4h, and
    // 3600 s for any other period.
    const int64_t tolerance = period == "15m" ? 900 : period == "4h" ? 14400 : 3600;
    // The limit of 200 matches the limit the model sends in each query, so these samples are the
    // ones the model fetched.
    const auto klines = market.klines(contract, SyntheticMarket::klineIntervalMs(period), 200);
    const auto openInterest = market.openInterestHistory(contract, periodMs, 200);
    const auto funding = market.fundingHistory(contract, 200);
    const auto account = market.accountRatioHistory(contract, periodMs, 200);
    const auto position = market.positionRatioHistory(contract, periodMs, 200);
    auto timestampOf = [](const auto &s) { return s.timestamp; };
    auto ratioOf = [](const SyntheticRatioSample &s) { return s.longShortRatio; };

    std::vector<FactorData> rows;
    for (const SyntheticKline &kline : klines) {
        FactorData row;
        // Kline close times are in milliseconds and rows are keyed on seconds. A price or volume
        // that cannot be parsed falls back to 0.
        row.timestamp = kline.closeTime / 1000;
        row.price = vantorel::parseDecimal(kline.closePrice).value_or(0);
        row.volume = vantorel::parseDecimal(kline.volume).value_or(0);
        row.openInterest = firstMatch(openInterest, row.timestamp, tolerance, timestampOf,
                                      [](const SyntheticOpenInterestSample &s) { return s.sumOpenInterest; });
        // Funding is paired by fundingTime rather than timestamp, with a fixed 28800 s tolerance
        // whatever the period.
        row.fundingRate = firstMatch(funding, row.timestamp, 28800, [](const auto &s) { return s.fundingTime; },
                                     [](const SyntheticFundingEvent &s) { return s.fundingRate; });
        row.accountLongShortRatio = firstMatch(account, row.timestamp, tolerance, timestampOf, ratioOf);
        row.positionLongShortRatio = firstMatch(position, row.timestamp, tolerance, timestampOf, ratioOf);
        const double high = vantorel::parseDecimal(kline.highPrice).value_or(0);
        const double low = vantorel::parseDecimal(kline.lowPrice).value_or(0);
        // Volatility is the high-low range as a percent of the close. For example, high 105, low
        // 95 and close 100 give 10. A zero close leaves it unset instead of dividing by zero.
        if (row.price > 0)
            row.volatility = (high - low) / row.price * 100;
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// The factor-analysis model against the local exchange. Runs on the main thread.
class FactorAnalysisDataModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Faults and the request log belong to the shared exchange, so each test starts with no
    // leftover faults and an empty log for its counts.
    void init()
    {
        testExchange().clearFaults();
        testExchange().clearRequests();
    }
    // Waits for background work so that a run started here cannot reach the exchange during the
    // next test.
    void cleanup() { WAIT_FOR_WORKERS(); }

    void initialState()
    {
        const std::shared_ptr<Model> model = vantorel::makeModel<Model>(testOptions());
        QCOMPARE(model->selectedSymbol(), QStringLiteral("BTCUSDT"));
        QCOMPARE(model->selectedTimeFrame(), QStringLiteral("15m"));
        QCOMPARE(model->selectedFactors(), (QSet<QString>{QStringLiteral("成交量"), QStringLiteral("持仓量")}));
        QVERIFY(model->factorResults().empty() && model->historicalData().empty());
        QCOMPARE(model->isLoading(), false);
        // The tolerance follows the time frame: 15m gives 900, 4h gives 14400, and 1d falls back
        // to the 3600 default.
        QCOMPARE(model->getTimeToleranceSeconds(), 900);
        model->updateTimeFrame(QStringLiteral("4h"));
        QCOMPARE(model->getTimeToleranceSeconds(), 14400);
        model->updateTimeFrame(QStringLiteral("1d"));
        QCOMPARE(model->getTimeToleranceSeconds(), 3600);
    }

    void alignsTheHistoriesAndPublishesTheStatistics()
    {
        // This planted symbol has gaps in its histories, so some rows lack values.
        const char *symbol = LocalExchange::Planted::kHistoryGaps;
        const std::shared_ptr<Model> model = makeAnalysisModel(symbol);
        // The capture is restored right after the run so that later test output prints normally.
        // The captured lines are checked at the end.
        ConsoleCapture console;
        QVERIFY(runAnalysis(*model));
        const QStringList lines = console.lines();
        console.restore();

        QCOMPARE(model->errorMessage(), QString());
        QCOMPARE(model->isLoading(), false);
        QVERIFY(!model->lastUpdate().isEmpty());
        const std::vector<FactorData> expected = expectedRows(symbol, "15m");
        // 200 rows, one per kline, as limit=200 asks for.
        QCOMPARE(expected.size(), size_t(200));
        QCOMPARE(model->historicalData(), expected);
        // The planted gaps really are gaps, so the row pairing is exercised.
        const auto withoutOpenInterest = std::count_if(expected.begin(), expected.end(),
                                                       [](const FactorData &row) { return !row.openInterest; });
        QVERIFY(withoutOpenInterest > 0 && withoutOpenInterest < 200);

        // This name order is the order in which the model publishes results. Six factors give six
        // results and a 6 by 6, or 36-entry, correlation matrix.
        const std::vector<std::string> names = {kVolume, kOpenInterest, kFundingRate,
                                                kAccountRatio, kPositionRatio, kVolatility};
        const FactorAnalysisOutcome statistics = performStatisticalAnalysis(expected, names);
        QCOMPARE(model->factorResults(), statistics.factorResults);
        QCOMPARE(model->icirAnalysis(), statistics.icirAnalysis);
        QCOMPARE(model->correlationMatrix(), statistics.correlationMatrix);
        QCOMPARE(model->factorEffectiveness(), statistics.factorEffectiveness);
        QCOMPARE(model->factorResults().size(), size_t(6));
        QCOMPARE(model->correlationMatrix().size(), size_t(36));

        // Each endpoint is fetched once per run, with symbol, period and limit in its query.
        // Funding is requested without a period.
        QCOMPARE(requestsOf("/fapi/v1/klines").size(), size_t(1));
        QCOMPARE(QString::fromStdString(requestsOf("/fapi/v1/klines")[0].query),
                 QStringLiteral("symbol=%1&interval=15m&limit=200").arg(symbol));
        QCOMPARE(QString::fromStdString(requestsOf("/fapi/v1/fundingRate")[0].query),
                 QStringLiteral("symbol=%1&limit=200").arg(symbol));
        for (const char *path : {"/futures/data/topLongShortPositionRatio", "/futures/data/topLongShortAccountRatio",
                                 "/futures/data/openInterestHist"}) {
            QCOMPARE(requestsOf(path).size(), size_t(1));
            QCOMPARE(QString::fromStdString(requestsOf(path)[0].query),
                     QStringLiteral("symbol=%1&period=15m&limit=200").arg(symbol));
        }

        // The model logs its progress. The final count line gives the number of samples each
        // history returned, recomputed here from the market, and the whole log is printed if that
        // line is missing.
        QVERIFY(lines.contains(QStringLiteral("开始获取K线数据: %1, 周期: 15m").arg(symbol)));
        QVERIFY(lines.contains(QStringLiteral("成功获取K线数据: 200条")));
        QVERIFY(lines.contains(QStringLiteral("开始并行获取历史数据...")));
        const SyntheticMarket &market = testExchange().market();
        const SyntheticContract &contract = *market.find(symbol);
        const int64_t period = SyntheticMarket::dataPeriodMs("15m");
        QVERIFY2(lines.contains(QStringLiteral("数据获取完成 - 持仓量多空比: %1条, 账户数多空比: %2条, 资金费率: %3条, 持仓量: %4条")
                                    .arg(market.positionRatioHistory(contract, period, 200).size())
                                    .arg(market.accountRatioHistory(contract, period, 200).size())
                                    .arg(market.fundingHistory(contract, 200).size())
                                    .arg(market.openInterestHistory(contract, period, 200).size())),
                 qPrintable(lines.join(QLatin1Char('\n'))));
    }

    void unselectedHistoriesAreNotRequested()
    {
        const std::shared_ptr<Model> model =
            makeAnalysisModel("BTCUSDT", {QStringLiteral("波动率"), QStringLiteral("成交量")});
        ConsoleCapture console;
        QVERIFY(runAnalysis(*model));
        const QStringList lines = console.lines();
        console.restore();
        // With only two factors chosen, both computed from klines, the run sends just the klines
        // request and logs zero samples for every history.
        QCOMPARE(testExchange().requests().size(), size_t(1));
        QVERIFY(lines.contains(QStringLiteral("数据获取完成 - 持仓量多空比: 0条, 账户数多空比: 0条, 资金费率: 0条, 持仓量: 0条")));
        for (const FactorData &row : model->historicalData()) {
            QVERIFY(!row.openInterest && !row.fundingRate && !row.accountLongShortRatio && !row.positionLongShortRatio);
            // Volatility still comes from the klines' high and low even though no history was
            // fetched.
            QVERIFY(row.volatility.has_value());
        }
        // Results follow the model's fixed factor order, not the order of the set, so volume comes
        // before volatility.
        QCOMPARE(model->factorResults().size(), size_t(2));
        QCOMPARE(model->factorResults()[0].factorName, std::string(kVolume));
        QCOMPARE(model->factorResults()[1].factorName, std::string(kVolatility));
    }

    // A symbol must end in upper-case USDT with something before it. Leading digits are accepted,
    // but lower case, a dash or the bare ending are not.
    void symbolCheck_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("valid");
        QTest::newRow("usual") << "ETHUSDT" << true;
        QTest::newRow("digits") << "1000PEPEUSDT" << true;
        QTest::newRow("ending only") << "USDT" << false;
        QTest::newRow("lower-case ending") << "btcusdt" << false;
        QTest::newRow("dash") << "BTC-USDT" << false;
    }

    void symbolCheck()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, valid);
        const std::shared_ptr<Model> model = vantorel::makeModel<Model>(testOptions());
        model->updateSelectedSymbol(symbol);
        QSignalSpy ended(model.get(), &Model::analysisEnded);
        model->performFactorAnalysis();
        // An accepted symbol reaches the exchange unchanged. A rejected one sets the format
        // message at once, never turns on loading, never emits analysisEnded and sends no request.
        if (valid) {
            QVERIFY(ended.wait(vantorel::test::kScanTimeoutMs));
            QVERIFY(model->errorMessage() != Model::kFormatMessage);
            QCOMPARE(QString::fromStdString(requestsOf("/fapi/v1/klines").at(0).symbol), symbol);
        } else {
            QCOMPARE(model->errorMessage(), QStringLiteral("请输入正确的合约格式，例如: BTCUSDT"));
            QCOMPARE(model->isLoading(), false);
            QCOMPARE(ended.count(), 0);
            QVERIFY(testExchange().requests().empty());
        }
    }

    void failureKeepsTheLastResults()
    {
        const std::shared_ptr<Model> model = makeAnalysisModel("BTCUSDT");
        QVERIFY(runAnalysis(*model));
        const std::vector<FactorData> rows = model->historicalData();
        const std::vector<FactorAnalysisResult> results = model->factorResults();
        const QString lastUpdate = model->lastUpdate();
        QVERIFY(!rows.empty() && !results.empty());

        struct Case
        {
            std::vector<const char *> failing;
            QString message;
        };
        // When two histories fail in one run, the message names funding or the position ratio
        // rather than open interest. This shows those two are awaited before open interest.
        const Case cases[] = {
            {{"/futures/data/openInterestHist"}, QStringLiteral("因子分析失败: 历史持仓量API错误: 500")},
            {{"/futures/data/openInterestHist", "/fapi/v1/fundingRate"}, QStringLiteral("因子分析失败: 历史资金费率API错误: 500")},
            {{"/futures/data/openInterestHist", "/futures/data/topLongShortPositionRatio"},
             QStringLiteral("因子分析失败: 历史持仓量多空比API错误: 500")},
        };
        for (const Case &c : cases) {
            testExchange().clearFaults();
            for (const char *path : c.failing)
                testExchange().setFault(path, statusFault(500));
            QVERIFY(runAnalysis(*model));
            QCOMPARE(model->errorMessage(), c.message);
            QCOMPARE(model->isLoading(), false);
            // A failed run leaves the rows, results and last-update time of the previous success
            // in place.
            QCOMPARE(model->historicalData(), rows);
            QCOMPARE(model->factorResults(), results);
            QCOMPARE(model->lastUpdate(), lastUpdate);
        }

        testExchange().clearFaults();
        // A klines failure, here a 400, is reported with the same prefix and also keeps the
        // earlier rows.
        testExchange().setFault("/fapi/v1/klines", statusFault(400));
        QVERIFY(runAnalysis(*model));
        QVERIFY(model->errorMessage().startsWith(QStringLiteral("因子分析失败: ")));
        QCOMPARE(model->historicalData(), rows);

        // A later success clears the message.
        testExchange().clearFaults();
        QVERIFY(runAnalysis(*model));
        QCOMPARE(model->errorMessage(), QString());
    }

    // The first failure in the waiting order ends the analysis at once: a later history request
    // still waiting for its reply is ended, not waited out.
    void firstFailureEndsTheOtherHistoryRequests()
    {
        const std::shared_ptr<Model> model = makeAnalysisModel("BTCUSDT");
        LocalExchange::Fault silent;
        silent.silent = true;
        // The silent fault never answers, so the run can only end within 20 s if the 500 on the
        // position ratio cuts the open-interest request short.
        testExchange().setFault("/futures/data/openInterestHist", silent);
        testExchange().setFault("/futures/data/topLongShortPositionRatio", statusFault(500));
        QSignalSpy ended(model.get(), &Model::analysisEnded);
        model->performFactorAnalysis();
        // Far below the client's own 30 s limit, which would otherwise end the silent request.
        QVERIFY(ended.wait(20000));
        QCOMPARE(model->errorMessage(), QStringLiteral("因子分析失败: 历史持仓量多空比API错误: 500"));
        testExchange().clearFaults();
    }

    void noKlinesStillCompletes()
    {
        const std::shared_ptr<Model> model = makeAnalysisModel("BTCUSDT");
        LocalExchange::Fault empty;
        empty.body = LocalExchange::Fault::Body::EmptyArray;
        testExchange().setFault("/fapi/v1/klines", empty);
        ConsoleCapture console;
        QVERIFY(runAnalysis(*model));
        const QStringList lines = console.lines();
        console.restore();
        QVERIFY(lines.contains(QStringLiteral("成功获取K线数据: 0条")));
        QCOMPARE(model->errorMessage(), QString());
        QVERIFY(model->historicalData().empty());
        QVERIFY(!model->lastUpdate().isEmpty());
        // An empty kline array is a success, not an error. It gives no rows, but still a timestamp
        // and one neutral result per selected factor with IC 0 and p-value 1, and empty ICIR and
        // correlation lists.
        QCOMPARE(model->factorResults().size(), size_t(6));
        for (const FactorAnalysisResult &result : model->factorResults()) {
            QCOMPARE(result.ic, 0.0);
            QCOMPARE(result.pValue, 1.0);
            QCOMPARE(result.significance, std::string("不显著"));
        }
        QVERIFY(model->icirAnalysis().empty() && model->correlationMatrix().empty());
    }

    void runKeepsTheInputsItStartedWith()
    {
        const char *symbol = LocalExchange::Planted::kHistoryGaps;
        const std::shared_ptr<Model> model =
            makeAnalysisModel(symbol, {QStringLiteral("成交量"), QStringLiteral("持仓量")});
        LocalExchange::Fault slow;
        slow.delayMs = 150;
        // The 150 ms delay on klines keeps the first run in flight while the inputs change under
        // it.
        testExchange().setFault("/fapi/v1/klines", slow);
        QSignalSpy ended(model.get(), &Model::analysisEnded);
        model->performFactorAnalysis();
        // These changes land mid-run. The running analysis must keep its starting symbol, 15m
        // period and factors, and the second start must be dropped.
        model->updateSelectedSymbol(QStringLiteral("ETHUSDT"));
        model->updateTimeFrame(QStringLiteral("4h"));
        model->updateSelectedFactors({QStringLiteral("资金费率")});
        model->performFactorAnalysis(); // ignored: one is running
        QVERIFY(ended.wait(vantorel::test::kScanTimeoutMs));
        // Waiting for workers before counting confirms that no second run ended late.
        WAIT_FOR_WORKERS();
        QCOMPARE(ended.count(), 1);

        QCOMPARE(requestsOf("/fapi/v1/klines").size(), size_t(1));
        for (const LocalExchange::RecordedRequest &request : testExchange().requests()) {
            QCOMPARE(QString::fromStdString(request.symbol), QString::fromLatin1(symbol));
            QVERIFY(request.query.find("4h") == std::string::npos);
        }
        // Funding was only chosen after the start, so it was never requested.
        QVERIFY(requestsOf("/fapi/v1/fundingRate").empty());
        // Aligned with the 15-minute tolerance; only the open interest was asked for.
        std::vector<FactorData> expected = expectedRows(symbol, "15m");
        // Volatility is still filled from the klines, so only the three unrequested history fields
        // are cleared.
        for (FactorData &row : expected) {
            row.fundingRate.reset();
            row.accountLongShortRatio.reset();
            row.positionLongShortRatio.reset();
        }
        QCOMPARE(model->historicalData(), expected);
        QCOMPARE(model->factorResults().size(), size_t(2));
        // Index 1, because volume comes first in the fixed order.
        QCOMPARE(model->factorResults()[1].factorName, std::string(kOpenInterest));
    }

    void releasedModelFinishesItsRun()
    {
        std::shared_ptr<Model> model = makeAnalysisModel("BTCUSDT");
        LocalExchange::Fault slow;
        slow.delayMs = 200;
        testExchange().setFault("/fapi/v1/klines", slow);
        model->performFactorAnalysis();
        QVERIFY(model->isLoading());
        // Dropping the last outside reference mid-run must not stop the run. Its open-interest
        // request is still sent after the delayed klines reply.
        model.reset();
        WAIT_FOR_WORKERS();
        QCOMPARE(requestsOf("/futures/data/openInterestHist").size(), size_t(1));
    }
};

namespace {
// Sets the local exchange options for this suite to 120 contracts, through a test-setup object
// built at namespace scope.
const vantorel::test::TestSetup exchangeOptions([] {
    LocalExchange::Options options;
    options.contracts = 120;
    vantorel::test::setTestExchangeOptions(options);
});
} // namespace

VANTOREL_TEST(FactorAnalysisDataModelTest)

#include "FactorAnalysisDataModelTest.moc"
