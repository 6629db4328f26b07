/*
 * Entry point that hands factories for the two market-overview model test classes to
 * runExchangeTests and returns its result as the exit code.
 */
#include "MarketOverviewCacheManagerTest.h"
#include "MarketOverviewDataModelTest.h"
#include "screens/ExchangeTestMain.h"

int main(int argc, char **argv)
{
    return runExchangeTests(argc, argv, {},
                            {[] { return std::make_unique<MarketOverviewCacheManagerTest>(); },
                             [] { return std::make_unique<MarketOverviewDataModelTest>(); }});
}
