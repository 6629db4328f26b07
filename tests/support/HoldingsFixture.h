#pragma once

#include "screens/holdings/FuturesDataModel.h"
#include "screens/holdings/HoldingsRecords.h"
#include "support/TestExchange.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// What the holdings tests share: a model of the test exchange that never rescans by itself
// and rows to store or show.
namespace HoldingsFixture {

inline const std::string kPositionRatio = "/futures/data/topLongShortPositionRatio";

inline std::shared_ptr<FuturesDataModel> makeModel(vantorel::WallClock clock = vantorel::systemNow)
{
    FuturesDataModel::Options options;
    options.client = testClient();
    options.refreshInterval = std::chrono::hours(1);
    options.clock = std::move(clock);
    return vantorel::makeModel<FuturesDataModel>(std::move(options));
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

} // namespace HoldingsFixture
