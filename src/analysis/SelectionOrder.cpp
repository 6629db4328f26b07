/*
 * Orders a selection: names found in known keep known's order, and the remaining names follow,
 * sorted and deduplicated.
 */
#include "SelectionOrder.h"

#include <algorithm>

namespace vantorel {

std::vector<std::string> selectionInOrder(std::span<const char *const> known, const std::vector<std::string> &selection)
{
    std::vector<std::string> ordered;
    for (const char *name : known) {
        if (std::find(selection.begin(), selection.end(), name) != selection.end())
            ordered.emplace_back(name);
    }
    std::vector<std::string> others;
    for (const std::string &name : selection) {
        // Names already placed from known are skipped here.
        if (std::find(ordered.begin(), ordered.end(), name) == ordered.end())
            others.push_back(name);
    }
    std::sort(others.begin(), others.end());
    // std::unique removes only adjacent duplicates, so the sort must come first.
    others.erase(std::unique(others.begin(), others.end()), others.end());
    ordered.insert(ordered.end(), others.begin(), others.end());
    return ordered;
}

} // namespace vantorel
