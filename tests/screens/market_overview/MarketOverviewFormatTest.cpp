/*
 * Checks the market overview number texts and sign colours against fixed tables. A _data slot
 * fills rows, and QTest runs the matching slot once per row. A local dispatcher maps each row's
 * kind to one format function, so one table covers six formatters. The volume rows expect the unit
 * to be chosen from the raw value before one-decimal rounding. The signed rows also check that
 * signColor gives the success colour for zero and minus zero, and the error colour for any
 * negative value and for NaN.
 */
#include "MarketOverviewViewTests.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include "kit/DesignSystem.h"
#include "screens/market_overview/MarketOverviewFormat.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace MarketOverviewFormat;

namespace {

// Row tags for the signed table; they are stored as int because that is the column type, and cast
// back in signedTexts.
enum class Kind { percentage, fundingRate, dailyGain, price, share, count };

QString format(Kind kind, double value)
{
    switch (kind) {
    case Kind::percentage:
        return formatPercentage(value);
    case Kind::fundingRate:
        return formatFundingRate(value);
    case Kind::dailyGain:
        return formatDailyGain(value);
    case Kind::price:
        return formatPrice(value);
    case Kind::share:
        return formatShare(value);
    // The count kind falls out of the switch to formatCount; the int64_t cast truncates toward
    // zero, so a count row should hold a whole number such as -5.
    case Kind::count:
        break;
    }
    return formatCount(int64_t(value));
}

} // namespace

void MarketOverviewFormatTest::formatVolume_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<QString>("text");

    QTest::newRow("a billion") << 1e9 << "1.0B";
    // 999,999,999 is below 1e9, so M is chosen; 999.999999 then rounds to 1000.0 at one decimal,
    // giving 1000.0M rather than 1.0B.
    QTest::newRow("unit chosen before rounding") << 999'999'999.0 << "1000.0M";
    QTest::newRow("a million") << 1e6 << "1.0M";
    // The same boundary one unit lower: 999,999 stays in K and reads 1000.0K.
    QTest::newRow("just under a million") << 999'999.0 << "1000.0K";
    QTest::newRow("billions") << 2'534'567'890.0 << "2.5B";
    QTest::newRow("tens of billions") << 12'345'678'901.0 << "12.3B";
    QTest::newRow("millions") << 45'678'901.0 << "45.7M";
    QTest::newRow("thousands") << 12'345.0 << "12.3K";
    // K is the smallest unit: 500 / 1000 = 0.5, shown as 0.5K.
    QTest::newRow("no unit below K") << 500.0 << "0.5K";
    QTest::newRow("zero") << 0.0 << "0.0K";
    // The table expects NaN to land in the K unit and print as nan.
    QTest::newRow("not a number is thousands") << std::numeric_limits<double>::quiet_NaN() << "nanK";
}

void MarketOverviewFormatTest::formatVolume()
{
    QFETCH(double, volume);
    QFETCH(QString, text);
    QCOMPARE(MarketOverviewFormat::formatVolume(volume), text);
}

void MarketOverviewFormatTest::signedTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("positiveColour");

    const auto row = [](const char *name, Kind kind, double value, const char *text, bool positive) {
        QTest::newRow(name) << int(kind) << value << QString::fromUtf8(text) << positive;
    };
    row("change of zero", Kind::percentage, 0, "+0.00%", true);
    // Minus zero is expected to print and colour exactly like plain zero.
    row("change of minus zero", Kind::percentage, -0.0, "+0.00%", true);
    // -0.004 rounds to 0.00 at two decimals, yet the minus sign and error colour stay, so the sign
    // follows the raw value and not the rounded text.
    row("tiny fall rounds to -0.00 but keeps its colour", Kind::percentage, -0.004, "-0.00%", false);
    row("rise", Kind::percentage, 3.25, "+3.25%", true);
    row("fall", Kind::percentage, -1.07, "-1.07%", false);
    row("rounds to nearest", Kind::percentage, 2.345678, "+2.35%", true);
    // Funding rates are fractions: 0.0001 × 100 = 0.01, shown with four decimals as +0.0100%.
    row("funding rate", Kind::fundingRate, 0.0001, "+0.0100%", true);
    row("funding rate of zero", Kind::fundingRate, 0, "+0.0000%", true);
    row("negative funding rate", Kind::fundingRate, -0.000125, "-0.0125%", false);
    row("day's gain", Kind::dailyGain, 7.5, "+7.50%", true);
    // Price has no sign prefix; 0.00012345 is cut to four decimals as 0.0001.
    row("small price keeps four decimals", Kind::price, 0.00012345, "0.0001", true);
    row("large price has no grouping", Kind::price, 1234567.891, "1234567.8910", true);
    row("three quarters", Kind::share, 75, "75.0%", true);
    // 200 / 3 = 66.666…, rounded to one decimal as 66.7%.
    row("two thirds", Kind::share, 200.0 / 3.0, "66.7%", true);
    row("no share", Kind::share, 0, "0.0%", true);
    row("count has no grouping", Kind::count, 1234, "1234", true);
    row("negative count", Kind::count, -5, "-5", false);
}

void MarketOverviewFormatTest::signedTexts()
{
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(bool, positiveColour);

    QCOMPARE(format(Kind(kind), value), text);
    // Every row's value is also checked for colour, including unsigned kinds such as price and
    // share.
    QCOMPARE(signColor(value), positiveColour ? DesignSystem::Colors::success() : DesignSystem::Colors::error());
    // NaN is checked on every row and must always give the error colour.
    QCOMPARE(signColor(std::numeric_limits<double>::quiet_NaN()), DesignSystem::Colors::error());
}

VANTOREL_TEST(MarketOverviewFormatTest)
