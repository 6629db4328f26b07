/*
 * Refuses a missing client: throws std::invalid_argument naming the model, else hands the client
 * back.
 */
#include "ModelOptions.h"

#include <stdexcept>
#include <string>

namespace vantorel {

std::shared_ptr<BinanceAPI> requiredClient(std::shared_ptr<BinanceAPI> client, const char *model)
{
    if (!client)
        throw std::invalid_argument(std::string(model) + " was made without a client");
    return client;
}

} // namespace vantorel
