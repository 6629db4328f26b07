#pragma once

#include <QByteArray>
#include <QString>

class QLocale;

#include <chrono>
#include <functional>
#include <string>

namespace vantorel {

// A moment as the stored snapshots keep it: microseconds are what a double of seconds
// since 2001 carries back and forth without change.
using SnapshotTime = std::chrono::sys_time<std::chrono::microseconds>;
// Where a model reads the current time; tests put their own clock in.
using WallClock = std::function<SnapshotTime()>;

SnapshotTime systemNow();

// Seconds since 2001-01-01 00:00:00 UTC, the stored snapshots' date number.
double referenceDateSeconds(SnapshotTime time);
SnapshotTime fromReferenceDateSeconds(double seconds);

// Older than `lifetime` strictly; a time in the future is never expired.
bool isOlderThan(SnapshotTime time, SnapshotTime now, std::chrono::seconds lifetime);

// "yyyy-MM-dd HH:mm:ss +0000", the form of a date in console lines.
std::string dateDescription(SnapshotTime time);

// The local time of day, hours to seconds, in the user's locale and no date (the
// "last update" texts of the scans).
QString localTimeOfDay(SnapshotTime time);
// The same in a given locale and IANA time zone ("Europe/Berlin"); an unknown zone is UTC.
QString timeOfDay(SnapshotTime time, const QLocale &locale, const QByteArray &zoneId);

} // namespace vantorel
