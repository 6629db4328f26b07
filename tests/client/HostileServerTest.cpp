// Servers that misbehave on purpose: every request still ends, with a clear error, within
// bounded time and memory.
#include "ClientTestEnvironment.h"

#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "client/WireRecords.h"
#include "support/MisbehavingServer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <optional>

namespace {

using namespace std::chrono_literals;

constexpr size_t kMiB = size_t(1024) * 1024;

// The peak resident size of this process since resetPeakMemory(), from the kernel's record.
struct PeakMemory
{
    // False when the peak cannot be measured here: the kernel refuses the reset, or the
    // build is ThreadSanitizer's, whose shadow memory grows with every byte touched.
    static bool reset()
    {
#if defined(__SANITIZE_THREAD__)
        return false;
#endif
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.flush();
        return clear.good();
    }
    static size_t statusBytes(const std::string &field)
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(field + ":", 0) == 0)
                return std::stoull(line.substr(field.size() + 1)) * 1024;
        }
        return 0;
    }
    static size_t peakBytes() { return statusBytes("VmHWM"); }
    static size_t currentBytes() { return statusBytes("VmRSS"); }
};

// 1 GiB of zeros, gzip-compressed to about 1 MB.
const std::string &gzipBomb()
{
    static const std::string bomb = [] {
        z_stream stream{};
        // Run-length matching finds the zeros as fast as they can be fed.
        deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_RLE);
        const std::string zeros(kMiB, '\0');
        std::string out;
        std::string buffer(256 * 1024, '\0');
        for (size_t block = 0; block < 1024; ++block) {
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.data()));
            stream.avail_in = static_cast<uInt>(zeros.size());
            const int flush = block == 1023 ? Z_FINISH : Z_NO_FLUSH;
            do {
                stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
                stream.avail_out = static_cast<uInt>(buffer.size());
                deflate(&stream, flush);
                out.append(buffer.data(), buffer.size() - stream.avail_out);
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        return out;
    }();
    return bomb;
}

const std::string kOkHead = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";

// Sends `chunk` again and again until the client hangs up.
void sendForever(MisbehavingServer::Connection &c, const std::string &chunk)
{
    while (c.send(chunk)) {
    }
}

struct HostileCase
{
    const char *name;
    MisbehavingServer::Script script;
    int code;
    const char *message;
    size_t maxBytesSent; // what the server may have pushed before the client gave up
    // The overall deadline: short where only it can end the request, long where the
    // request must end for another reason however slow the machine is.
    std::chrono::seconds total = 300s;
};

const std::string kTooLarge = "The response exceeded the maximum allowed size.";
const std::string kHeadersTooLarge = "The response headers exceeded the maximum allowed size.";

std::vector<HostileCase> hostileCases()
{
    const size_t cap = UrlSession::kMaxReplyBytes;
    // Loopback socket buffers hold a few MB that were sent but never read.
    const size_t slack = 16 * kMiB;
    return {
        {"dripping body: 3 bytes a second",
         [](auto &c) {
             if (c.send(kOkHead + "Content-Length: 1000\r\n\r\n"))
                 while (c.send("[0,") && c.pause(1000ms)) {
                 }
         },
         ApiError::kTimedOutCode, "The request timed out.", 1000, 2s},
        {"silent after the request",
         [](auto &c) { c.pause(10min); }, ApiError::kTimedOutCode, "The request timed out.", 0, 2s},
        {"endless chunked body",
         [](auto &c) {
             if (c.send(kOkHead + "Transfer-Encoding: chunked\r\n\r\n"))
                 sendForever(c, "10000\r\n" + std::string(0x10000, ' ') + "\r\n");
         },
         ApiError::kReplyTooLargeCode, kTooLarge.c_str(), cap + slack},
        {"announced length over the cap",
         [cap](auto &c) {
             if (c.send(kOkHead + "Content-Length: " + std::to_string(cap + 1) + "\r\n\r\n"))
                 sendForever(c, std::string(kMiB, ' '));
         },
         ApiError::kReplyTooLargeCode, kTooLarge.c_str(), slack},
        {"body over the cap until the connection closes",
         [](auto &c) {
             if (c.send(kOkHead + "Connection: close\r\n\r\n"))
                 sendForever(c, std::string(kMiB, ' '));
         },
         ApiError::kReplyTooLargeCode, kTooLarge.c_str(), cap + slack},
        {"gzip bomb",
         [](auto &c) {
             const std::string &bomb = gzipBomb();
             c.send(kOkHead + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) + "\r\n\r\n" +
                    bomb);
         },
         ApiError::kReplyTooLargeCode, kTooLarge.c_str(), 2 * kMiB},
        {"one header line of 300 KB",
         [](auto &c) { c.send(kOkHead + "X-Padding: " + std::string(300 * 1024, 'a') + "\r\nContent-Length: 2\r\n\r\n[]"); },
         ApiError::kReplyTooLargeCode, kHeadersTooLarge.c_str(), 1 * kMiB},
        {"endless header lines",
         [](auto &c) {
             if (c.send(kOkHead))
                 sendForever(c, "X-More: 0123456789\r\n");
         },
         ApiError::kReplyTooLargeCode, kHeadersTooLarge.c_str(), slack},
        {"HTTP/0.9 reply", [](auto &c) { c.send("[1,2,3]\n"); }, ApiError::kBadServerReplyCode,
         "The server's reply is not valid HTTP.", 64},
        {"garbage status line",
         [](auto &c) { c.send("HTTP/1.1 abc OK\r\nContent-Length: 2\r\n\r\n[]"); }, ApiError::kBadServerReplyCode,
         "The server's reply is not valid HTTP.", 64},
        {"closed without a reply", [](auto &) {}, ApiError::kConnectionLostCode, "The network connection was lost.", 0},
    };
}

