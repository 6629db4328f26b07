#pragma once

#include "ScreenRegistry.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

// One of the sidebar's screens, as the registry lists them, with its title (the raw value),
// its symbol image and its one-line description. A plain value; any thread.
class TabSelection
{
public:
    // The tab shown when a window opens: the registry's first screen.
    TabSelection();

    // Every tab in sidebar order.
    static const std::vector<TabSelection> &allCases();
    // The tab whose title is exactly `rawValue`.
    static std::optional<TabSelection> fromRawValue(const QString &rawValue);
    // The tab of the registry entry `id`; none when no entry has it.
    static std::optional<TabSelection> withId(std::string_view id);
    // The tab of the registry entry `id`, which must exist.
    static TabSelection named(std::string_view id);

    std::string_view id() const { return entry().id; }
    QString rawValue() const;
    SymbolName icon() const { return entry().icon; }
    QString subtitle() const;
    const ScreenEntry &entry() const;

    bool operator==(const TabSelection &) const = default;

private:
    explicit TabSelection(size_t index) : m_index(index) {}

    size_t m_index = 0;
};
