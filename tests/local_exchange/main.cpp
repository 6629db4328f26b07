#include "LocalExchangeTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
LocalExchange *g_exchange = nullptr;
}

LocalExchange &sharedExchange()
{
    return *g_exchange;
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    LocalExchange exchange;
    g_exchange = &exchange;
    // Must happen before the client first reads its base URL.
    setenv("VANTOREL_API_BASE_URL", exchange.baseURL().c_str(), 1);
    const int result = RUN_ALL_TESTS();
    g_exchange = nullptr;
    return result;
}
