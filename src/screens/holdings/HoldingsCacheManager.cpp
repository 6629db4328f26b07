/*
 * Maps the holdings snapshot to and from JSON for the shared snapshot cache: texts gives its key
 * and messages, and two parallel tables pair each row member with its JSON key by position, so
 * encode and decode walk the same nine pairs.
 */
#include "HoldingsCacheManager.h"

using vantorel::SnapshotReader;
using vantorel::SnapshotWriter;

// The first entry is the storage key; the rest are the cache's messages for each outcome.
const vantorel::SnapshotTexts vantorel::SnapshotCodec<HoldingsCache>::texts{
    "HoldingsCache",
    "大户持仓量数据已缓存，时间: ",
    "缓存大户持仓量数据失败: ",
    "没有找到大户持仓量缓存数据",
    "解析大户持仓量缓存数据失败: ",
    "大户持仓量缓存数据已过期",
    "加载大户持仓量缓存数据成功，更新时间: ",
    "大户持仓量缓存数据已清除",
    "清除大户持仓量缓存数据失败: ",
};

namespace {

// The row's members, in field order.
constexpr std::string SymbolData::*kRowFields[] = {
    &SymbolData::symbol,
    &SymbolData::longShortRatio,
    &SymbolData::longAccount,
    &SymbolData::shortAccount,
    &SymbolData::priceChangePercent,
    &SymbolData::fundingRate,
    &SymbolData::accountLongShortRatio,
    &SymbolData::accountLongAccount,
    &SymbolData::accountShortAccount,
};
// Must stay index-aligned with kRowFields: entry 1 pairs "longShortRatio" with
// &SymbolData::longShortRatio, and so on for all nine.
constexpr const char *kRowKeys[] = {
    "symbol",      "longShortRatio",        "longAccount",        "shortAccount",       "priceChangePercent",
    "fundingRate", "accountLongShortRatio", "accountLongAccount", "accountShortAccount",
};
// Catches a table that gained an entry without its partner, though not two entries swapped.
static_assert(std::size(kRowFields) == std::size(kRowKeys));

} // namespace

void vantorel::SnapshotCodec<HoldingsCache>::encode(const HoldingsCache &snapshot, QJsonObject &object,
                                                    SnapshotWriter &writer)
{
    QJsonArray rows;
    // Rows go into the array in list order, which is scan order.
    for (const SymbolData &data : snapshot.filteredSymbols) {
        QJsonObject row;
        for (size_t i = 0; i < std::size(kRowFields); ++i)
            writer.text(row, kRowKeys[i], data.*kRowFields[i]);
        rows.append(row);
    }
    object.insert(QLatin1String("filteredSymbols"), rows);
    writer.date(object, "lastUpdated", snapshot.lastUpdated);
}

HoldingsCache vantorel::SnapshotCodec<HoldingsCache>::decode(const QJsonObject &object, SnapshotReader &reader)
{
    HoldingsCache snapshot;
    // Rows are pushed in array order, so the restored list keeps the order encode wrote.
    for (const QJsonValue &value : reader.objects(object, "filteredSymbols")) {
        const QJsonObject row = value.toObject();
        SymbolData data;
        for (size_t i = 0; i < std::size(kRowFields); ++i)
            data.*kRowFields[i] = reader.text(row, kRowKeys[i]);
        snapshot.filteredSymbols.push_back(std::move(data));
    }
    snapshot.lastUpdated = reader.date(object, "lastUpdated");
    return snapshot;
}
