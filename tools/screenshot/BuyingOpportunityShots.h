#pragma once

#include <QString>

#include <functional>

class ContentView;
class LocalExchange;

// The buying-opportunity tab in each of its states, for review: welcome, a first scan that
// failed, the loading view holding its first match, the result list at its top and further
// down, the no-result message and the failure message after a completed scan. Faults on
// the local exchange's paths set the states. Main thread.
namespace BuyingOpportunityShots {

// Drives `window` through the states, calling `shoot` with each state's name; false as soon
// as a state could not be reached or written.
bool render(ContentView &window, LocalExchange &exchange, const std::function<bool(const QString &state)> &shoot);

} // namespace BuyingOpportunityShots
