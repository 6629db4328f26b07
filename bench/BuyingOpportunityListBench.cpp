// Showing a buying-opportunity result of 500 matches, in a 1200 x 900 window.
// BM_ShowResultOf500: a real scan of 500 contracts that all pass the test, served by a
// loopback server; the time from the model's last published change to the result list
// painted (goal: under 100 ms).
// BM_ShownListOf500: the list alone, from its creation to its first paint; the heap the
// shown list holds (goal: under 20 MB), the cards it has built, and the heap after
// scrolling through the whole list.
#include "analysis/ScanIndicators.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "runtime/ModelBase.h"
#include "screens/buying_opportunity/BuyingOpportunityHeaderView.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineDataModel.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineView.h"
#include "screens/buying_opportunity/OpportunitiesListView.h"
#include "kit/GradientScanButton.h"
#include "support/TestServer.h"
#include "SilencedStdout.h"

#include <QApplication>
#include <QEventLoop>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kOpportunities = 500;
constexpr QSize kWindow(1200, 900);

std::string symbolAt(int index)
{
    return "COIN" + std::to_string(index) + "USDT";
}

// 100 four-hour closes that rise steadily and dip over the last candles: the newest RSI is
// the lowest of its window (StochRSI 0) while the averages still climb (MACD above 0).
std::vector<double> matchingCloses()
{
    std::vector<double> closes;
    for (int i = 0; i < 95; ++i)
        closes.push_back(100.0 + i);
    for (int i = 1; i <= 5; ++i)
        closes.push_back(194.0 - 0.5 * i);
    return closes;
}

std::string klinesReply()
{
    std::string body = "[";
    const std::vector<double> closes = matchingCloses();
    for (size_t i = 0; i < closes.size(); ++i) {
        const std::string close = std::to_string(closes[i]);
        const int64_t open = 1'700'000'000'000 + int64_t(i) * 14'400'000;
        body += (i ? "," : "") + std::string("[") + std::to_string(open) + ",\"" + close + "\",\"" + close + "\",\""
                + close + "\",\"" + close + "\",\"1000\"," + std::to_string(open + 14'399'999)
                + ",\"100000\",10,\"500\",\"50000\",\"0\"]";
    }
    return body + "]";
}

// A market of 500 contracts that all pass the buying-opportunity test.
class MatchingMarket
{
public:
    MatchingMarket()
    {
        std::string info = "{\"symbols\":[";
        for (int i = 0; i < kOpportunities; ++i)
            info += (i ? "," : "") + std::string("{\"symbol\":\"") + symbolAt(i)
                    + "\",\"status\":\"TRADING\",\"baseAsset\":\"COIN\",\"quoteAsset\":\"USDT\","
                      "\"contractType\":\"PERPETUAL\"}";
        m_server.setReply("/fapi/v1/exchangeInfo", {200, info + "]}", {}, {}, false});
        m_server.setReply("/fapi/v1/klines", {200, klinesReply(), {}, {}, false});
        m_server.setHandler([](const TestServer::Request &request) {
            const std::string symbol = request.query("symbol");
            if (request.path == "/fapi/v1/ticker/24hr")
                return TestServer::Reply{200,
                                         "{\"symbol\":\"" + symbol
                                             + "\",\"quoteVolume\":\"125000000.5\",\"priceChangePercent\":\"-2.5\","
                                               "\"lastPrice\":\"1.2345\",\"openPrice\":\"1.26\"}",
                                         {},
                                         {},
                                         false};
            if (request.path == "/fapi/v1/premiumIndex")
                return TestServer::Reply{200,
                                         "{\"symbol\":\"" + symbol
                                             + "\",\"lastFundingRate\":\"-0.00012\",\"nextFundingTime\":1700000000000}",
                                         {},
                                         {},
                                         false};
            return TestServer::Reply{404, "{}", {}, {}, false};
        });
    }

    std::shared_ptr<BinanceAPI> client() const { return std::make_shared<BinanceAPI>(m_server.baseURL()); }

private:
    TestServer m_server;
};

