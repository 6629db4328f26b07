/*
 * Maps a tab to a freshly built screen widget; the caller owns the result. Holdings and
 * funding-rate get the models DataManager hands out, market overview and settings get their own
 * views, and the remaining tabs get a bare placeholder.
 */
#include "ScreenFactory.h"

#include "DataManager.h"
#include "PlaceholderScreen.h"
#include "screens/settings/SettingsView.h"
#include "screens/market_overview/MarketOverviewView.h"

namespace ScreenFactory {

QWidget *makeScreen(TabSelection tab, DataManager &dataManager)
{
    switch (tab.value()) {
    case TabSelection::holdings:
        return new PlaceholderScreen(tab, dataManager.futuresDataModel());
    case TabSelection::fundingRate:
        return new PlaceholderScreen(tab, dataManager.fundingRateDataModel());
    case TabSelection::marketOverview:
        return new MarketOverviewView;
    case TabSelection::buyingOpportunity:
    case TabSelection::factorAnalysis:
    case TabSelection::quantitativeAnalysis:
        return new PlaceholderScreen(tab);
    case TabSelection::settings:
        // Settings leaves the switch and uses the final return, so any value that no case names
        // also gets a settings screen.
        break;
    }
    return new SettingsView;
}

} // namespace ScreenFactory
