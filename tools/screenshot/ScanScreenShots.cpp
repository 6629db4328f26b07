#include "ScanScreenShots.h"

#include "app/ContentView.h"
#include "app/DataManager.h"
#include "kit/GradientScanButton.h"
#include "kit/TechButton.h"
#include "screens/holdings/HeaderStatsView.h"
#include "screens/holdings/HoldingsResultList.h"
#include "screens/holdings/HoldingsView.h"
#include "screens/holdings/HoldingsWelcomeView.h"
#include "screens/holdings/TradingListHeaderView.h"
#include "screens/holdings/TradingListRowView.h"
#include "support/LocalExchange.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEnterEvent>

namespace {

constexpr int kTimeoutMs = 120000;
const std::string kExchangeInfo = "/fapi/v1/exchangeInfo";
const std::string kTicker = "/fapi/v1/ticker/24hr";

bool waitUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(kTimeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

LocalExchange::Fault failing()
{
    LocalExchange::Fault fault;
    fault.status = 500;
    return fault;
}

// Replies held back a little, so a scan can be caught halfway.
LocalExchange::Fault slow()
{
    LocalExchange::Fault fault;
    fault.delayMs = 40;
    return fault;
}

void hover(QWidget *widget, QPointF at)
{
    QEnterEvent enter(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &enter);
}

void press(GradientScanButton *button)
{
    button->click();
}

template <typename Screen>
Screen *freshScreen(ContentView &window, const char *tab)
{
    window.setSelectedTab(TabSelection::named("settings"));
    window.setSelectedTab(TabSelection::named(tab));
    return qobject_cast<Screen *>(window.currentScreen());
}

bool holdings(ContentView &window, LocalExchange &exchange, const ScanScreenShots::Shoot &shoot)
{
    FuturesDataModel &model = *window.dataManager().futuresDataModel();
    const auto scanEnded = [&] { return !model.isScanRunning(); };
    auto *view = freshScreen<HoldingsView>(window, "holdings");
    if (!view || !view->welcomeView())
        return false;

    exchange.setFault(kExchangeInfo, failing());
    press(view->welcomeView()->scanButton());
    if (!waitUntil(scanEnded) || !waitUntil([&] { return view->welcomeView() != nullptr; })
        || !shoot("holdings-welcome-failed"))
        return false;

    exchange.clearFaults();
    exchange.setFault(kTicker, slow());
    press(view->welcomeView()->scanButton());
    if (!waitUntil([&] { return model.scannedCount() * 3 >= model.totalCount() && model.totalCount() > 0; })
        || !shoot("holdings-radar"))
        return false;
    exchange.clearFaults();
    if (!waitUntil(scanEnded) || !shoot("holdings-results"))
        return false;

    model.toggleLongShortRatioSort();
    if (!waitUntil([&] { return view->resultList()->headerView()->shownSortOrder() == SortOrder::ascending; }))
        return false;
    const std::vector<TradingListRowView *> rows = view->resultList()->rowViews();
    if (rows.size() > 1)
        hover(rows[1], rows[1]->panelRect().center());
    if (!shoot("holdings-sorted-hovered"))
        return false;

    exchange.setFault(kTicker, slow());
    view->headerView()->scanButton()->click();
    if (!waitUntil([&] { return model.filteredSymbols().size() >= 2 || !model.isLoading(); })
        || !shoot("holdings-rescanning"))
        return false;
    exchange.clearFaults();
    if (!waitUntil(scanEnded))
        return false;

    exchange.setFault(kExchangeInfo, failing());
    view->headerView()->scanButton()->click();
    const bool failed = waitUntil(scanEnded) && waitUntil([&] { return view->isShowingEmptyState(); })
                        && shoot("holdings-empty-failed");
    exchange.clearFaults();
    return failed;
}

} // namespace

namespace ScanScreenShots {

bool render(ContentView &window, LocalExchange &exchange, const Shoot &shoot)
{
    return holdings(window, exchange, shoot);
}

} // namespace ScanScreenShots
