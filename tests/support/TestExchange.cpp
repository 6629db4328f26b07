#include "TestExchange.h"

#include "client/BinanceAPI.h"

#include <mutex>

namespace {

LocalExchange::Options &pendingOptions()
{
    static LocalExchange::Options options;
    return options;
}

} // namespace

namespace vantorel::test {

void setTestExchangeOptions(LocalExchange::Options options)
{
    pendingOptions() = std::move(options);
}

} // namespace vantorel::test

LocalExchange &testExchange()
{
    // Never destroyed: the client's shared connection cache keeps its connections open to
    // the end of the program.
    static LocalExchange *exchange = new LocalExchange(pendingOptions());
    return *exchange;
}

std::shared_ptr<BinanceAPI> testClient()
{
    return std::make_shared<BinanceAPI>(testExchange().baseURL());
}
