#pragma once

#include "SyntheticMarket.h"
#include "SyntheticMarketExpectations.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Settings of a LocalExchange (outside the class so it can default a constructor argument).
struct LocalExchangeOptions
{
    uint64_t seed = 42;
    int contracts = 300;  // listed contracts, planted ones included (at least about 70 are always made)
    int latencyMs = 0;    // added to every reply, counted from the request's arrival
    int jitterMs = 0;     // plus a seeded random 0..jitterMs
    int64_t nowMs = SyntheticMarket::kDefaultNowMs; // the market's frozen clock
    bool rateLimits = false; // refuse with 429 / 418 once a budget is spent (weights are always reported)
    int port = 0;            // 0: an ephemeral port
    int weightPerMinute = 2400;
    int dataRequestsPerFiveMinutes = 1000;
    int requestsToleratedWhileLimited = 3;
    int banSeconds = 120;
};

// A synthetic Binance USDT-margined futures exchange on 127.0.0.1: serves every public
// market-data path the program uses from a deterministic SyntheticMarket, with per-path
// fault injection, the exchange's request weights and rate limits, and a record of every
// request. Serves from its own threads from construction to destruction; every method is
// thread-safe.
class LocalExchange
{
public:
    using Options = LocalExchangeOptions;
    using Planted = PlantedSymbols;

    struct Fault
    {
        int status = 0; // 0 = the normal status
        std::optional<int> retryAfterSeconds;
        // Normal: the path's own reply (an exchange error body when `status` is an error);
        // ExchangeError: {"code":..,"msg":..} for the status (with 200 when none is set);
        // Malformed / Truncated / NonUtf8: the normal body broken; Empty: no body at all;
        // EmptyArray: "[]".
        enum class Body { Normal, ExchangeError, Malformed, Truncated, Empty, NonUtf8, EmptyArray } body = Body::Normal;
        int delayMs = 0;     // on top of the latency
        bool drop = false;   // send the headers and half the body, then close the connection
        bool silent = false; // never answer (until the fault is cleared or the exchange stops)
        std::string symbol;  // empty = any request of the path, else only those with symbol=...
        int times = -1;      // -1 = until cleared, else the next N matching requests (0 removes the fault)
        // The first N matching requests are answered as if there were no fault; with path "*"
        // and drop or silent, an exchange that stops answering partway through a scan.
        int after = 0;
    };

    struct RecordedRequest
    {
        std::string path;
        std::string query;  // the raw query string, without "?"
        std::string target; // path and query as received
        int64_t atMs = 0;   // arrival, milliseconds since the exchange started
        int status = 0;     // the status sent (0 when nothing was sent)
        std::string symbol; // the decoded symbol parameter, empty when none
    };

    explicit LocalExchange(Options options = {});
    ~LocalExchange();
    LocalExchange(const LocalExchange &) = delete;
    LocalExchange &operator=(const LocalExchange &) = delete;

    std::string baseURL() const; // "http://127.0.0.1:PORT"
    int port() const;

    // Faults are keyed by path and symbol: a new fault replaces the one with the same key and
    // leaves the others. A symbol-specific fault wins over the path's general one; the path
    // "*" matches every path.
    void setFault(const std::string &path, Fault fault);
    void clearFaults();
    // Reads "status=429,retry-after=5,body=malformed,delay=200,drop,silent,symbol=BTCUSDT,times=2,after=40"
    // (any subset, in any order); the program's --fault PATH=FAULT uses it.
    static std::optional<Fault> parseFault(const std::string &text);

    std::vector<RecordedRequest> requests() const;
    // Requests of one path (and symbol, when given) so far.
    int requestCount(const std::string &path, const std::string &symbol = {}) const;
    void clearRequests();
    // Distinct client connections that carried a request since the last clearRequests().
    int connectionCount() const;

    // Moves the rate limiter's clock forward, so tests can leave a 429 or 418 window
    // without waiting.
    void advanceRateLimitClock(int64_t milliseconds);

    const SyntheticMarket &market() const;

    // Expected results, from the market data by a direct path (see SyntheticMarketExpectations),
    // without faults; worked out once. expectations() gives the full rows.
    std::vector<std::string> expectedHoldingsSymbols() const;          // in exchange order
    std::vector<std::string> expectedFundingRateSymbols() const;       // most negative first
    std::vector<std::string> expectedBuyingOpportunitySymbols() const; // scan order (ascending StochRSI)
    using ExpectedOverview = ::ExpectedOverview;
    ExpectedOverview expectedMarketOverview() const;
    SyntheticMarketExpectations expectations() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
