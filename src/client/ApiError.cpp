/*
 * Builds each ApiError and sorts it into kinds. The constructor stores the domain, code, message
 * and optional retry seconds. The static factories fix the domain, code and text for each kind of
 * failure, so callers only pick the kind. isNoReply narrows transport errors to the codes where no
 * HTTP reply came at all.
 */
#include "ApiError.h"

#include <utility>

ApiError::ApiError(std::string domain, int code, std::string message, std::optional<int> retryAfterSeconds)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_message(std::move(message))
    , m_retryAfterSeconds(retryAfterSeconds)
{
}

bool ApiError::isNoReply() const noexcept
{
    // Errors of the API and decoding domains are never no-reply errors, whatever their code.
    if (!isTransportError())
        return false;
    switch (m_code) {
    case kTimedOutCode:
    case kCannotFindHostCode:
    case kCannotConnectCode:
    case kConnectionLostCode:
    case kSecureConnectionFailedCode:
        return true;
    default:
        return false;
    }
}

ApiError ApiError::status(const std::string &errorLabel, int httpStatus, std::optional<int> retryAfterSeconds)
{
    // Only rate-limit replies keep their Retry-After seconds; for example status(label, 503, 30)
    // drops the 30, so a 503 never reads as a wait to honour.
    const bool keepsRetryAfter = httpStatus == 429 || httpStatus == 418;
    // The message is the endpoint's label with the status number after it, so a label ending in ":
    // " and status 404 give that label followed by "404".
    return ApiError(kApiDomain, httpStatus, errorLabel + std::to_string(httpStatus),
                    keepsRetryAfter ? retryAfterSeconds : std::nullopt);
}

ApiError ApiError::noData()
{
    // Code 1 in the API domain is the one isStatusError leaves out, so a no-data error is never
    // taken for a status failure or a rate limit.
    return ApiError(kApiDomain, 1, "没有可用数据");
}

ApiError ApiError::badUrl()
{
    return ApiError(kUrlDomain, kBadUrlCode, "The URL is not valid.");
}

ApiError ApiError::cancelled()
{
    // The text a stopped run shows wherever its error surfaces.
    return ApiError(kUrlDomain, kCancelledCode, "已取消");
}

ApiError ApiError::transport(int urlErrorCode, const std::string &detail)
{
    return ApiError(kUrlDomain, urlErrorCode, detail);
}

ApiError ApiError::decoding(bool missingValue, const std::string &detail)
{
    // Both decoding cases share code 4864; only the message tells a missing value from a wrong
    // format, and the decoder's own text goes to detail, not to what users see.
    ApiError error(kDecodingDomain, 4864,
                   missingValue ? "The data couldn’t be read because it is missing."
                                : "The data couldn’t be read because it isn’t in the correct format.");
    error.m_detail = detail;
    return error;
}
