#pragma once

#include <span>
#include <string>
#include <vector>

namespace vantorel {

// The order in which an analysis visits a user's selection (factors or indicators): the
// known names in their panel order first, then any other names sorted, each once, so a run
// never depends on the order in which the selection was stored.
std::vector<std::string> selectionInOrder(std::span<const char *const> known, const std::vector<std::string> &selection);

} // namespace vantorel
