#pragma once

#include "MarketOverviewRecords.h"
#include "runtime/SnapshotCache.h"

template <>
struct vantorel::SnapshotCodec<MarketOverviewCache>
{
    static const SnapshotTexts texts;
    static SnapshotTime lastUpdated(const MarketOverviewCache &snapshot) { return snapshot.lastUpdated; }
    static void encode(const MarketOverviewCache &snapshot, QJsonObject &object, SnapshotWriter &writer);
    static MarketOverviewCache decode(const QJsonObject &object, SnapshotReader &reader);
};

// Keeps the market overview's last refresh under "MarketOverviewCache" for 600 seconds.
// Stateless; runs on whichever thread calls it.
class MarketOverviewCacheManager : public vantorel::SnapshotCache<MarketOverviewCache>
{
public:
    using SnapshotCache::SnapshotCache;
};
