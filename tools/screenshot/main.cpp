// Renders the main window offscreen (1200 x 900 unless told another size) to PNG files: each tab
// with the exchange reachable, the market overview with the connection being checked and failed,
// and the market overview's own states (welcome with the button under the pointer, radar, results
// top and bottom, empty lists), the buying opportunity's, and the long-lived scans' tabs in
// theirs (ScanScreenShots). The exchange is the synthetic local exchange on loopback; faults on
// its paths set the states. Preferences live in a temporary folder, so no stored snapshot of a
// real run shows up and none is left behind.
//
//   QT_QPA_PLATFORM=offscreen vantorel-screenshot [--size WIDTHxHEIGHT] [output-directory]
#include "BuyingOpportunityShots.h"
#include "KitGallery.h"
#include "ScanScreenShots.h"
#include "ScreenSteps.h"
#include "screens/market_overview/MarketOverviewCacheManager.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "screens/market_overview/MarketOverviewView.h"
#include "screens/market_overview/MarketOverviewWelcomeView.h"
#include "runtime/ConnectionMonitor.h"
#include "runtime/SnapshotCache.h"
#include "app/ContentView.h"
#include "app/DataManager.h"
#include "app/VantorelApp.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "kit/GradientScanButton.h"
#include "support/LocalExchange.h"
#include "ChartGallery.h"
#include "AnalysisScreenshots.h"
#include "ScreenshotOptions.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEnterEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Lets animations and fades run their course, as a person would see the window.
void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitForStatus(ConnectionMonitor &monitor, ConnectionStatus status)
{
    QDeadlineTimer deadline(10000);
    while (monitor.status() != status && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return monitor.status() == status;
}

// The file name of a tab's picture: its registry id in lower case, words joined by "-".
std::string tabKey(TabSelection tab)
{
    std::string key;
    for (const char c : tab.id()) {
        if (c >= 'A' && c <= 'Z') {
            key += '-';
            key += char(c - 'A' + 'a');
        } else {
            key += c;
        }
    }
    return key;
}

// Waits for the market overview's refresh to end.
bool waitForRefresh(MarketOverviewDataModel &model)
{
    QEventLoop loop;
    QObject::connect(&model, &MarketOverviewDataModel::refreshEnded, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    if (model.isRefreshRunning())
        loop.exec();
    return !model.isRefreshRunning();
}

// A freshly built market overview screen.
MarketOverviewView *freshMarketOverview(ContentView &window)
{
    window.setSelectedTab(TabSelection::named("settings"));
    window.setSelectedTab(TabSelection::named("marketOverview"));
    return qobject_cast<MarketOverviewView *>(window.currentScreen());
}

} // namespace

int main(int argc, char *argv[])
{
    LocalExchange exchange;

    // Outlives the application object, whose end joins every request thread.
    const UrlSessionScope session;
    QApplication application(argc, argv);
    QTemporaryDir preferences;
    vantorel::SnapshotStore::setFolder(preferences.path());
    // Read once the application has taken its own options out of the arguments.
    const ScreenshotOptions arguments = ScreenshotOptions::parse(QCoreApplication::arguments(), VantorelApp::kDefaultSize,
                                                                 VantorelApp::kMinimumSize);
    if (!arguments.error.isEmpty()) {
        std::fprintf(stderr, "vantorel-screenshot: %s\n%s", qPrintable(arguments.error),
                     qPrintable(ScreenshotOptions::usage(VantorelApp::kDefaultSize, VantorelApp::kMinimumSize)));
        return 2;
    }
    VantorelApp::setUpApplication();
    const QDir output(arguments.output);
    if (!QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(output.path()));
        return 1;
    }

    DataManager::Options options;
    options.client = std::make_shared<BinanceAPI>(exchange.baseURL());
    VantorelApp app(std::move(options));
    ContentView *window = app.openWindow();
    window->resize(arguments.size);
    window->show();
    ConnectionMonitor &monitor = *app.dataManager().connectionMonitor();

    int written = 0;
    const auto shoot = [&](const QString &name) {
        settle(700);
        const QString path = output.filePath(name + QStringLiteral(".png"));
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        ++written;
        return true;
    };

    if (!waitForStatus(monitor, ConnectionStatus::connected)) {
        std::fprintf(stderr, "the loopback exchange did not answer the ping\n");
        return 1;
    }
    int index = 1;
    for (TabSelection tab : TabSelection::allCases()) {
        window->setSelectedTab(tab);
        if (!shoot(QStringLiteral("%1-%2-connected").arg(index++, 2, 10, QLatin1Char('0')).arg(QString::fromStdString(tabKey(tab)))))
            return 1;
    }

    window->setSelectedTab(TabSelection::named("marketOverview"));
    LocalExchange::Fault unavailable;
    unavailable.status = 503;
    exchange.setFault("/fapi/v1/ping", unavailable);
    monitor.manualCheck();
    if (!waitForStatus(monitor, ConnectionStatus::disconnected)
        || !shoot(QStringLiteral("%1-market-overview-disconnected").arg(index++, 2, 10, QLatin1Char('0'))))
        return 1;

    LocalExchange::Fault silent;
    silent.silent = true;
    exchange.setFault("/fapi/v1/ping", silent);
    monitor.manualCheck();
    if (!waitForStatus(monitor, ConnectionStatus::checking)
        || !shoot(QStringLiteral("%1-market-overview-checking").arg(index++, 2, 10, QLatin1Char('0'))))
        return 1;
    // Answers the held ping so no worker outlives the run.
    exchange.clearFaults();
    waitForStatus(monitor, ConnectionStatus::connected);

    const auto marketShot = [&](const char *state) {
        return shoot(QStringLiteral("%1-market-overview-%2")
                         .arg(index++, 2, 10, QLatin1Char('0'))
                         .arg(QLatin1String(state)));
    };
    MarketOverviewView *overview = freshMarketOverview(*window);
    if (!overview || !overview->welcomeView())
        return 1;
    GradientScanButton *button = overview->welcomeView()->scanButton();
    const QPointF centre = button->buttonRect().center();
    QEnterEvent enter(centre, button->mapTo(window, centre), button->mapToGlobal(centre));
    QCoreApplication::sendEvent(button, &enter);
    if (!marketShot("welcome-hovered"))
        return 1;

    // The ticker reply is held back until the radar has been captured.
    LocalExchange::Fault held;
    held.silent = true;
    exchange.setFault("/fapi/v1/ticker/24hr", held);
    if (!ScreenSteps::pressToStart(*button, [overview] { return overview->marketDataModel()->isRefreshRunning(); },
                                   QStringLiteral("market-overview-scanning"))
        || !marketShot("scanning") || overview->state() != MarketOverviewView::State::scanning)
        return 1;
    exchange.clearFaults();
    if (!waitForRefresh(*overview->marketDataModel()) || !marketShot("results"))
        return 1;
    QScrollBar *scroll = overview->resultsView()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    if (!marketShot("results-bottom"))
        return 1;

    MarketOverviewCacheManager().saveCache(MarketOverviewCache{{}, {}, 0, 0, 0, vantorel::systemNow()});
    overview = freshMarketOverview(*window);
    if (!overview || !marketShot("empty-lists"))
        return 1;

    const auto buyingShot = [&](const QString &state) {
        return shoot(QStringLiteral("%1-buying-opportunity-%2").arg(index++, 2, 10, QLatin1Char('0')).arg(state));
    };
    if (!BuyingOpportunityShots::render(*window, exchange, buyingShot))
        return 1;
    const auto scanShot = [&](const char *state) {
        return shoot(QStringLiteral("%1-%2").arg(index++, 2, 10, QLatin1Char('0')).arg(QLatin1String(state)));
    };
    if (!ScanScreenShots::render(*window, exchange, scanShot))
        return 1;
    const auto analysisShot = [&](const QString &state) {
        return shoot(QStringLiteral("%1-%2").arg(index++, 2, 10, QLatin1Char('0')).arg(state));
    };
    if (!AnalysisScreenshots::factorAnalysis(*window, exchange, analysisShot)
        || !AnalysisScreenshots::quantitativeAnalysis(*window, exchange, analysisShot))
        return 1;

    const int gallery = KitGallery::render(output);
    if (gallery < 0)
        return 1;
    written += gallery;

    if (!writeChartGallery(output.filePath(QStringLiteral("%1-chart-gallery.png").arg(index++, 2, 10, QLatin1Char('0')))))
        return 1;
    ++written;

    std::printf("%d screenshots\n", written);
    return 0;
}
