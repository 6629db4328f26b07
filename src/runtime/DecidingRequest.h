#pragma once

namespace vantorel {

// The requests a run's result rests on, one kind per endpoint as the runs use it. A run counts
// each request of a kind once, by how it finally ended, and fails when most of one kind ended
// without a usable reply (ScanRun). Declared in the order a failed run looks for the kind it
// names: the tickers before what is asked of a contract once its ticker has passed.
enum class DecidingRequest
{
    // Not counted: the contract list and the requests that only enrich a match.
    none,
    // The overview's one request for every contract's ticker.
    allTickers,
    // One contract's 24-hour ticker: every scan's turnover test.
    tickers,
    // The holdings scan's top-trader position ratio.
    positionRatios,
    // One contract's premium index: the funding-rate scan's test and the overview's funding rates.
    premiumIndexes,
    // The buying-opportunity scan's four-hour candles.
    fourHourKlines,
    // The overview's current daily candles.
    dailyKlines,
};

inline constexpr int kDecidingRequestKinds = int(DecidingRequest::dailyKlines) + 1;

} // namespace vantorel
