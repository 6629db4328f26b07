#include "analysis/SymbolFormat.h"

#include <gtest/gtest.h>

TEST(SymbolFormat, lettersOrDigitsEndingInUpperCaseUSDT)
{
    struct Case
    {
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {"BTCUSDT", true},
        {"AUSDT", true},           // one letter before the ending
        {"USDT", false},           // four characters
        {"", false},
        {"btcUSDT", true},         // case is not changed, only the ending is compared
        {"btcusdt", false},
        {"BTCUSDt", false},
        {"BTC2USDT", true},        // digits are accepted
        {"1000PEPEUSDT", true},
        {"\xEF\xBC\x91\xEF\xBC\x92USDT", true}, // full-width digits
        {"\xC2\xBDUSDT", false},   // a vulgar fraction is a number but no digit
        {"比特币USDT", true},      // letters of any script
        {"\xE2\x85\xAB" "USDT", true},          // Roman numeral twelve: alphabetic
        {"e\xCC\x81USDT", true},   // e + combining acute: one character led by a letter
        {"BTCUSD\xCC\x81T", false}, // the ending's D carries a mark
        {"BTC USDT", false},
        {"BTC-USDT", false},
        {"BTCUSDT ", false},
        {"BTC/USDT", false},
        {"\xF0\x9F\x9A\x80USDT", false}, // emoji
        {"BTC\xFFUSDT", false},    // not UTF-8
    };
    for (const Case &c : cases)
        EXPECT_EQ(vantorel::isValidSymbolFormat(c.text), c.valid) << c.text;
}
