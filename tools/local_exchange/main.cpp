// vantorel-local-exchange: serves the synthetic futures exchange on 127.0.0.1 until it is
// stopped, so the app can run offline against it (VANTOREL_API_BASE_URL).
#include "support/LocalExchange.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char *const kUsage = R"(usage: vantorel-local-exchange [options]

Serves a deterministic synthetic Binance USDT-M futures market on 127.0.0.1 and prints the
base URL it serves on the first line of standard output. Runs until SIGINT or SIGTERM.

  --port N               listen port (default 0: any free port)
  --seed N               market seed (default 42)
  --contracts N          listed contracts (default 300)
  --now-ms MS|now|fixed  the market's frozen clock in epoch milliseconds; "now" (default)
                         takes the current time, "fixed" the tests' clock
  --latency-ms N         delay of every reply (default 0)
  --jitter-ms N          plus a random 0..N ms (default 0)
  --rate-limits          refuse with 429 / 418 once the request budget is spent
  --weight-per-minute N  request weight budget per minute (default 2400)
  --fault PATH=FAULT     inject a fault; PATH may be "*"; FAULT is a comma list of
                         status=N, retry-after=S, body=normal|error|malformed|truncated|
                         empty|non-utf8|empty-array, delay=MS, drop, silent, symbol=S, times=N,
                         after=N (the first N matching requests are answered normally):
                         "*=drop,after=40" stops answering after 40 requests
  --log-requests         print each request to standard error
  --help                 this text
)";

// Accepts text only when stoll consumes all of it, so "12x" gives false. Non-numeric or
// out-of-range text makes stoll throw, and that also gives false.
bool readNumber(const std::string &text, long long &out)
{
    try {
        size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    LocalExchange::Options options;
    // The default clock is the current time. It is taken once at start, and --now-ms can replace
    // it.
    options.nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // Faults are kept until the exchange exists, because they can only be set on a running
    // LocalExchange.
    std::vector<std::pair<std::string, LocalExchange::Fault>> faults;
    bool logRequests = false;

    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Advances i past the consumed value, so the value is never read again as an option. A
        // missing value ends the program with status 2.
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                std::cerr << "vantorel-local-exchange: " << arg << " needs a value\n";
                std::exit(2);
            }
            return args[++i];
        };
        // Both bounds are inclusive; for example --port 65535 is accepted and 65536 is refused
        // with status 2.
        const auto number = [&](long long min, long long max) {
            long long n = 0;
            const std::string text = value();
            if (!readNumber(text, n) || n < min || n > max) {
                std::cerr << "vantorel-local-exchange: bad value for " << arg << ": " << text << "\n";
                std::exit(2);
            }
            return n;
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--port") {
            options.port = static_cast<int>(number(0, 65535));
        } else if (arg == "--seed") {
            // The upper bound is INT64_MAX because readNumber goes through stoll, which cannot
            // yield more.
            options.seed = static_cast<uint64_t>(number(0, INT64_MAX));
        } else if (arg == "--contracts") {
            options.contracts = static_cast<int>(number(0, 5000));
        } else if (arg == "--latency-ms") {
            options.latencyMs = static_cast<int>(number(0, 600000));
        } else if (arg == "--jitter-ms") {
            options.jitterMs = static_cast<int>(number(0, 600000));
        } else if (arg == "--weight-per-minute") {
            // The budget starts at 1; zero is refused here.
            options.weightPerMinute = static_cast<int>(number(1, 1000000));
        } else if (arg == "--rate-limits") {
            options.rateLimits = true;
        } else if (arg == "--log-requests") {
            logRequests = true;
        } else if (arg == "--now-ms") {
            const std::string text = value();
            long long n = 0;
            // "fixed" takes the tests' clock and "now" keeps the time taken at start. Any other
            // text must be a number no smaller than SyntheticMarket::kDay * 365, or the program
            // exits with 2.
            if (text == "fixed")
                options.nowMs = SyntheticMarket::kDefaultNowMs;
            else if (text != "now" && (!readNumber(text, n) || n < SyntheticMarket::kDay * 365)) {
                std::cerr << "vantorel-local-exchange: bad value for --now-ms: " << text << "\n";
                return 2;
            } else if (text != "now")
                options.nowMs = n;
        } else if (arg == "--fault") {
            const std::string text = value();
            const size_t equals = text.find('=');
            // The split is at the first '=', so the path cannot hold '=' while the fault text may.
            // Text without '=', an empty path (equals == 0) or fault text that parseFault rejects
            // is refused.
            const auto fault = equals == std::string::npos ? std::nullopt : LocalExchange::parseFault(text.substr(equals + 1));
            if (!fault || equals == 0) {
                std::cerr << "vantorel-local-exchange: bad fault (PATH=FAULT): " << text << "\n";
                return 2;
            }
            faults.emplace_back(text.substr(0, equals), *fault);
        } else {
            std::cerr << "vantorel-local-exchange: unknown option " << arg << "\n" << kUsage;
            return 2;
        }
    }

    // Block the stop signals before any thread starts, so only sigtimedwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // Threads started after this call inherit the mask, so the signals stay pending for
    // sigtimedwait instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // A failure while building the exchange throws and ends the program with status 1 below.
        LocalExchange exchange(options);
        for (const auto &[path, fault] : faults)
            exchange.setFault(path, fault);
        // endl flushes, so a parent process reading standard output gets the URL as soon as the
        // exchange serves.
        std::cout << exchange.baseURL() << std::endl;
        std::cerr << "vantorel-local-exchange: " << exchange.market().contracts().size() << " contracts, seed "
                  << options.seed << ", serving " << exchange.baseURL() << std::endl;
        size_t logged = 0;
        const timespec poll{0, 200'000'000};
        // sigtimedwait returns the signal number when a stop signal arrives, which ends the loop.
        // After each 200 ms timeout it returns -1, and the loop logs any new requests.
        while (sigtimedwait(&stopSignals, nullptr, &poll) < 0) {
            if (!logRequests)
                continue;
            const auto requests = exchange.requests();
            // logged counts the requests already printed across polls, so each request is written
            // once as the list grows.
            for (; logged < requests.size(); ++logged)
                std::cerr << requests[logged].atMs << " ms GET " << requests[logged].target << "\n";
        }
    } catch (const std::exception &e) {
        std::cerr << "vantorel-local-exchange: " << e.what() << "\n";
        return 1;
    }
    // The exchange goes out of scope at the end of the try block, before this return.
    return 0;
}
