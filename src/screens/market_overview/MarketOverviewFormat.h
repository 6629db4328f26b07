#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

// The texts and sign colours of the market overview's cards. Every number goes through a
// locale-free printf format, so the decimal point is "." and digits are never grouped.
// Pure functions; any thread (the colours need no GUI).
namespace MarketOverviewFormat {

// A turnover in compact units; the unit is chosen on the unrounded value, so 999,999,999
// reads "1000.0M". Below a million (and for a value that is not a number) it is thousands.
QString formatVolume(double volume);
// A value already in percent, sign always shown: "+3.25%", "-1.07%", "+0.00%".
QString formatPercentage(double percent);
// A funding rate given as a fraction, in percent with its sign: 0.0001 reads "+0.0100%".
QString formatFundingRate(double rate);
// A price with four decimals, whatever its size.
QString formatPrice(double price);
// A day's gain: a literal plus sign, two decimals, a percent sign ("+7.50%").
QString formatDailyGain(double percent);
// A share of the market with one decimal: "75.0%".
QString formatShare(double share);
// A count as plain digits, no grouping.
QString formatCount(int64_t count);

// Success for a value of 0 or more, error below 0 and for a value that is not a number;
// the test is on the unrounded value.
const QColor &signColor(double value);

} // namespace MarketOverviewFormat
