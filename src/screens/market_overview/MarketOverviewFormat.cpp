/*
 * Turns the market overview's numbers into card texts and picks a sign colour. Each number is
 * formatted with fmt, or with QString::number for counts, and the result is converted to a QString
 * by the local text helper.
 */
#include "MarketOverviewFormat.h"

#include "core/Format.h"
#include "kit/DesignSystem.h"

#include <fmt/format.h>

namespace MarketOverviewFormat {

namespace {

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

} // namespace

QString formatVolume(double volume)
{
    return text(vantorel::formatCompactVolume(volume, 1, vantorel::BelowThousand::thousands));
}

QString formatPercentage(double percent)
{
    // A change of -0 is no fall: it reads "+0.00%", not "-0.00%".
    return text(fmt::format("{:+.2f}%", percent == 0 ? 0.0 : percent));
}

QString formatFundingRate(double rate)
{
    // The fraction is scaled by 100 before formatting, so the four decimals are decimals of
    // percent.
    return text(fmt::format("{:+.4f}%", rate * 100));
}

QString formatPrice(double price)
{
    return text(fmt::format("{:.4f}", price));
}

QString formatDailyGain(double percent)
{
    return text(fmt::format("+{:.2f}%", percent));
}

QString formatShare(double share)
{
    return text(fmt::format("{:.1f}%", share));
}

QString formatCount(int64_t count)
{
    return QString::number(count);
}

const QColor &signColor(double value)
{
    return value >= 0 ? DesignSystem::Colors::success() : DesignSystem::Colors::error();
}

} // namespace MarketOverviewFormat
