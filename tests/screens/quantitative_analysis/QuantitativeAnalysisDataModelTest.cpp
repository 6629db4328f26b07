/*
 * Runs QuantitativeAnalysisDataModel against the shared local exchange. Each test builds a model
 * through vantorel::makeModel, sets a symbol, time frame and indicators, and starts
 * performQuantitativeAnalysis. It waits for analysisEnded, then compares the published rows and
 * indicator results with figures computed here from the synthetic market's candles. The exchange's
 * recorded requests and injected faults show what was fetched and how failures leave the earlier
 * results. init clears the faults and requests, and cleanup waits for every worker, so no run
 * carries into the next test.
 */
#include "analysis/TechnicalEngine.h"
#include "core/Decimal.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisDataModel.h"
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

using Model = QuantitativeAnalysisDataModel;

// Every model here talks to the same test client, which points at the local exchange.
Model::Options testOptions()
{
    Model::Options options;
    options.client = testClient();
    return options;
}

const QSet<QString> kBoth{QStringLiteral("MACD"), QStringLiteral("StochRSI")};

// The model starts on BTCUSDT, 15m and MACD alone. This helper replaces the symbol and, by
// default, selects both indicators.
std::shared_ptr<Model> makeAnalysisModel(const QString &symbol, const QSet<QString> &indicators = kBoth)
{
    std::shared_ptr<Model> model = vantorel::makeModel<Model>(testOptions());
    model->updateSelectedSymbol(symbol);
    model->updateSelectedIndicators(indicators);
    return model;
}

// The spy is created before the call so an early analysisEnded is not missed. The function returns
// false when the scan timeout passes without one.
bool runAnalysis(Model &model)
{
    QSignalSpy ended(&model, &Model::analysisEnded);
    model.performQuantitativeAnalysis();
    return ended.wait(vantorel::test::kScanTimeoutMs);
}

// Keeps only the kline calls from everything the exchange recorded since init cleared it.
std::vector<LocalExchange::RecordedRequest> klineRequests()
{
    std::vector<LocalExchange::RecordedRequest> matching;
    for (const LocalExchange::RecordedRequest &request : testExchange().requests()) {
        if (request.path == "/fapi/v1/klines")
            matching.push_back(request);
    }
    return matching;
}

// The rows of an analysis, straight from the market's candles.
std::vector<QuantitativeFactorData> expectedRows(const std::string &symbol, const std::string &period)
{
    // Each row holds the close time in seconds, the close, volume, high, low and the close again,
    // in that order. A field that does not parse becomes 0. The 500 matches the limit the model
    // asks for.
    const SyntheticMarket &market = testExchange().market();
    std::vector<QuantitativeFactorData> rows;
    for (const SyntheticKline &kline :
         market.klines(*market.find(symbol), SyntheticMarket::klineIntervalMs(period), 500)) {
        const double close = vantorel::parseDecimal(kline.closePrice).value_or(0);
        rows.push_back({kline.closeTime / 1000, close, vantorel::parseDecimal(kline.volume).value_or(0),
                        vantorel::parseDecimal(kline.highPrice).value_or(0),
                        vantorel::parseDecimal(kline.lowPrice).value_or(0), close});
    }
    return rows;
}

// These closes are what the technical engine is fed, so its output can be compared with the
// model's results.
std::vector<double> closesOf(const std::vector<QuantitativeFactorData> &rows)
{
    std::vector<double> closes;
    for (const QuantitativeFactorData &row : rows)
        closes.push_back(row.close);
    return closes;
}

} // namespace