class HostileServerTest : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileServerTest, endsWithAClearTransportErrorInBoundedTimeAndMemory)
{
    const HostileCase &c = GetParam();
    gzipBomb(); // made before the clock runs
    // The idle limit stays long: only the overall deadline can end the slow cases.
    const ScopedTimeouts timeouts({5s, 60s, c.total});
    MisbehavingServer server(c.script);
    const std::optional<ApiError> error = requestFailure(server.baseURL() + "/fapi/v1/ticker/24hr");
    ASSERT_TRUE(error) << "the request must fail";
    EXPECT_EQ(error->domain(), ApiError::kUrlDomain);
    EXPECT_EQ(error->code(), c.code);
    EXPECT_EQ(error->message(), c.message);
    EXPECT_TRUE(error->isTransportError());
    EXPECT_EQ(server.requestCount(), 1);
    if (c.maxBytesSent > 0) {
        // Bounded by what the script could push before the client hung up.
        EXPECT_TRUE(server.waitUntilScriptsEnd(60s));
        EXPECT_LE(server.bytesSent(), c.maxBytesSent + 4096);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, HostileServerTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto &info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(HostileServerMemory, aGzipBombNeverHoldsMoreThanTheCap)
{
    const std::string &bomb = gzipBomb();
    ASSERT_LT(bomb.size(), 2 * kMiB);
    MisbehavingServer server([&bomb](auto &c) {
        c.send(kOkHead + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) + "\r\n\r\n" + bomb);
    });
    if (!PeakMemory::reset())
        GTEST_SKIP() << "the peak resident size cannot be measured here";
    const size_t before = PeakMemory::currentBytes();
    const std::optional<ApiError> error = requestFailure(server.baseURL() + "/fapi/v1/exchangeInfo");
    const size_t peak = PeakMemory::peakBytes();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ApiError::kReplyTooLargeCode);
    // The bomb expands to 1 GiB; the reply buffer stops at the 32 MB cap.
    EXPECT_LT(peak - std::min(peak, before), 200 * kMiB);
}

TEST(HostileServerMemory, decodingABodyOfZerosStaysNearTheBodysSize)
{
    // A 6 MB reply whose unread key holds 0,0,0,... (the densest JSON there is).
    std::string body = R"({"symbols":[],"filler":[)";
    std::string block;
    for (int i = 0; i < 1024; ++i)
        block += "0,";
    body.reserve(body.size() + 3 * kMiB * 2 + 2 + UrlSession::kBodyPadding);
    for (int i = 0; i < 3 * 1024; ++i)
        body += block;
    body.back() = ']';
    body += '}';
    if (!PeakMemory::reset())
        GTEST_SKIP() << "the peak resident size cannot be measured here";
    const size_t before = PeakMemory::currentBytes();
    EXPECT_TRUE(decodeRecord<ExchangeInfo>(body).symbols.empty());
    const size_t peak = PeakMemory::peakBytes();
    // The parser indexes every value (4 bytes each) and reads the body in place.
    EXPECT_LT(peak - std::min(peak, before), 6 * body.size());
}

} // namespace
