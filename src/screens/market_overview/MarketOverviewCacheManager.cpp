/*
 * Tells the generic snapshot cache how to store a MarketOverviewCache as JSON. It supplies the
 * texts the cache uses, the first being the storage name, and encode/decode for both contract
 * lists, the three counts and the refresh time. encode and decode use the same keys, so a field
 * added to one must be added to the other. SymbolPrice has its own stand-alone encoding that
 * yields nothing when a field fails to read, instead of returning partial data.
 */
#include "MarketOverviewCacheManager.h"

using vantorel::SnapshotReader;
using vantorel::SnapshotWriter;

// The entries are positional, so they must follow SnapshotTexts' field order.
const vantorel::SnapshotTexts vantorel::SnapshotCodec<MarketOverviewCache>::texts{
    "MarketOverviewCache",
    "市场概览数据已缓存，时间: ",
    "缓存市场概览数据失败: ",
    "没有找到市场概览缓存数据",
    "解析市场概览缓存数据失败: ",
    "市场概览缓存数据已过期",
    "加载市场概览缓存数据成功，更新时间: ",
    "市场概览缓存数据已清除",
    "清除市场概览缓存数据失败: ",
};

void vantorel::SnapshotCodec<MarketOverviewCache>::encode(const MarketOverviewCache &snapshot, QJsonObject &object,
                                                          SnapshotWriter &writer)
{
    // Each gainer becomes a flat object whose keys match its members; decode reads exactly these
    // keys back.
    QJsonArray gainers;
    for (const DailyGainerContract &gainer : snapshot.topDailyGainers) {
        QJsonObject row;
        writer.text(row, "symbol", gainer.symbol);
        writer.number(row, "dailyChangePercent", gainer.dailyChangePercent);
        writer.number(row, "price", gainer.price);
        writer.number(row, "openPrice", gainer.openPrice);
        writer.number(row, "volume", gainer.volume);
        writer.number(row, "fundingRate", gainer.fundingRate);
        gainers.append(row);
    }
    QJsonArray highVolume;
    for (const HighVolumeContract &contract : snapshot.highVolumeContracts) {
        QJsonObject row;
        writer.text(row, "symbol", contract.symbol);
        writer.number(row, "volume", contract.volume);
        writer.number(row, "priceChangePercent", contract.priceChangePercent);
        writer.number(row, "dailyChangePercent", contract.dailyChangePercent);
        writer.number(row, "fundingRate", contract.fundingRate);
        highVolume.append(row);
    }
    // The two arrays are inserted directly into the object; the scalar fields go through the
    // writer, like each row's fields.
    object.insert(QLatin1String("topDailyGainers"), gainers);
    object.insert(QLatin1String("highVolumeContracts"), highVolume);
    writer.integer(object, "risingContractsCount", snapshot.risingContractsCount);
    writer.integer(object, "fallingContractsCount", snapshot.fallingContractsCount);
    writer.integer(object, "totalContractsCount", snapshot.totalContractsCount);
    // Stored so decode can restore it; the codec's lastUpdated() hands the same value to the
    // cache.
    writer.date(object, "lastUpdated", snapshot.lastUpdated);
}

MarketOverviewCache vantorel::SnapshotCodec<MarketOverviewCache>::decode(const QJsonObject &object,
                                                                         SnapshotReader &reader)
{
    MarketOverviewCache snapshot;
    // The array is walked in stored order, so the gainers and contracts come back in the order
    // they were saved.
    for (const QJsonValue &value : reader.objects(object, "topDailyGainers")) {
        const QJsonObject row = value.toObject();
        std::string symbol = reader.text(row, "symbol");
        const double dailyChangePercent = reader.number(row, "dailyChangePercent");
        const double price = reader.number(row, "price");
        const double openPrice = reader.number(row, "openPrice");
        const double volume = reader.number(row, "volume");
        const double fundingRate = reader.number(row, "fundingRate");
        // The fields are read into locals and then passed positionally, so the argument order must
        // match DailyGainerContract's constructor.
        snapshot.topDailyGainers.emplace_back(std::move(symbol), dailyChangePercent, price, openPrice, volume,
                                              fundingRate);
    }
    for (const QJsonValue &value : reader.objects(object, "highVolumeContracts")) {
        const QJsonObject row = value.toObject();
        // Unlike the gainers, a contract is filled member by member, by name.
        HighVolumeContract contract;
        contract.symbol = reader.text(row, "symbol");
        contract.volume = reader.number(row, "volume");
        contract.priceChangePercent = reader.number(row, "priceChangePercent");
        contract.dailyChangePercent = reader.number(row, "dailyChangePercent");
        contract.fundingRate = reader.number(row, "fundingRate");
        snapshot.highVolumeContracts.push_back(std::move(contract));
    }
    snapshot.risingContractsCount = reader.count(object, "risingContractsCount");
    snapshot.fallingContractsCount = reader.count(object, "fallingContractsCount");
    snapshot.totalContractsCount = reader.count(object, "totalContractsCount");
    snapshot.lastUpdated = reader.date(object, "lastUpdated");
    return snapshot;
}

QJsonObject SymbolPrice::encoded() const
{
    // Uses a fresh writer for each call; the price is stored as text, not as a number.
    SnapshotWriter writer;
    QJsonObject object;
    writer.text(object, "symbol", symbol);
    writer.text(object, "price", price);
    return object;
}

std::optional<SymbolPrice> SymbolPrice::decoded(const QJsonObject &object)
{
    SnapshotReader reader;
    // Both fields are read before failed() is checked, so a failure in either read makes the whole
    // value nullopt.
    SymbolPrice value{reader.text(object, "symbol"), reader.text(object, "price")};
    if (reader.failed())
        return std::nullopt;
    return value;
}
