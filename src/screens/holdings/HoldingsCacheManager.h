#pragma once

#include "HoldingsRecords.h"
#include "runtime/SnapshotCache.h"

template <>
struct vantorel::SnapshotCodec<HoldingsCache>
{
    static const SnapshotTexts texts;
    static SnapshotTime lastUpdated(const HoldingsCache &snapshot) { return snapshot.lastUpdated; }
    static void encode(const HoldingsCache &snapshot, QJsonObject &object, SnapshotWriter &writer);
    static HoldingsCache decode(const QJsonObject &object, SnapshotReader &reader);
};

// Keeps the holdings scan's last finished result under "HoldingsCache" for 600 seconds.
// Stateless; runs on whichever thread calls it.
class HoldingsCacheManager : public vantorel::SnapshotCache<HoldingsCache>
{
public:
    using SnapshotCache::SnapshotCache;
};