// The quantitative-analysis model against the local exchange. Runs on the main thread.
class QuantitativeAnalysisDataModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testExchange().clearFaults();
        testExchange().clearRequests();
    }
    // Waiting for workers here keeps a run that is still going from landing in the next test's
    // requests or faults.
    void cleanup() { WAIT_FOR_WORKERS(); }

    // The defaults a fresh model publishes before any analysis.
    void initialState()
    {
        const std::shared_ptr<Model> model = vantorel::makeModel<Model>(testOptions());
        QCOMPARE(model->selectedSymbol(), QStringLiteral("BTCUSDT"));
        QCOMPARE(model->selectedTimeFrame(), QStringLiteral("15m"));
        QCOMPARE(model->selectedIndicators(), QSet<QString>{QStringLiteral("MACD")});
        QVERIFY(model->technicalResults().empty() && model->historicalData().empty());
        QCOMPARE(model->isLoading(), false);
        QCOMPARE(model->errorMessage(), QString());
        QCOMPARE(model->lastUpdate(), QString());
    }

    // The results must come in MACD then StochRSI order, not in the set's iteration order. From
    // 500 closes, MACD keeps 475 historical values and StochRSI keeps 472.
    void publishesRowsAndOneResultPerIndicator()
    {
        const std::shared_ptr<Model> model = makeAnalysisModel(QStringLiteral("BTCUSDT"));
        model->updateTimeFrame(QStringLiteral("4h"));
        QSignalSpy changed(model.get(), &Model::changed);
        ConsoleCapture console;
        QVERIFY(runAnalysis(*model));
        const QStringList lines = console.lines();
        console.restore();

        const std::vector<QuantitativeFactorData> rows = expectedRows("BTCUSDT", "4h");
        QCOMPARE(rows.size(), size_t(500));
        QCOMPARE(model->historicalData(), rows);
        const std::vector<double> closes = closesOf(rows);
        QCOMPARE(model->technicalResults().size(), size_t(2));
        QCOMPARE(model->technicalResults()[0], vantorel::technical::calculateMACD(closes));
        QCOMPARE(model->technicalResults()[1], vantorel::technical::calculateStochRSI(closes));
        QCOMPARE(model->technicalResults()[0].historicalValues.size(), size_t(475));
        QCOMPARE(model->technicalResults()[1].historicalValues.size(), size_t(472));
        QVERIFY(!model->lastUpdate().isEmpty());
        QCOMPARE(model->isLoading(), false);
        // isLoading, errorMessage, then the rows, results, time and isLoading again.
        QCOMPARE(changed.count(), 6);

        // One analysis makes exactly one request, to the klines endpoint, with the symbol, the
        // interval and limit=500.
        QCOMPARE(klineRequests().size(), size_t(1));
        QCOMPARE(QString::fromStdString(klineRequests()[0].query), QStringLiteral("symbol=BTCUSDT&interval=4h&limit=500"));
        QCOMPARE(testExchange().requests().size(), size_t(1));
        QCOMPARE(lines, (QStringList{QStringLiteral("开始获取K线数据: BTCUSDT, 周期: 4h"),
                                     QStringLiteral("成功获取K线数据: 500条")}));
    }

    // An indicator the engine has no calculation for still gets a slot, holding
    // createEmptyResult("RSI"). That slot comes after StochRSI's computed result.
    void unknownIndicatorGetsTheEmptyResult()
    {
        const std::shared_ptr<Model> model =
            makeAnalysisModel(QStringLiteral("ETHUSDT"), {QStringLiteral("RSI"), QStringLiteral("StochRSI")});
        QVERIFY(runAnalysis(*model));
        QCOMPARE(model->technicalResults().size(), size_t(2));
        QCOMPARE(model->technicalResults()[0].indicatorName, std::string("StochRSI"));
        QCOMPARE(model->technicalResults()[1], vantorel::technical::createEmptyResult("RSI"));
    }

    // A symbol needs upper-case letters or digits before a USDT ending. Non-Latin letters count as
    // letters. An empty prefix, lower case or a space is refused.
    void symbolCheck_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one letter") << "AUSDT" << true;
        QTest::newRow("digits") << "1000PEPEUSDT" << true;
        QTest::newRow("non-Latin letters") << "比特币USDT" << true;
        QTest::newRow("ending only") << "USDT" << false;
        QTest::newRow("lower case") << "ethusdt" << false;
        QTest::newRow("space") << "ETH USDT" << false;
    }

    // A refused symbol is handled on the spot: the format message is set, loading stays off,
    // analysisEnded never fires and no request goes out. An accepted one reaches the exchange
    // unchanged.
    void symbolCheck()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, valid);
        const std::shared_ptr<Model> model = makeAnalysisModel(symbol);
        QSignalSpy ended(model.get(), &Model::analysisEnded);
        model->performQuantitativeAnalysis();
        if (valid) {
            QVERIFY(ended.wait(vantorel::test::kScanTimeoutMs));
            // An accepted symbol may still fail at the exchange, so only the format message is
            // ruled out here.
            QVERIFY(model->errorMessage() != Model::kFormatMessage);
            QCOMPARE(klineRequests().size(), size_t(1));
            QCOMPARE(QString::fromStdString(klineRequests()[0].symbol), symbol);
        } else {
            QCOMPARE(model->errorMessage(), QStringLiteral("请输入正确的合约格式，例如: BTCUSDT"));
            QCOMPARE(model->isLoading(), false);
            QCOMPARE(ended.count(), 0);
            QVERIFY(testExchange().requests().empty());
        }
    }

    // One successful run first, then four failing ones. An exchange error body, a 429 with
    // Retry-After, a dropped connection and a malformed body must each set a "量化分析失败: " message.
    // Each must also turn loading off and leave the rows, results and last-update time of the
    // successful run untouched.
    void failureKeepsTheLastResults()
    {
        const std::shared_ptr<Model> model = makeAnalysisModel(QStringLiteral("BTCUSDT"));
        QVERIFY(runAnalysis(*model));
        const auto rows = model->historicalData();
        const auto results = model->technicalResults();
        const QString lastUpdate = model->lastUpdate();

        struct Case
        {
            LocalExchange::Fault fault;
            QString message; // empty: only the prefix is fixed
        };
        LocalExchange::Fault exchangeError;
        exchangeError.status = 400;
        exchangeError.body = LocalExchange::Fault::Body::ExchangeError;
        LocalExchange::Fault limited;
        limited.status = 429;
        limited.retryAfterSeconds = 7;
        LocalExchange::Fault dropped;
        dropped.drop = true;
        LocalExchange::Fault malformed;
        malformed.body = LocalExchange::Fault::Body::Malformed;
        for (const Case &c : {Case{exchangeError, {}}, Case{limited, QStringLiteral("量化分析失败: API错误: 429")},
                              Case{dropped, {}}, Case{malformed, {}}}) {
            testExchange().setFault("/fapi/v1/klines", c.fault);
            QVERIFY(runAnalysis(*model));
            QVERIFY(model->errorMessage().startsWith(QStringLiteral("量化分析失败: ")));
            // The message must carry some detail after the prefix. Only the 429 case has a fixed
            // detail worth comparing in full.
            QVERIFY(model->errorMessage().size() > QStringLiteral("量化分析失败: ").size());
            if (!c.message.isEmpty())
                QCOMPARE(model->errorMessage(), c.message);
            QCOMPARE(model->isLoading(), false);
            QCOMPARE(model->historicalData(), rows);
            QCOMPARE(model->technicalResults(), results);
            QCOMPARE(model->lastUpdate(), lastUpdate);
        }

        // An invalid symbol only sets the format message.
        model->updateSelectedSymbol(QStringLiteral("BTC1-USDT"));
        // There is no wait: the format check fails before any work starts, so the message is
        // already set.
        model->performQuantitativeAnalysis();
        QCOMPARE(model->errorMessage(), Model::kFormatMessage);
        QCOMPARE(model->technicalResults(), results);
    }

    // An empty kline array counts as success. It logs 0 rows and gives each selected indicator its
    // empty result, with no error message.
    void noKlinesGiveEmptyResults()
    {
        const std::shared_ptr<Model> model = makeAnalysisModel(QStringLiteral("BTCUSDT"));
        LocalExchange::Fault empty;
        empty.body = LocalExchange::Fault::Body::EmptyArray;
        testExchange().setFault("/fapi/v1/klines", empty);
        ConsoleCapture console;
        QVERIFY(runAnalysis(*model));
        const QStringList lines = console.lines();
        console.restore();
        QVERIFY(lines.contains(QStringLiteral("成功获取K线数据: 0条")));
        QVERIFY(model->historicalData().empty());
        QCOMPARE(model->technicalResults().size(), size_t(2));
        QCOMPARE(model->technicalResults()[0], vantorel::technical::createEmptyResult("MACD"));
        QCOMPARE(model->technicalResults()[1], vantorel::technical::createEmptyResult("StochRSI"));
        QCOMPARE(model->errorMessage(), QString());
    }

    // The klines are delayed 150 ms so the inputs can change and a second start can be tried while
    // the first run is going. The single request and the results must still follow ETHUSDT, 15m
    // and MACD, the inputs at the first start.
    void runKeepsTheInputsItStartedWith()
    {
        const std::shared_ptr<Model> model = makeAnalysisModel(QStringLiteral("ETHUSDT"), {QStringLiteral("MACD")});
        LocalExchange::Fault slow;
        slow.delayMs = 150;
        testExchange().setFault("/fapi/v1/klines", slow);
        QSignalSpy ended(model.get(), &Model::analysisEnded);
        model->performQuantitativeAnalysis();
        model->updateSelectedSymbol(QStringLiteral("BTCUSDT"));
        model->updateTimeFrame(QStringLiteral("1h"));
        model->updateSelectedIndicators(kBoth);
        model->performQuantitativeAnalysis(); // ignored: one is running
        QVERIFY(ended.wait(vantorel::test::kScanTimeoutMs));
        // Waiting for the workers after the signal means a second run, had one started, would show
        // up in the counts below.
        WAIT_FOR_WORKERS();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(klineRequests().size(), size_t(1));
        QCOMPARE(QString::fromStdString(klineRequests()[0].query), QStringLiteral("symbol=ETHUSDT&interval=15m&limit=500"));
        QCOMPARE(model->historicalData(), expectedRows("ETHUSDT", "15m"));
        QCOMPARE(model->technicalResults().size(), size_t(1));
        QCOMPARE(model->technicalResults()[0].indicatorName, std::string("MACD"));
    }

    // The last owner drops the model while its delayed request is pending. The request must still
    // be made, and the worker must end, before cleanup.
    void releasedModelFinishesItsRun()
    {
        std::shared_ptr<Model> model = makeAnalysisModel(QStringLiteral("BTCUSDT"));
        LocalExchange::Fault slow;
        slow.delayMs = 200;
        testExchange().setFault("/fapi/v1/klines", slow);
        model->performQuantitativeAnalysis();
        QVERIFY(model->isLoading());
        model.reset();
        WAIT_FOR_WORKERS();
        QCOMPARE(klineRequests().size(), size_t(1));
    }
};

namespace {
// A namespace-scope TestSetup whose lambda asks for a local exchange with 80 contracts for this
// program's tests.
const vantorel::test::TestSetup exchangeOptions([] {
    LocalExchange::Options options;
    options.contracts = 80;
    vantorel::test::setTestExchangeOptions(options);
});
} // namespace

VANTOREL_TEST(QuantitativeAnalysisDataModelTest)

#include "QuantitativeAnalysisDataModelTest.moc"
