/*
 * Helpers shared by the holdings view tests. makeModel builds the model the screens show, and
 * waitForScanEnd blocks on its scanEnded signal. The fault helpers build the LocalExchange::Fault
 * values that the tests set on the exchange paths named here.
 */
#pragma once

#include "screens/holdings/FuturesDataModel.h"
#include "screens/holdings/HoldingsRecords.h"
#include "support/TestExchange.h"

#include <QSignalSpy>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// What the holdings view tests share: a model of the test exchange that never rescans by
// itself, the rows the exchange should give, and a way to wait for a scan.
namespace HoldingsViewFixture {

inline constexpr int kScanTimeoutMs = 120'000;
inline const std::string kExchangeInfo = "/fapi/v1/exchangeInfo";
inline const std::string kTicker = "/fapi/v1/ticker/24hr";
inline const std::string kPositionRatio = "/futures/data/topLongShortPositionRatio";

// The one-hour refresh interval keeps a timed rescan out of any test's span. Passing a fixed clock
// lets a test age a stored snapshot exactly.
inline std::shared_ptr<FuturesDataModel> makeModel(vantorel::WallClock clock = vantorel::systemNow)
{
    FuturesDataModel::Options options;
    options.client = testClient();
    options.refreshInterval = std::chrono::hours(1);
    options.clock = std::move(clock);
    return vantorel::makeModel<FuturesDataModel>(std::move(options));
}

// Returns true at once when no scan runs; otherwise it waits up to kScanTimeoutMs for scanEnded
// and returns false on timeout.
inline bool waitForScanEnd(FuturesDataModel &model)
{
    if (!model.isScanRunning())
        return true;
    QSignalSpy ended(&model, &FuturesDataModel::scanEnded);
    return ended.wait(kScanTimeoutMs);
}

inline std::vector<std::string> symbolsOf(const std::vector<SymbolData> &rows)
{
    std::vector<std::string> symbols;
    for (const SymbolData &row : rows)
        symbols.push_back(row.symbol);
    return symbols;
}

inline SymbolData row(const std::string &symbol, const std::string &ratio)
{
    return {symbol, ratio, "0.45", "0.55", "1.0", "0.0001", "0.9", "0.47", "0.53"};
}

inline LocalExchange::Fault fault(int status, int delayMs = 0)
{
    LocalExchange::Fault fault;
    fault.status = status;
    fault.delayMs = delayMs;
    return fault;
}

// A silent fault. The tests set it to hold a path's answer back and call clearFaults to let the
// scan go on.
inline LocalExchange::Fault held()
{
    LocalExchange::Fault fault;
    fault.silent = true;
    return fault;
}

} // namespace HoldingsViewFixture
