// The exchange address rule and the redirect rule read addresses with one parser: one table of
// tricky addresses goes through both.
#include "client/BaseUrlRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const std::string kNotUsable = "to an address that is not a usable http or https address";
const std::string kOtherHost = "to another host";
const std::string kNotHttps = "to an address that is not https";

TEST(ExchangeAddressRules, trickyAddressesThroughTheAddressRuleAndTheRedirectRule)
{
    const struct
    {
        std::string address;
        const char *problem;  // a word of the address rule's description; null: usable
        std::string origin;   // a request to this address is redirected to `address`
        std::string redirect; // the refusal; empty: followed
    } cases[] = {
        // Host names compare ignoring case; IPv6 addresses by value.
        {"https://FAPI.Binance.COM", nullptr, "https://fapi.binance.com", ""},
        {"https://fapi.binance.com:8443", nullptr, "https://FAPI.BINANCE.COM", ""},
        {"https://[2001:db8::1]:8443", nullptr, "https://[2001:DB8:0::1]", ""},
        {"http://[::1]:8080", nullptr, "http://[0:0::1]:9000", ""},
        {"http://LOCALHOST:8080/", nullptr, "http://localhost", ""},
        {"https://xn--bcher-kva.example", nullptr, "https://XN--BCHER-KVA.example", ""},
        // A trailing dot names another entry in every cache on the way.
        {"https://fapi.binance.com.", "not a valid host", "https://fapi.binance.com", kNotUsable},
        {"https://FAPI.BINANCE.COM%2E", "not a valid host", "https://fapi.binance.com", kNotUsable},
        // libcurl reads a percent-encoded or shortened host as the plain one it connects to:
        // an address must write it plainly; a redirect goes to the host as read.
        {"https://fapi%2ebinance.com", "written out plainly", "https://fapi.binance.com", ""},
        {"https://fapi.binance.com%2f.evil.com", "not a valid host", "https://fapi.binance.com", kNotUsable},
        {"https://2130706433", "written out plainly", "https://127.0.0.1", ""},
        {"https://0177.0.0.1", "written out plainly", "https://fapi.binance.com", kOtherHost},
        {"http://127.1", "written out plainly", "http://127.0.0.1:8080", ""},
        {"https:///fapi.binance.com", "written out plainly", "https://fapi.binance.com", ""},
        {"https://fapi.binance.com:0443", "port", "https://fapi.binance.com", ""},
        // Backslashes are no separators: before an '@' they are user info.
        {"https://fapi.binance.com\\@evil.com", "user info", "https://fapi.binance.com", kNotUsable},
        {"https:\\\\fapi.binance.com", "https://", "https://fapi.binance.com", kNotUsable},
        {"https://fapi.binance.com\\", "not a valid host", "https://fapi.binance.com", kNotUsable},
        // What stands before an '@' is user info, and a '#' starts the fragment.
        {"https://a@b", "user info", "https://b", kNotUsable},
        {"https://a:443@b", "user info", "https://a", kNotUsable},
        {"https://b#@a", "fragment", "https://b", ""},
        {"https://b#@a", "fragment", "https://a", kOtherHost},
        // A space or a control byte is no part of a host.
        {"https://fapi binance.com", "not a valid host", "https://fapi.binance.com", kNotUsable},
        {"https://fapi\x01.binance.com", "not a valid host", "https://fapi.binance.com", kNotUsable},
        {std::string("https://fapi.binance.com\0.evil.com", 34), "not a valid host", "https://fapi.binance.com",
         kNotUsable},
        // An international name only in its ASCII form: its conversion would depend on the locale.
        {"https://bücher.example", "xn--", "https://xn--bcher-kva.example", kNotUsable},
        {"https://[fe80::1%25eth0]", "not a valid host", "https://[fe80::1]", kNotUsable},
        // http only towards a loopback host, both as an address and as a redirect.
        {"http://fapi.binance.com", "loopback", "https://fapi.binance.com", kNotHttps},
        {"http://[::ffff:127.0.0.1]", "loopback", "https://[::ffff:127.0.0.1]", kNotHttps},
        {"https://evil.example", nullptr, "https://fapi.binance.com", kOtherHost},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address + " after " + c.origin);
        const std::optional<std::string> problem = BaseUrlRules::problem(c.address);
        if (c.problem) {
            ASSERT_TRUE(problem) << "accepted";
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        } else {
            EXPECT_FALSE(problem) << *problem;
        }

        const std::optional<UrlParts> origin = BaseUrlRules::parse(c.origin);
        ASSERT_TRUE(origin);
        EXPECT_EQ(BaseUrlRules::redirectProblem(*origin, BaseUrlRules::parse(c.address)).value_or(""), c.redirect);

        // A usable address may always be redirected to from itself.
        if (!problem) {
            EXPECT_FALSE(BaseUrlRules::redirectProblem(*BaseUrlRules::parse(c.address),
                                                       BaseUrlRules::parse(c.address + "/fapi/v1/ping")));
        }
    }
}

} // namespace
