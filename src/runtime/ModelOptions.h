#pragma once

#include <memory>

class BinanceAPI;

namespace vantorel {

// `client`, which a model must be given: it reaches the exchange only through the client of
// its options. Throws std::invalid_argument naming `model` when there is none (a fault of
// the code that makes the model). Any thread.
std::shared_ptr<BinanceAPI> requiredClient(std::shared_ptr<BinanceAPI> client, const char *model);

} // namespace vantorel
