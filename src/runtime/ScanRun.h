#pragma once

#include "RateLimitGate.h"
#include "ScanOutcome.h"
#include "client/ApiError.h"
#include "client/UrlSession.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class BinanceAPI;
struct FuturesSymbol;

namespace vantorel {

// One run of a scan, refresh or analysis: every request goes through the exchange's
// program-wide rate-limit gate and ends when the run is stopped (also while it waits at the
// gate). A request that gets no HTTP reply at all (refused, reset, timed out, no such host, a
// failed secure connection) is sent again at once, since every request is a read that can be
// repeated; when that sending gets none either, the run takes the exchange for gone, ends its
// other requests at once, sends no more and has the connection checked. The requests that
// decide whether a contract matches are tallied by kind, so that a run in which not one of a
// kind got a usable reply is not taken for an empty result. Shared by the run's worker threads.
class ScanRun
{
public:
    ScanRun(BinanceAPI &api, std::stop_token stop, std::chrono::milliseconds fallbackPause = std::chrono::seconds(60));

    BinanceAPI &api() const { return m_api; }
    // Requested when the run is stopped: its owner is going away and it publishes nothing.
    std::stop_token stopToken() const { return m_stop; }
    bool stopRequested() const { return m_stop.stop_requested(); }
    // Requested when the run is stopped or has taken the exchange for gone: what ends its
    // requests, its waits and its queues of requests still to send.
    std::stop_token endToken() const { return m_end.get_token(); }

    // How often one request goes out without a reply before the exchange counts as gone. A
    // dropped connection is a hiccup the request rides out by going again; a refused port is
    // told within two quick refusals, a silent exchange within two request timeouts, and
    // nothing extra is sent while the exchange answers.
    static constexpr int kSendingsWithoutReply = 2;

    // One rate-limit retry per contract: the contract is tried once more after the pause.
    struct ContractBudget
    {
        bool retryLeft = true;
    };

    // Sends `request` once the gate is open, and once more at once when it got no reply. A
    // 429 or 418 closes the gate for every model (one console line) and the request goes
    // again once after the pause if the contract's budget allows. A request whose replies
    // decide whether contracts match names its kind in `decides` (its endpoint, say), for the
    // tally; one that only enriches a match, the contract list and the all-tickers request
    // leave it empty. Once the exchange is gone, the request is not sent, or ends, and throws
    // the error that told the run so.
    template <typename Request>
    auto send(Request &&request, ContractBudget &budget, std::string_view decides = {}) -> decltype(request())
    {
        int unanswered = 0;
        for (;;) {
            throwIfGone();
            try {
                m_gate->waitUntilOpen(endToken());
                // Whatever thread sends it, the end of the run ends the transfer at once.
                const RequestStopScope transfers(endToken());
                if constexpr (std::is_void_v<decltype(request())>) {
                    request();
                    recordUsable(decides);
                    return;
                } else {
                    auto result = request();
                    recordUsable(decides);
                    return result;
                }
            } catch (const std::exception &error) {
                if (!handleFailure(error, budget, decides, unanswered)) {
                    throwIfGone();
                    throw;
                }
            }
        }
    }

    // A request that only enriches a match: none when it fails, so the caller keeps its
    // placeholder; a stop of the run still ends the scan.
    template <typename Request>
    auto trySend(Request &&request, ContractBudget &budget) -> std::optional<decltype(request())>
    {
        try {
            return send(std::forward<Request>(request), budget);
        } catch (const std::exception &) {
            if (stopRequested())
                throw;
            return std::nullopt;
        }
    }

    // One request of an analysis, not tried again after a 429: the analysis fails with it
    // rather than keep its screen waiting out the pause (the gate still holds every other
    // request back). A dropped connection is still sent again at once.
    template <typename Request>
    auto sendOnce(Request &&request) -> decltype(request())
    {
        ContractBudget noRetry{false};
        return send(std::forward<Request>(request), noRetry);
    }

    // True once a request went out kSendingsWithoutReply times without a reply: the run is over.
    bool exchangeGone() const { return m_gone.load(); }
    // The text of the sending that told the run the exchange is gone; none before.
    std::optional<std::string> exchangeLoss() const;

    // Why what the run found is no answer: the loss once the exchange is gone; else the last
    // error of the first kind of deciding request that was sent and never got a usable reply
    // (every one an error status, an undecodable body, an empty list or no reply), since then
    // no contract could be tested. None when the run reached the exchange and every kind it
    // sent got at least one usable reply.
    std::optional<std::string> failure() const;

    // Sleeps for `duration`, less when the run is stopped; false when it was.
    bool pause(std::chrono::milliseconds duration) const;

    // Fetches the contract list a scan walks. Gives the outcome the scan ends
    // with when the list cannot be had; none when `contracts` holds it.
    std::optional<ScanOutcome> fetchScanContracts(std::vector<FuturesSymbol> &contracts);

    // The error's description with the decoder's detail, for a console line.
    static std::string describe(const std::exception &error);

private:
    // A stop of the run ends it too.
    struct EndWithStop
    {
        std::stop_source end;
        void operator()() noexcept { end.request_stop(); }
    };

    // One kind of deciding request, in the order the run first sent it.
    struct DecidingKind
    {
        std::string name;
        bool usable = false;
        std::string lastFailure;
    };

    DecidingKind &kindNamed(std::string_view decides);
    // A request of kind `decides` (none when empty) got a usable reply.
    void recordUsable(std::string_view decides);
    void recordFailure(std::string_view decides, const std::exception &error);
    void recordGone(const ApiError &loss);
    // Records a failed sending; true when the request should go again (at once after no reply,
    // after the pause after a 429). `unanswered` counts the request's sendings in a row that
    // got no reply.
    bool handleFailure(const std::exception &error, ContractBudget &budget, std::string_view decides,
                       int &unanswered);
    // Throws the loss once the exchange is gone, unless the run was stopped.
    void throwIfGone() const;

    BinanceAPI &m_api;
    std::stop_token m_stop;
    std::stop_source m_end;
    std::stop_callback<EndWithStop> m_endWithStop;
    std::chrono::milliseconds m_fallbackPause;
    std::shared_ptr<RateLimitGate> m_gate;
    mutable std::mutex m_mutex;
    std::vector<DecidingKind> m_deciding;
    std::optional<ApiError> m_loss;
    std::atomic<bool> m_gone{false};
};

} // namespace vantorel
