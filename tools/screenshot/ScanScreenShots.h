#pragma once

#include <functional>

class ContentView;
class LocalExchange;

// The long-lived scans' tabs in each of their states, for review beside the looks they stand
// for: the welcome card after a failed first scan, the radar during the first scan, the
// results, a sorted list under the pointer, a rescan filling the list, and the empty state
// after a failed rescan. Faults and delays on the local exchange's paths set the states; every
// fault is cleared again. Main thread; needs the window's application running.
namespace ScanScreenShots {

// `shoot(state)` writes the window's picture of one state; false when it could not.
using Shoot = std::function<bool(const char *state)>;

// False when a state could not be reached in time or a picture could not be written.
bool render(ContentView &window, LocalExchange &exchange, const Shoot &shoot);

} // namespace ScanScreenShots