// The screen in a window of its own, as the shell holds it.
struct Window
{
    explicit Window(std::shared_ptr<BinanceAPI> client)
    {
        BuyingOpportunityInlineDataModel::Options options;
        options.client = std::move(client);
        view = new BuyingOpportunityInlineView(vantorel::makeModel<BuyingOpportunityInlineDataModel>(options));
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        frame.resize(kWindow);
        frame.show();
        QCoreApplication::processEvents();
    }

    QWidget frame;
    BuyingOpportunityInlineView *view;
};

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void BM_ShowResultOf500(benchmark::State &state)
{
    const MatchingMarket market;
    Window window(market.client());
    BuyingOpportunityInlineDataModel &model = *window.view->dataModel();
    Clock::time_point lastPublish;
    QObject::connect(&model, &BuyingOpportunityInlineDataModel::changed, [&] { lastPublish = Clock::now(); });
    const SilencedStdout silenced;

    for (auto _ : state) {
        // Runs until the list is shown, or until the scan ends without it (a failure).
        QEventLoop loop;
        const QMetaObject::Connection shown = QObject::connect(
            window.view, &BuyingOpportunityInlineView::areaChanged, &loop,
            [&loop](BuyingOpportunityInlineView::Area area) {
                if (area == BuyingOpportunityInlineView::Area::results)
                    loop.quit();
            });
        const QMetaObject::Connection ended =
            QObject::connect(&model, &BuyingOpportunityInlineDataModel::scanEnded, &loop, &QEventLoop::quit);
        window.view->headerView()->scanButton()->click();
        loop.exec();
        if (window.view->area() == BuyingOpportunityInlineView::Area::results) {
            window.frame.repaint();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - lastPublish).count());
        }
        QObject::disconnect(shown);
        // The next scan can start only once this one has ended.
        if (model.isScanRunning())
            loop.exec();
        QObject::disconnect(ended);
        if (window.view->area() != BuyingOpportunityInlineView::Area::results
            || model.opportunities().size() != size_t(kOpportunities)) {
            const std::string why = "the scan did not find every contract: " + model.errorMessage().toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["opportunities"] = double(model.opportunities().size());
}
BENCHMARK(BM_ShowResultOf500)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

std::vector<BuyingOpportunityItemInline> opportunities()
{
    std::vector<BuyingOpportunityItemInline> list;
    for (int i = 0; i < kOpportunities; ++i)
        list.push_back({symbolAt(i), "1.2345", "-2.5", "-0.00012", i * 0.009, 0.25, "125000000.5", {}});
    return list;
}

void BM_ShownListOf500(benchmark::State &state)
{
    const std::vector<BuyingOpportunityItemInline> records = opportunities();
    // Fonts and glyph caches are filled once for the process, not per list.
    {
        OpportunitiesListView warm;
        warm.resize(kWindow);
        warm.setOpportunities(records);
        warm.show();
        warm.repaint();
    }
    double shownBytes = 0;
    double scrolledBytes = 0;
    double cards = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        const Clock::time_point start = Clock::now();
        auto list = std::make_unique<OpportunitiesListView>();
        list->resize(kWindow);
        list->setOpportunities(records);
        list->show();
        list->repaint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        shownBytes = double(heapInUse()) - double(before);
        cards = double(list->cards().size());
        QScrollBar *scroll = list->verticalScrollBar();
        while (scroll->value() < scroll->maximum()) {
            scroll->setValue(scroll->value() + list->viewport()->height() / 2);
            list->repaint();
        }
        scrolledBytes = double(heapInUse()) - double(before);
    }
    state.counters["shownMB"] = shownBytes / (1024.0 * 1024.0);
    state.counters["scrolledMB"] = scrolledBytes / (1024.0 * 1024.0);
    state.counters["cards"] = cards;
}
BENCHMARK(BM_ShownListOf500)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outlives the application object, whose end joins every request thread.
    const UrlSessionScope session;
    QApplication app(argc, argv);
    if (!vantorel::scan::passesScanTest(vantorel::scan::indicatorsFromCloses(matchingCloses()))) {
        std::fprintf(stderr, "the served candles do not pass the scan's test\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
