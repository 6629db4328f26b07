#pragma once

#include "WireRecords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Client of the exchange's public USDT-margined futures REST service. Holds only its
// address: every operation builds one URL, sends one GET through the shared UrlSession, checks the
// status where it does, writes its console lines and decodes the reply. Operations block
// and are safe to call from any number of worker threads at once; they throw ApiError.
class BinanceAPI
{
public:
    // A client of the exchange at environmentBaseURL(). When the variable holds an address
    // that breaks the rules, the client keeps that address: its requests fail with the
    // bad-URL error and nothing is sent (the exchange's own address never stands in).
    BinanceAPI();
    // A client of the exchange at `baseURL`: "https://" and a host, or "http://" and a
    // loopback host, an optional port, an optional trailing slash (dropped). Any other text
    // makes a client whose requests fail with the bad-URL error without sending anything.
    explicit BinanceAPI(std::string baseURL);
    virtual ~BinanceAPI() = default;

    // The address every request of this client goes to.
    const std::string &baseURL() const { return m_baseURL; }
    // False when the address given at construction breaks the rules above.
    bool hasValidBaseURL() const { return m_baseURLValid; }

    // VANTOREL_API_BASE_URL when set and not empty, else the exchange's own address; without
    // its trailing slash. Throws std::invalid_argument naming the variable and what is wrong
    // with its value when it breaks the rules above.
    static std::string environmentBaseURL();
    // What is wrong with `url` as an exchange address (never repeating the address, which may
    // hold a password), or none when it is usable.
    static std::optional<std::string> baseURLProblem(std::string_view url);

    // True exactly when the ping is answered with status 200; never throws, never logs.
    virtual bool checkConnection();
    // The ping, for a caller that must tell a refusal from other failures: returns when it is
    // answered with status 200, else throws the status error ("API错误: " and the status,
    // with the Retry-After of a 429 or 418), the transport error or the bad-URL error.
    // Never logs.
    virtual void ping();
    // The contracts whose status is "TRADING" and contract type "PERPETUAL", in reply order.
    virtual std::vector<FuturesSymbol> fetchAllSymbols();
    virtual TopTraderRatio fetchTopTraderRatio(const std::string &symbol);
    virtual TopTraderRatio fetchTopTraderAccountRatio(const std::string &symbol);
    virtual Symbol24hrStats fetch24hrStats(const std::string &symbol);
    virtual FundingRate fetchFundingRate(const std::string &symbol);
    virtual std::vector<TopTraderRatio> fetchPositionRatioHistory(const std::string &symbol,
                                                                  const std::string &period = "1h", int limit = 24);
    virtual std::vector<TopTraderRatio> fetchAccountRatioHistory(const std::string &symbol,
                                                                 const std::string &period = "1h", int limit = 24);
    virtual std::vector<FundingRateHistory> fetchFundingRateHistory(const std::string &symbol, int limit = 100);
    // The current day's (still open) candle, or none when the reply holds no candle.
    virtual std::optional<KlineData> fetchDailyKline(const std::string &symbol);
    virtual OpenInterestData fetchOpenInterest(const std::string &symbol);
    virtual std::vector<OpenInterestHistoryData> fetchOpenInterestHistory(const std::string &symbol,
                                                                          const std::string &period = "1h",
                                                                          int limit = 200);

    // Every contract's 24-hour ticker in one request, in reply order.
    std::vector<Symbol24hrStats> fetchAll24hrStats();

    // "/fapi/v1/klines?symbol=S&interval=I&limit=N" on baseURL(), the query values encoded.
    std::string klinesURL(const std::string &symbol, const std::string &interval, int limit) const;

    // GET a kline URL through the shared session and decode the candles, oldest first; the
    // bad-URL error without sending when this client's address is not valid. Nothing is
    // logged; a status other than 200 throws the status error ("API错误: " and the status,
    // with the Retry-After of a 429 or 418).
    std::vector<KlineData> fetchKlines(const std::string &url);

    BinanceAPI(const BinanceAPI &) = delete;
    BinanceAPI &operator=(const BinanceAPI &) = delete;

private:
    std::string m_baseURL;
    bool m_baseURLValid = false;
};
