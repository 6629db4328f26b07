#pragma once

#include <functional>

#include <QString>

class ContentView;
class LocalExchange;

// The states of the two analysis tabs in the window: before an analysis, while it runs,
// its results (top and further down) and a failure. `shoot` saves the window under a name
// and says whether it could. Main thread.
namespace AnalysisScreenshots {

using Shoot = std::function<bool(const QString &state)>;

bool factorAnalysis(ContentView &window, LocalExchange &exchange, const Shoot &shoot);
// Also the cards of a contract too new for its indicators.
bool quantitativeAnalysis(ContentView &window, LocalExchange &exchange, const Shoot &shoot);

} // namespace AnalysisScreenshots
