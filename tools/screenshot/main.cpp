// Renders the main window offscreen at 1200 x 900 to PNG files: each tab with the exchange
// reachable, and the market overview with the connection being checked and failed. The
// exchange is the synthetic local exchange on loopback; a fault on its ping sets the state.
//
//   QT_QPA_PLATFORM=offscreen vantorel-screenshot [output-directory]
#include "shell/ConnectionMonitor.h"
#include "shell/ContentView.h"
#include "shell/DataManager.h"
#include "shell/VantorelApp.h"
#include "support/LocalExchange.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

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

const char *tabKey(TabSelection tab)
{
    switch (tab.value()) {
    case TabSelection::marketOverview:
        return "market-overview";
    case TabSelection::holdings:
        return "holdings";
    case TabSelection::fundingRate:
        return "funding-rate";
    case TabSelection::buyingOpportunity:
        return "buying-opportunity";
    case TabSelection::factorAnalysis:
        return "factor-analysis";
    case TabSelection::quantitativeAnalysis:
        return "quantitative-analysis";
    case TabSelection::settings:
        break;
    }
    return "settings";
}

} // namespace

int main(int argc, char *argv[])
{
    LocalExchange exchange;
    // Before the first client call, which reads the base URL once.
    setenv("VANTOREL_API_BASE_URL", exchange.baseURL().c_str(), 1);

    QApplication application(argc, argv);
    VantorelApp::setUpApplication();
    const QDir output(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    if (!QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(output.path()));
        return 1;
    }

    VantorelApp app;
    ContentView *window = app.openWindow();
    window->resize(VantorelApp::kDefaultSize);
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
        if (!shoot(QStringLiteral("%1-%2-connected").arg(index++, 2, 10, QLatin1Char('0')).arg(tabKey(tab))))
            return 1;
    }

    window->setSelectedTab(TabSelection::marketOverview);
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

    std::printf("%d screenshots\n", written);
    return 0;
}
