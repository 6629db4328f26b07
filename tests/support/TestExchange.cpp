/*
 * Keeps one process-wide LocalExchange, built lazily under a mutex from the options last set and
 * deleted by stopTestExchange. After a stop, the next testExchange() call builds a new exchange.
 * testClient gives each caller a new BinanceAPI on that exchange's base URL.
 */
#include "TestExchange.h"

#include "client/BinanceAPI.h"

#include <mutex>

namespace {

LocalExchange::Options &pendingOptions()
{
    static LocalExchange::Options options;
    return options;
}

std::mutex g_exchangeMutex;
LocalExchange *g_exchange = nullptr; // from the first use until stopTestExchange()

} // namespace

namespace vantorel::test {

void setTestExchangeOptions(LocalExchange::Options options)
{
    pendingOptions() = std::move(options);
}

void stopTestExchange()
{
    const std::lock_guard lock(g_exchangeMutex);
    delete g_exchange;
    g_exchange = nullptr;
}

} // namespace vantorel::test

LocalExchange &testExchange()
{
    const std::lock_guard lock(g_exchangeMutex);
    if (!g_exchange)
        g_exchange = new LocalExchange(pendingOptions());
    return *g_exchange;
}

std::shared_ptr<BinanceAPI> testClient()
{
    return std::make_shared<BinanceAPI>(testExchange().baseURL());
}
