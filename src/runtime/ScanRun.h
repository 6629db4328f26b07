#pragma once

#include "DecidingRequest.h"
#include "RateLimitGate.h"
#include "ScanOutcome.h"
#include "client/ApiError.h"
#include "client/UrlSession.h"

#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

class BinanceAPI;
struct FuturesSymbol;

namespace vantorel {

// One run of a scan, refresh or analysis: every request goes through the exchange's
// program-wide rate-limit gate and ends when the run is stopped (also while it waits at the
// gate). A request that gets no HTTP reply at all (refused, reset, timed out, no such host, a
// failed secure connection) is sent again at once, since every request is a read that can be
// repeated; when that sending gets none either, the run takes the exchange for gone, ends its
// other requests at once, sends no more and has the connection checked. The requests a
// result rests on are counted by kind (DecidingRequest), each once by how it finally ended,
// so that a run in which most of a kind got no usable reply is not taken for a result.
// Shared by the run's worker threads.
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
    // again once after the pause if the contract's budget allows. When `counted` names a kind,
    // the request is counted once it has ended for good: usable when it returns a reply that
    // holds something (a list with at least one entry), unusable with the error it throws or,
    // for an empty list, the no-data error; the empty list is still returned. Once the
    // exchange is gone, the request is not sent, or ends, and throws the error that told the
    // run so.
    template <typename Request>
    auto send(Request &&request, ContractBudget &budget, DecidingRequest counted = DecidingRequest::none)
        -> decltype(request())
    {
        auto reply = [&] {
            try {
                return sendUntilSettled(request, budget);
            } catch (const std::exception &error) {
                countUnusable(counted, error.what());
                throw;
            }
        }();
        if (holdsSomething(reply))
            countUsable(counted);
        else
            countUnusable(counted, ApiError::noData().what());
        return reply;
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

    // Counts one request of kind `counted` that ended for good, with a usable reply or without
    // one for the reason `failure`; for requests whose ending `send` cannot see (one made of
    // several attempts). Nothing is counted for `none` or once the run is stopped.
    void countUsable(DecidingRequest counted);
    void countUnusable(DecidingRequest counted, std::string_view failure);

    // True once a request went out kSendingsWithoutReply times without a reply: the run is over.
    bool exchangeGone() const { return m_gone.load(); }
    // The text of the sending that told the run the exchange is gone; none before.
    std::optional<std::string> exchangeLoss() const;

    // Why what the run found is no answer: the loss once the exchange is gone; else, for the
    // first kind (in declared order) whose requests that ended without a usable reply
    // outnumber those that ended with one, the last of its failures. None when the run reached
    // the exchange and at least half of every kind it counted got a usable reply.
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

    // The requests of one kind that ended for good, by how they ended.
    struct Tally
    {
        int usable = 0;
        int unusable = 0;
        std::string lastFailure;
    };

    // Sends until the request settles: a reply, or the failure that ends it.
    template <typename Request>
    auto sendUntilSettled(Request &request, ContractBudget &budget) -> decltype(request())
    {
        int unanswered = 0;
        for (;;) {
            throwIfGone();
            try {
                m_gate->waitUntilOpen(endToken());
                // Whatever thread sends it, the end of the run ends the transfer at once.
                const RequestStopScope transfers(endToken());
                return request();
            } catch (const std::exception &error) {
                if (!handleFailure(error, budget, unanswered)) {
                    throwIfGone();
                    throw;
                }
            }
        }
    }

    // A reply holds something unless it is a list without an entry.
    template <typename Reply>
    static bool holdsSomething(const Reply &reply)
    {
        if constexpr (requires { reply.empty(); })
            return !reply.empty();
        else
            return true;
    }

    void recordGone(const ApiError &loss);
    // Judges a failed sending; true when the request should go again (at once after no reply,
    // after the pause after a 429). `unanswered` counts the request's sendings in a row that
    // got no reply.
    bool handleFailure(const std::exception &error, ContractBudget &budget, int &unanswered);
    // Throws the loss once the exchange is gone, unless the run was stopped.
    void throwIfGone() const;

    BinanceAPI &m_api;
    std::stop_token m_stop;
    std::stop_source m_end;
    std::stop_callback<EndWithStop> m_endWithStop;
    std::chrono::milliseconds m_fallbackPause;
    std::shared_ptr<RateLimitGate> m_gate;
    mutable std::mutex m_mutex;
    std::array<Tally, kDecidingRequestKinds> m_tallies;
    std::optional<ApiError> m_loss;
    std::atomic<bool> m_gone{false};
};

} // namespace vantorel
