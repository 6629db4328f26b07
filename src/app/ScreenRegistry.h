#pragma once

#include "kit/SymbolName.h"

#include <memory>
#include <span>

class BinanceAPI;
class DataManager;
class QWidget;

// What the application hands a screen as it is made: the models it keeps for the whole
// run and the exchange client every screen-owned model uses.
struct ScreenContext
{
    DataManager &dataManager;
    std::shared_ptr<BinanceAPI> client;
};

// One screen of the sidebar: a stable id, its title, symbol and one-line description, and
// how it is made (new each time its tab is selected).
struct ScreenEntry
{
    const char *id;
    const char16_t *title;
    SymbolName icon;
    const char16_t *subtitle;
    QWidget *(*make)(const ScreenContext &context);
};

// The one list of the program's screens, in sidebar order; the first is shown at start.
// A plain table; any thread.
namespace ScreenRegistry {

std::span<const ScreenEntry> entries();

} // namespace ScreenRegistry
