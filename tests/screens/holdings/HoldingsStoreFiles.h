#pragma once

#include "runtime/SnapshotCache.h"
#include "runtime/SnapshotTime.h"
#include "screens/holdings/HoldingsCacheManager.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

// The snapshot store's file as the holdings cache tests write and read it themselves.
namespace HoldingsStoreFiles {

using vantorel::SnapshotStore;
using vantorel::SnapshotTime;

inline const SnapshotTime kNow = vantorel::fromReferenceDateSeconds(740'000'000.25);

inline HoldingsCacheManager managerAt(SnapshotTime now)
{
    return HoldingsCacheManager([now] { return now; });
}

inline SymbolData row(const std::string &symbol, const std::string &ratio)
{
    return {symbol, ratio, "0.4500", "0.5500", "-1.250", "0.00010000", "0.8100", "0.4475", "0.5525"};
}

inline QVariant storedValue()
{
    return QSettings(QStringLiteral("Vantorel"), QStringLiteral("Vantorel")).value(QStringLiteral("HoldingsCache"));
}

inline constexpr char kValidRow[] = R"({"symbol":"AUSDT","longShortRatio":"0.8","longAccount":"0.44",)"
                                   R"("shortAccount":"0.56","priceChangePercent":"1.5","fundingRate":"0",)"
                                   R"("accountLongShortRatio":"N/A","accountLongAccount":"N/A","accountShortAccount":"N/A"})";

// A stored entry of `rows` copies of the valid row, taken `lastUpdated` seconds after 2001.
inline QByteArray jsonWith(int rows, const char *lastUpdated = "740000000.25")
{
    QByteArray json = R"({"filteredSymbols":[)";
    json.reserve(qsizetype(rows) * (sizeof kValidRow + 1) + 64);
    for (int i = 0; i < rows; ++i)
        json += (i ? "," : "") + QByteArray(kValidRow);
    return json + R"(],"lastUpdated":)" + lastUpdated + "}";
}

inline QByteArray validJson()
{
    return jsonWith(1);
}

// Writes the preferences file with `json` as its entry, in the settings store's own form,
// padded with a comment line to `size` bytes when that is more. Far quicker than the store
// for an entry of tens of megabytes.
inline bool writeStoreFile(const QByteArray &json, qint64 size)
{
    QByteArray content = "[General]\nHoldingsCache=\"@ByteArray(";
    content.reserve(json.size() * 5 / 4);
    for (const char c : json) {
        if (c == '"' || c == '\\')
            content += '\\';
        content += c;
    }
    content += ")\"\n";
    if (size > content.size())
        content += ';' + QByteArray(size - content.size() - 1, 'x');
    QFile file(SnapshotStore::fileName());
    return QDir().mkpath(QFileInfo(file).path()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

// Writes the preferences file with only an entry of another program's, `blobBytes` bytes
// of value long.
inline bool writeForeignStoreFile(qint64 blobBytes)
{
    const QByteArray content = "[Foreign]\nblob=" + QByteArray(blobBytes, 'x') + '\n';
    QFile file(SnapshotStore::fileName());
    return blobBytes >= 0 && QDir().mkpath(QFileInfo(file).path()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

// The preferences file's bytes as they lie on disk; empty when there is none.
inline QByteArray storeFileBytes()
{
    QFile file(SnapshotStore::fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace HoldingsStoreFiles
