#include "core/ConsoleLog.h"
#include "core/Decimal.h"
#include "core/Format.h"
#include "core/TimeUtil.h"
#include "core/Utf8.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <thread>
#include <vector>

using namespace vantorel;

TEST(DecimalParse, acceptsOnlyOneWholeFiniteNumber)
{
    struct Case
    {
        const char *text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"0", 0.0},
        {"12.5000", 12.5},
        {"-0.00010000", -0.0001},
        {"+3.25", 3.25},
        {"1e3", 1000.0},
        {"-2.5E-2", -0.025},
        {"123456789012.34", 123456789012.34},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"++1", std::nullopt},
        {"-", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12abc", std::nullopt},
        {"1e999", std::nullopt},
        {"N/A", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDecimal(c.text), c.expected);
    }
}

class CommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

TEST_F(CommaLocale, formatsWithAPointAndNoGrouping)
{
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.2f", 1.5);
    ASSERT_STREQ(probe, "1,50") << "the comma locale is not in effect, so this test proves nothing";

    struct Case
    {
        std::string actual;
        const char *expected;
    };
    const Case cases[] = {
        {fmt::format("{:.2f}", 1234567.891), "1234567.89"},
        {fmt::format("{:+.4f}%", 0.0123), "+0.0123%"},
        {fmt::format("{:+.4f}%", -0.00004), "-0.0000%"},
        {fmt::format("{:+.2f}%", -0.004), "-0.00%"},
        {fmt::format("{:.1f}B", 1.25), "1.2B"},
        {fmt::format("{:.1f}M", 999.9999), "1000.0M"},
        {fmt::format("{:.4f}", 0.00005), "0.0001"},
        {fmt::format("{}", 42), "42"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST_F(CommaLocale, shortensVolumesToTheirUnit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        int decimals;
        BelowThousand below;
        const char *expected;
    };
    const Case cases[] = {
        {1e9, 1, BelowThousand::whole, "1.0B"},
        {2'534'567'890.0, 2, BelowThousand::whole, "2.53B"},
        {999'999'999.0, 1, BelowThousand::whole, "1000.0M"}, // the unit is chosen before rounding
        {1e6, 2, BelowThousand::thousands, "1.00M"},
        {999'999.0, 2, BelowThousand::whole, "1000.00K"},
        {1234.5678, 2, BelowThousand::whole, "1.23K"},
        {1e3, 1, BelowThousand::whole, "1.0K"},
        {999.5, 2, BelowThousand::whole, "1000"},
        {500.0, 2, BelowThousand::whole, "500"},
        {500.0, 1, BelowThousand::thousands, "0.5K"},
        {0.0, 1, BelowThousand::whole, "0"},
        {0.0, 1, BelowThousand::thousands, "0.0K"},
        {-2.5e9, 1, BelowThousand::whole, "-2500000000"},
        {-2.5e9, 1, BelowThousand::thousands, "-2500000.0K"},
        {nan, 1, BelowThousand::whole, "nan"},
        {nan, 1, BelowThousand::thousands, "nanK"},
        {infinity, 2, BelowThousand::whole, "infB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatCompactVolume(c.value, c.decimals, c.below), c.expected);
    }
}

TEST_F(CommaLocale, formatsFromManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<std::string> results(8);
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] {
            for (int n = 0; n < 200; ++n)
                results[i] = fmt::format("{:.3f}", 2.5 + static_cast<double>(i));
        });
    for (std::thread &thread : threads)
        thread.join();
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], std::to_string(2 + i) + ".500");
}

TEST(TimeHelpers, truncateMillisecondsAndWriteUtc)
{
    EXPECT_EQ(millisToSeconds(1'700'000'000'999), 1'700'000'000);
    EXPECT_EQ(millisToSeconds(999), 0);
    EXPECT_EQ(millisToSeconds(-1500), -1); // integer division truncates toward zero

    EXPECT_EQ(utcText(0), "1970-01-01 00:00:00 +0000");
    EXPECT_EQ(utcText(1'700'000'000), "2023-11-14 22:13:20 +0000");
    EXPECT_EQ(utcText(951'782'400), "2000-02-29 00:00:00 +0000");
    EXPECT_EQ(utcText(-1), "1969-12-31 23:59:59 +0000");
}

TEST(Utf8Text, validatesAndCutsByUserPerceivedCharacters)
{
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8("{\"msg\":\"无效\"}"));
    EXPECT_FALSE(isValidUtf8("\xff\xfe"));
    EXPECT_FALSE(isValidUtf8("abc\xe4\xb8")); // truncated sequence

    EXPECT_EQ(firstCharacters("abcdef", 3), "abc");
    EXPECT_EQ(firstCharacters("ab", 100), "ab");
    EXPECT_EQ(firstCharacters("数据错误", 2), "数据");
    // "e" + combining acute accent is one character; a flag is one character of two code points.
    EXPECT_EQ(firstCharacters("e\u0301x", 1), "e\u0301");
    EXPECT_EQ(firstCharacters("\U0001F1E8\U0001F1F3ab", 2), "\U0001F1E8\U0001F1F3a");
    EXPECT_EQ(firstCharacters("\r\nx", 1), "\r\n");
}

TEST(ConsoleLog, writesWholeLinesFromManyThreads)
{
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i)
                logLine("线程: ", std::string(50, static_cast<char>('a' + t)));
        });
    for (std::thread &thread : threads)
        thread.join();
    const std::string output = testing::internal::GetCapturedStdout();

    size_t lines = 0;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = output.substr(start, end - start);
        const std::string label = "线程: ";
        ASSERT_EQ(line.substr(0, label.size()), label);
        const std::string value = line.substr(label.size());
        ASSERT_EQ(value, std::string(50, value.front())) << "a line was interleaved";
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(lines, 1000u);
}
