/*
 * Turns the exchange's texts kept in a record into display strings and moves records to and from
 * keyed JSON. Each formatter parses its text with parseDecimal and falls back to a text of its own
 * when that fails. Encoding and decoding pass every field through one SnapshotWriter or
 * SnapshotReader. They check its failed() once at the end, so a single bad member drops the whole
 * record.
 */
#include "BuyingOpportunityItemInline.h"

#include "core/Decimal.h"
#include "core/Format.h"
#include "runtime/SnapshotCache.h"

#include <fmt/format.h>

#include <optional>

using vantorel::BelowThousand;
using vantorel::formatCompactVolume;
using vantorel::parseDecimal;

std::string BuyingOpportunityItemInline::formattedPrice() const
{
    const std::optional<double> value = parseDecimal(price);
    // Six decimals whatever the input: "0.12" gives "0.120000", and an unparsable price is shown
    // as received.
    return value ? fmt::format("{:.6f}", *value) : price;
}

std::string BuyingOpportunityItemInline::formattedPriceChange() const
{
    const std::optional<double> value = parseDecimal(priceChangePercent);
    if (!value)
        return priceChangePercent + "%";
    // "-0.000" counts as zero: it gets the plus, and must not print its own minus after it.
    const double v = *value == 0 ? 0.0 : *value;
    // Only non-negative values get a sign added: "2" gives "+2.00%", "-1.5" gives "-1.50%", and an
    // unparsable "abc" gives "abc%".
    return (v >= 0 ? "+" : "") + fmt::format("{:.2f}", v) + "%";
}

std::string BuyingOpportunityItemInline::formattedFundingRate() const
{
    const std::optional<double> value = parseDecimal(fundingRate);
    if (!value)
        return "0.0000%";
    // A zero rate sent as "-0.00000000" gets the plus and no minus after it.
    const double percent = *value == 0 ? 0.0 : *value * 100;
    return (percent >= 0 ? "+" : "") + fmt::format("{:.4f}", percent) + "%";
}

std::string BuyingOpportunityItemInline::formattedVolume() const
{
    const std::optional<double> value = parseDecimal(volume);
    if (!value)
        return volume;
    return formatCompactVolume(*value, 2, BelowThousand::whole);
}

std::optional<QJsonObject> BuyingOpportunityItemInline::encoded() const
{
    vantorel::SnapshotWriter writer;
    QJsonObject object;
    writer.text(object, "symbol", symbol);
    writer.text(object, "price", price);
    writer.text(object, "priceChangePercent", priceChangePercent);
    writer.text(object, "fundingRate", fundingRate);
    writer.number(object, "stochRSI", stochRSI);
    writer.number(object, "macd", macd);
    writer.text(object, "volume", volume);
    writer.date(object, "lastUpdate", lastUpdate);
    if (writer.failed())
        return std::nullopt;
    return object;
}

std::optional<BuyingOpportunityItemInline> BuyingOpportunityItemInline::decoded(const QJsonObject &object)
{
    vantorel::SnapshotReader reader;
    // Members are read in field order into the aggregate; the reader only notes a failure, so the
    // record is built anyway and dropped below.
    BuyingOpportunityItemInline record{reader.text(object, "symbol"),
                                       reader.text(object, "price"),
                                       reader.text(object, "priceChangePercent"),
                                       reader.text(object, "fundingRate"),
                                       reader.number(object, "stochRSI"),
                                       reader.number(object, "macd"),
                                       reader.text(object, "volume"),
                                       reader.date(object, "lastUpdate")};
    if (reader.failed())
        return std::nullopt;
    return record;
}
