#pragma once

#include "SyntheticMarket.h"

#include <map>
#include <string>

// A reply of the synthetic exchange before faults: status and body as the real service
// would send them.
struct ExchangeReply
{
    int status = 200;
    std::string body;
};

// Renders the exchange's JSON replies from the synthetic market: routing by path, the
// exchange's parameter checks and error bodies. Stateless apart from a few replies that
// never change (exchange information, all tickers), made once; safe from any thread.
class LocalExchangeReplies
{
public:
    using Query = std::map<std::string, std::string>;

    explicit LocalExchangeReplies(const SyntheticMarket &market);

    ExchangeReply answer(const std::string &path, const Query &query) const;

    // The exchange's error body, e.g. {"code":-1121,"msg":"Invalid symbol."}.
    static std::string errorBody(int code, const std::string &message);
    // The error body the exchange sends with a status (429, 418, 500, 503 ...).
    static std::string errorBodyForStatus(int status);

private:
    const SyntheticMarket &m_market;
    std::string m_exchangeInfo;
    std::string m_allTickers;
    std::string m_allPremiumIndexes;
};
