#pragma once

#include "SnapshotTime.h"

#include <chrono>
#include <memory>

class BinanceAPI;

namespace vantorel {

// What every model that asks the exchange is told when it is made; the defaults are the
// application's. A model's Options is this or adds its own fields to it.
struct ModelOptions
{
    // The exchange the model asks; required (see requiredClient).
    std::shared_ptr<BinanceAPI> client;
    // The pause after a 429 or 418 reply that carries no Retry-After.
    std::chrono::milliseconds rateLimitPause = std::chrono::seconds(60);
    WallClock clock = systemNow;
};

// The options of a model that also refreshes on a timer.
struct RefreshingModelOptions : ModelOptions
{
    std::chrono::milliseconds refreshInterval = std::chrono::seconds(600);
};

// `client`, which a model must be given: it reaches the exchange only through the client of
// its options. Throws std::invalid_argument naming `model` when there is none (a fault of
// the code that makes the model). Any thread.
std::shared_ptr<BinanceAPI> requiredClient(std::shared_ptr<BinanceAPI> client, const char *model);

} // namespace vantorel
