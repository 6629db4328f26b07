#pragma once

#include <exception>
#include <optional>
#include <string>

// The one error type of the exchange client: a domain, an integer code and the message
// shown to users (what() returns the message). Made only through the factories below so
// that every message is written in one place. Any thread.
class ApiError : public std::exception
{
public:
    ApiError(std::string domain, int code, std::string message, std::optional<int> retryAfterSeconds = {});

    const std::string &domain() const noexcept { return m_domain; }
    int code() const noexcept { return m_code; }
    const std::string &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_message.c_str(); }

    // Seconds from the Retry-After header of a 429 or 418 reply, when the reply had a
    // readable one (at most UrlSession::kMaxRetryAfterSeconds).
    std::optional<int> retryAfterSeconds() const noexcept { return m_retryAfterSeconds; }

    bool isStatusError() const noexcept { return m_domain == kApiDomain && m_code != 1; }
    // The request failed before a complete reply arrived, was refused before sending, or was cancelled.
    bool isTransportError() const noexcept { return m_domain == kUrlDomain; }
    bool isCancelled() const noexcept { return isTransportError() && m_code == kCancelledCode; }
    // No HTTP reply came at all: the connection was refused or lost, the request timed out,
    // the host could not be found or the secure connection failed.
    bool isNoReply() const noexcept;
    // 429 (rate limited) or 418 (address banned for ignoring 429).
    bool isRateLimited() const noexcept { return isStatusError() && (m_code == 429 || m_code == 418); }

    static constexpr const char *kApiDomain = "BinanceAPI";
    static constexpr const char *kUrlDomain = "URLError";
    static constexpr const char *kDecodingDomain = "DecodingError";

    // Codes of the URL domain.
    static constexpr int kUnknownCode = -1;
    static constexpr int kCancelledCode = -999;
    static constexpr int kBadUrlCode = -1000;
    static constexpr int kTimedOutCode = -1001;
    static constexpr int kCannotFindHostCode = -1003;
    static constexpr int kCannotConnectCode = -1004;
    static constexpr int kConnectionLostCode = -1005;
    static constexpr int kTooManyRedirectsCode = -1007;
    static constexpr int kRedirectRefusedCode = -1010;
    static constexpr int kBadServerReplyCode = -1011;
    static constexpr int kReplyTooLargeCode = -1103;
    static constexpr int kSecureConnectionFailedCode = -1200;

    // A status-checking operation received an HTTP status other than 200.
    static ApiError status(const std::string &errorLabel, int httpStatus, std::optional<int> retryAfterSeconds = {});
    // A latest-sample ratio request answered with an empty list.
    static ApiError noData();
    // The request URL could not be formed or breaks the address rules; nothing was sent.
    static ApiError badUrl();
    // The request was stopped through a RequestStopScope, before or while it ran.
    static ApiError cancelled();
    // The request failed before a complete response arrived (URL-domain code, text).
    static ApiError transport(int urlErrorCode, const std::string &detail);
    // The body is not the expected JSON.
    static ApiError decoding(bool missingValue, const std::string &detail);

    // The decoder's own explanation (key or position and what was wrong); empty for others.
    const std::string &detail() const noexcept { return m_detail; }

private:
    std::string m_domain;
    int m_code = 0;
    std::string m_message;
    std::optional<int> m_retryAfterSeconds;
    std::string m_detail;
};
