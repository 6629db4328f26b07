#include "SnapshotTime.h"

#include "core/TimeUtil.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace vantorel {

namespace {
constexpr double kReferenceDateUnixSeconds = 978307200.0;
}

SnapshotTime systemNow()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

double referenceDateSeconds(SnapshotTime time)
{
    return static_cast<double>(time.time_since_epoch().count()) / 1e6 - kReferenceDateUnixSeconds;
}

SnapshotTime fromReferenceDateSeconds(double seconds)
{
    const double micros = std::round((seconds + kReferenceDateUnixSeconds) * 1e6);
    return SnapshotTime(std::chrono::microseconds(static_cast<int64_t>(micros)));
}

bool isOlderThan(SnapshotTime time, SnapshotTime now, std::chrono::seconds lifetime)
{
    return now - time > lifetime;
}

std::string dateDescription(SnapshotTime time)
{
    return utcText(std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
}

QString localTimeOfDay(SnapshotTime time)
{
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(
        std::chrono::floor<std::chrono::milliseconds>(time).time_since_epoch().count());
    // The locale's long time format without its time-zone name: hours, minutes, seconds.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale().toString(moment.toLocalTime().time(), format.trimmed());
}

} // namespace vantorel
