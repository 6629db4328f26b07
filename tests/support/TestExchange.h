#pragma once

#include "support/LocalExchange.h"

#include <memory>

class BinanceAPI;

// The test program's own local exchange, started on first use, and clients of it.
namespace vantorel::test {

// Options the exchange starts with; set from a TestSetup, before the exchange's first use.
void setTestExchangeOptions(LocalExchange::Options options);

// Stops the exchange and joins its threads; main() calls it once the HTTP session has closed
// every connection to it.
void stopTestExchange();

} // namespace vantorel::test

LocalExchange &testExchange();
// A client of testExchange(), for a model's options.
std::shared_ptr<BinanceAPI> testClient();
