#pragma once

#include "TabSelection.h"

class DataManager;
class QWidget;

// Builds the screen of a tab, new each time. The holdings and funding-rate screens show the
// models the DataManager keeps; every other screen makes its own. Main thread.
namespace ScreenFactory {

QWidget *makeScreen(TabSelection tab, DataManager &dataManager);

} // namespace ScreenFactory
