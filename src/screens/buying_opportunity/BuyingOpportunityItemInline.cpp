#include "BuyingOpportunityItemInline.h"

#include "core/Decimal.h"
#include "core/Format.h"

#include <optional>

using vantorel::formatC;
using vantorel::parseDecimal;

std::string BuyingOpportunityItemInline::formattedPrice() const
{
    const std::optional<double> value = parseDecimal(price);
    return value ? formatC("%.6f", *value) : price;
}

std::string BuyingOpportunityItemInline::formattedPriceChange() const
{
    const std::optional<double> value = parseDecimal(priceChangePercent);
    if (!value)
        return priceChangePercent + "%";
    // "-0.000" counts as zero: it gets the plus, and must not print its own minus after it.
    const double v = *value == 0 ? 0.0 : *value;
    return (v >= 0 ? "+" : "") + formatC("%.2f", v) + "%";
}

std::string BuyingOpportunityItemInline::formattedFundingRate() const
{
    const std::optional<double> value = parseDecimal(fundingRate);
    if (!value)
        return "0.0000%";
    // A zero rate sent as "-0.00000000" gets the plus and no minus after it.
    const double percent = *value == 0 ? 0.0 : *value * 100;
    return (percent >= 0 ? "+" : "") + formatC("%.4f", percent) + "%";
}

std::string BuyingOpportunityItemInline::formattedVolume() const
{
    const std::optional<double> value = parseDecimal(volume);
    if (!value)
        return volume;
    const double v = *value;
    if (v >= 1'000'000'000)
        return formatC("%.2fB", v / 1'000'000'000);
    if (v >= 1'000'000)
        return formatC("%.2fM", v / 1'000'000);
    if (v >= 1'000)
        return formatC("%.2fK", v / 1'000);
    return formatC("%.0f", v);
}
