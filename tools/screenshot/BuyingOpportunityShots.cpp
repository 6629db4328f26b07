#include "BuyingOpportunityShots.h"

#include "ScreenSteps.h"
#include "app/ContentView.h"
#include "kit/GradientScanButton.h"
#include "screens/buying_opportunity/BuyingOpportunityHeaderView.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineDataModel.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineView.h"
#include "screens/buying_opportunity/BuyingOpportunityWelcomeView.h"
#include "screens/buying_opportunity/OpportunitiesListView.h"
#include "support/LocalExchange.h"

#include <QScrollBar>

#include <algorithm>

namespace {

using Area = BuyingOpportunityInlineView::Area;
using ScreenSteps::waitUntil;

// A freshly built screen, with a new model.
BuyingOpportunityInlineView *freshScreen(ContentView &window)
{
    window.setSelectedTab(TabSelection::named("settings"));
    window.setSelectedTab(TabSelection::named("buyingOpportunity"));
    return qobject_cast<BuyingOpportunityInlineView *>(window.currentScreen());
}

// The press of `button` that starts a scan, leading to the picture of `state`.
bool scanFrom(QAbstractButton *button, BuyingOpportunityInlineView &screen, const QString &state)
{
    return ScreenSteps::pressToStart(*button, [&screen] { return screen.dataModel()->isScanRunning(); },
                                     QStringLiteral("buying-opportunity-") + state);
}

// Runs one scan from the header button until the screen shows `area`, for the picture of
// `state`.
bool scanUntil(BuyingOpportunityInlineView &screen, Area area, const QString &state)
{
    return scanFrom(screen.headerView()->scanButton(), screen, state)
           && waitUntil([&] { return !screen.dataModel()->isScanRunning() && screen.area() == area; });
}

// The contracts in the order the scan reaches them.
std::vector<std::string> scanOrder(const LocalExchange &exchange)
{
    std::vector<std::string> order;
    for (const SyntheticContract &contract : exchange.market().contracts()) {
        if (contract.isTradingPerpetual() && contract.symbol.find("USDC") == std::string::npos)
            order.push_back(contract.symbol);
    }
    return order;
}

// The contract the scan reaches right after its first match.
std::string contractAfterFirstMatch(const LocalExchange &exchange)
{
    const std::vector<std::string> order = scanOrder(exchange);
    const std::vector<std::string> matches = exchange.expectedBuyingOpportunitySymbols();
    const auto first = std::find_first_of(order.begin(), order.end(), matches.begin(), matches.end());
    return first == order.end() || first + 1 == order.end() ? std::string() : *(first + 1);
}

// The match nearest the top of the result list among those the scan reaches after
// `contract`; none when there is no such match.
std::string matchScannedAfter(const LocalExchange &exchange, const std::string &contract)
{
    const std::vector<std::string> order = scanOrder(exchange);
    auto after = std::find(order.begin(), order.end(), contract);
    if (after != order.end())
        ++after;
    for (const std::string &match : exchange.expectedBuyingOpportunitySymbols()) {
        if (std::find(after, order.end(), match) != order.end())
            return match;
    }
    return {};
}

} // namespace

namespace BuyingOpportunityShots {

bool render(ContentView &window, LocalExchange &exchange, const std::function<bool(const QString &state)> &shoot)
{
    BuyingOpportunityInlineView *screen = freshScreen(window);
    if (!screen || screen->area() != Area::welcome || !shoot(QStringLiteral("welcome")))
        return false;

    LocalExchange::Fault broken;
    broken.status = 503;
    broken.body = LocalExchange::Fault::Body::ExchangeError;
    exchange.setFault("/fapi/v1/exchangeInfo", broken);
    if (!scanUntil(*screen, Area::welcome, QStringLiteral("first-scan-failed"))
        || !shoot(QStringLiteral("first-scan-failed")))
        return false;
    exchange.clearFaults();

    // The scan is held at the contract after its first match until the picture is taken.
    const std::string next = contractAfterFirstMatch(exchange);
    if (next.empty())
        return false;
    LocalExchange::Fault held;
    held.silent = true;
    held.symbol = next;
    exchange.setFault("/fapi/v1/ticker/24hr", held);
    screen = freshScreen(window);
    const QString symbol = QString::fromStdString(next);
    if (!scanFrom(screen->welcomeView()->scanButton(), *screen, QStringLiteral("scanning"))
        || !waitUntil([&] { return screen->dataModel()->currentScannedSymbol() == symbol; })
        || !shoot(QStringLiteral("scanning")))
        return false;
    exchange.clearFaults();
    // One match's funding rate cannot be fetched: its card shows the rate as unknown.
    LocalExchange::Fault noFunding;
    noFunding.status = 500;
    noFunding.symbol = matchScannedAfter(exchange, next);
    if (!noFunding.symbol.empty())
        exchange.setFault("/fapi/v1/premiumIndex", noFunding);
    if (!waitUntil([&] { return !screen->dataModel()->isScanRunning() && screen->area() == Area::results; })
        || !shoot(QStringLiteral("results")))
        return false;
    exchange.clearFaults();
    QScrollBar *scroll = screen->opportunitiesListView()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    if (!shoot(QStringLiteral("results-bottom")))
        return false;

    exchange.setFault("/fapi/v1/exchangeInfo", broken);
    if (!scanUntil(*screen, Area::failure, QStringLiteral("failed")) || !shoot(QStringLiteral("failed")))
        return false;
    exchange.clearFaults();

    // No candles for the would-be matches alone: the others answer, so the scan completes.
    for (const std::string &symbol : exchange.expectedBuyingOpportunitySymbols()) {
        LocalExchange::Fault noCandles;
        noCandles.body = LocalExchange::Fault::Body::EmptyArray;
        noCandles.symbol = symbol;
        exchange.setFault("/fapi/v1/klines", noCandles);
    }
    const bool empty = scanUntil(*screen, Area::noResult, QStringLiteral("no-result")) && shoot(QStringLiteral("no-result"));
    exchange.clearFaults();
    return empty;
}

} // namespace BuyingOpportunityShots
