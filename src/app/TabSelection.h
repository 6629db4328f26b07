#pragma once

#include "kit/SymbolName.h"

#include <QString>

#include <array>
#include <optional>

// The seven screens of the sidebar, in sidebar order, each with its title (the raw value),
// its symbol image and its one-line description. A plain value; any thread.
class TabSelection
{
public:
    enum Case {
        marketOverview,
        holdings,
        fundingRate,
        buyingOpportunity,
        factorAnalysis,
        quantitativeAnalysis,
        settings,
    };

    constexpr TabSelection(Case value) : m_case(value) {} // NOLINT: a case is a tab

    static const std::array<TabSelection, 7> &allCases();
    // The tab whose title is exactly `rawValue`.
    static std::optional<TabSelection> fromRawValue(const QString &rawValue);

    constexpr Case value() const { return m_case; }
    QString rawValue() const;
    SymbolName icon() const;
    QString subtitle() const;

    constexpr bool operator==(const TabSelection &) const = default;

private:
    Case m_case;
};
