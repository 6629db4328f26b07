// Any bytes given to the reply decoders either decode or throw the decoding error.
#include "client/ApiError.h"
#include "client/WireRecords.h"
#include "core/Decimal.h"
#include "core/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

template <typename Record>
void tryDecode(const std::string &body)
{
    try {
        decodeRecord<Record>(body);
    } catch (const ApiError &) {
    }
    try {
        for (const Record &record : decodeRecordList<Record>(body))
            (void)encodeRecord(record);
    } catch (const ApiError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string body(reinterpret_cast<const char *>(data), size);
    tryDecode<ExchangeInfo>(body);
    tryDecode<Symbol24hrStats>(body);
    tryDecode<FundingRate>(body);
    tryDecode<TopTraderRatio>(body);
    tryDecode<FundingRateHistory>(body);
    tryDecode<OpenInterestData>(body);
    tryDecode<OpenInterestHistoryData>(body);
    tryDecode<KlineData>(body);
    (void)vantorel::parseDecimal(body);
    if (vantorel::isValidUtf8(body))
        (void)vantorel::firstCharacters(body, 100);
    return 0;
}
