/*
 * Drives the holdings and funding-rate tabs through their scan states one after the other, taking
 * a picture at each. The shared `shootTab` sets path faults on the local exchange before pressing
 * a scan button, and clears them once the state it wanted is shown. It waits on the model's flags
 * and counts between steps. The tab's own pieces come in through callbacks: how to count matches,
 * how to spot the empty state, and an extra step on the results. Each step needs the one before to
 * have succeeded, so the first failure ends the run.
 */
#include "ScanScreenShots.h"

#include "ScreenSteps.h"
#include "app/ContentView.h"
#include "app/DataManager.h"
#include "kit/GradientScanButton.h"
#include "kit/TechButton.h"
#include "screens/funding_rate/FundingRateHeaderView.h"
#include "screens/funding_rate/FundingRateView.h"
#include "screens/funding_rate/FundingRateWelcomeView.h"
#include "screens/holdings/HeaderStatsView.h"
#include "screens/holdings/HoldingsResultList.h"
#include "screens/holdings/HoldingsView.h"
#include "screens/holdings/HoldingsWelcomeView.h"
#include "screens/holdings/TradingListHeaderView.h"
#include "screens/holdings/TradingListRowView.h"
#include "support/LocalExchange.h"

#include <QCoreApplication>
#include <QEnterEvent>

namespace {

using ScreenSteps::waitUntil;

// The two exchange paths whose faults set the states: a failing exchange-info ends a scan in
// failure, and a slowed ticker leaves it running long enough to be caught.
const std::string kExchangeInfo = "/fapi/v1/exchangeInfo";
const std::string kTicker = "/fapi/v1/ticker/24hr";

// Only the status is set; the fault's other fields keep their defaults.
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

// Gives the widget local, window and screen positions of the same point, so it draws its hover
// look without a real pointer.
void hover(QWidget *widget, QPointF at)
{
    QEnterEvent enter(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &enter);
}

template <typename Screen>
Screen *freshScreen(ContentView &window, const char *tab)
{
    // Passing through the settings tab first means the selection really changes. `qobject_cast`
    // yields null when the shown screen is not a `Screen`.
    window.setSelectedTab(TabSelection::named("settings"));
    window.setSelectedTab(TabSelection::named(tab));
    return qobject_cast<Screen *>(window.currentScreen());
}

// The states every scan tab goes through, in this order: the welcome card after a failed
// first scan (its button under the pointer), the radar a third through the first scan, the
// result, `more` on the shown result, a rescan with two matches back, the empty state after a
// failed rescan. `found` counts the model's matches; `showsEmptyState` tells the screen's.
template <typename View, typename Model>
bool shootTab(ContentView &window, LocalExchange &exchange, const ScanScreenShots::Shoot &shoot, Model &model,
              const char *tab, const std::string &prefix, const std::function<std::size_t()> &found,
              const std::function<bool(View &)> &showsEmptyState, const std::function<bool(View &)> &more)
{
    const auto scanRunning = [&] { return model.isScanRunning(); };
    const auto scanEnded = [&] { return !model.isScanRunning(); };
    // Builds picture names such as "holdings-radar" from prefix "holdings" and state "radar".
    const auto page = [&](const char *state) { return prefix + "-" + state; };
    const auto shot = [&](const char *state) { return shoot(page(state).c_str()); };
    // The press of `button` that leads to the picture of `state`.
    const auto scanFrom = [&](QAbstractButton *button, const char *state) {
        return ScreenSteps::pressToStart(*button, scanRunning, QString::fromStdString(page(state)));
    };
    auto *view = freshScreen<View>(window, tab);
    if (!view || !view->welcomeView())
        return false;

    // With exchange-info failing, the first scan ends without results, so the tab keeps its
    // welcome card.
    exchange.setFault(kExchangeInfo, failing());
    if (!scanFrom(view->welcomeView()->scanButton(), "welcome-failed") || !waitUntil(scanEnded)
        || !waitUntil([&] { return view->welcomeView() != nullptr; }))
        return false;
    GradientScanButton *welcomeButton = view->welcomeView()->scanButton();
    hover(welcomeButton, welcomeButton->buttonRect().center());
    if (!shot("welcome-failed"))
        return false;

    exchange.clearFaults();
    exchange.setFault(kTicker, slow());
    // The radar is taken once a third is scanned: with 90 symbols, at 30 or more. The
    // `totalCount() > 0` test stops 0 * 3 >= 0 passing before the total is known.
    if (!scanFrom(view->welcomeView()->scanButton(), "radar")
        || !waitUntil([&] { return model.scannedCount() * 3 >= model.totalCount() && model.totalCount() > 0; })
        || !shot("radar"))
        return false;
    // With the delay gone, the remaining replies come back at once and the scan can end.
    exchange.clearFaults();
    if (!waitUntil(scanEnded) || !shot("results") || !more(*view))
        return false;

    exchange.setFault(kTicker, slow());
    if (!scanFrom(view->headerView()->scanButton(), "rescanning")
        || !waitUntil([&] { return found() >= 2 || !model.isLoading(); }) || !shot("rescanning"))
        return false;
    exchange.clearFaults();
    if (!waitUntil(scanEnded))
        return false;

    exchange.setFault(kExchangeInfo, failing());
    const bool failed = scanFrom(view->headerView()->scanButton(), "empty-failed") && waitUntil(scanEnded)
                        && waitUntil([&] { return showsEmptyState(*view); }) && shot("empty-failed");
    // Faults are cleared whether or not the failed rescan was captured, so no later step inherits
    // them.
    exchange.clearFaults();
    return failed;
}

bool holdings(ContentView &window, LocalExchange &exchange, const ScanScreenShots::Shoot &shoot)
{
    FuturesDataModel &model = *window.dataManager().futuresDataModel();
    // The list sorted by the ratio, a row under the pointer.
    const auto sortedAndHovered = [&](HoldingsView &view) {
        // One toggle is expected to give ascending order; the wait is for the header to show it,
        // not just for the model to change.
        model.toggleLongShortRatioSort();
        if (!waitUntil([&] { return view.resultList()->headerView()->shownSortOrder() == SortOrder::ascending; }))
            return false;
        const std::vector<TradingListRowView *> rows = view.resultList()->rowViews();
        // The second row is hovered only when there is more than one row; otherwise the picture is
        // taken without a hovered row.
        if (rows.size() > 1)
            hover(rows[1], rows[1]->panelRect().center());
        return shoot("holdings-sorted-hovered");
    };
    return shootTab<HoldingsView>(
        window, exchange, shoot, model, "holdings", "holdings", [&] { return model.filteredSymbols().size(); },
        [](HoldingsView &view) { return view.isShowingEmptyState(); }, sortedAndHovered);
}

bool fundingRate(ContentView &window, LocalExchange &exchange, const ScanScreenShots::Shoot &shoot)
{
    FundingRateDataModel &model = *window.dataManager().fundingRateDataModel();
    return shootTab<FundingRateView>(
        window, exchange, shoot, model, "fundingRate", "funding-rate",
        [&] { return model.abnormalFundingRates().size(); },
        [](FundingRateView &view) { return view.results() == FundingRateView::Results::empty; },
        [](FundingRateView &) { return true; });
}

} // namespace

namespace ScanScreenShots {

bool render(ContentView &window, LocalExchange &exchange, const Shoot &shoot)
{
    // The funding-rate tab is only shot when every holdings state was reached.
    return holdings(window, exchange, shoot) && fundingRate(window, exchange, shoot);
}

} // namespace ScanScreenShots
