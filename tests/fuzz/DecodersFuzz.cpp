// Any bytes given to the reply decoders either decode or throw the decoding error.
#include "client/ApiError.h"
#include "client/UrlSession.h"
#include "client/WireRecords.h"
#include "core/Decimal.h"
#include "core/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// `padded` holds the same bytes as `exact` with room after them, as replies from the
// session have, so both the in-place and the copying read are fuzzed.
template <typename Record>
void tryDecode(const std::string &padded, const std::string &exact)
{
    try {
        decodeRecord<Record>(padded);
    } catch (const ApiError &) {
    }
    try {
        for (const Record &record : decodeRecordList<Record>(exact))
            (void)encodeRecord(record);
    } catch (const ApiError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string body(reinterpret_cast<const char *>(data), size);
    std::string padded;
    padded.reserve(size + UrlSession::kBodyPadding);
    padded.assign(body);
    tryDecode<ExchangeInfo>(padded, body);
    tryDecode<Symbol24hrStats>(padded, body);
    tryDecode<FundingRate>(padded, body);
    tryDecode<TopTraderRatio>(padded, body);
    tryDecode<FundingRateHistory>(padded, body);
    tryDecode<OpenInterestData>(padded, body);
    tryDecode<OpenInterestHistoryData>(padded, body);
    tryDecode<KlineData>(padded, body);
    (void)vantorel::parseDecimal(body);
    if (vantorel::isValidUtf8(body))
        (void)vantorel::firstCharacters(body, 100);
    return 0;
}
