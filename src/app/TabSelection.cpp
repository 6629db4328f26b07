/*
 * A tab is only an index into ScreenRegistry's table; its id, title, symbol and subtitle are read
 * from that row on each call. allCases builds one tab per row once, and the lookups scan it in
 * order. The index-taking constructor is private, so indices come only from allCases or the
 * default 0.
 */
#include "TabSelection.h"

// The default index 0 is the registry's first row.
TabSelection::TabSelection() = default;

const std::vector<TabSelection> &TabSelection::allCases()
{
    // A function-local static, built on first use from the registry's size; C++ makes that first
    // initialisation run once even across threads.
    static const std::vector<TabSelection> cases = [] {
        std::vector<TabSelection> all;
        for (size_t i = 0; i < ScreenRegistry::entries().size(); ++i)
            all.push_back(TabSelection(i));
        return all;
    }();
    return cases;
}

std::optional<TabSelection> TabSelection::fromRawValue(const QString &rawValue)
{
    for (TabSelection tab : allCases()) {
        // A linear scan; the first tab in sidebar order with an equal title wins.
        if (tab.rawValue() == rawValue)
            return tab;
    }
    return std::nullopt;
}

std::optional<TabSelection> TabSelection::withId(std::string_view id)
{
    for (TabSelection tab : allCases()) {
        if (tab.id() == id)
            return tab;
    }
    return std::nullopt;
}

TabSelection TabSelection::named(std::string_view id)
{
    const std::optional<TabSelection> tab = withId(id);
    // In debug builds an unknown id stops at the assertion; otherwise it falls back to the first
    // tab.
    Q_ASSERT_X(tab, "TabSelection::named", "no screen with this id in the registry");
    return tab.value_or(TabSelection());
}

QString TabSelection::rawValue() const
{
    // A new QString is made from the UTF-16 table text on every call.
    return QString::fromUtf16(entry().title);
}

QString TabSelection::subtitle() const
{
    return QString::fromUtf16(entry().subtitle);
}

const ScreenEntry &TabSelection::entry() const
{
    return ScreenRegistry::entries()[m_index];
}
