/*
 * Converts between the program's microsecond time points and the forms it stores and shows: a
 * double of seconds from the reference date, a UTC text for console lines, and a localised time of
 * day. The stored form shifts the Unix epoch count by a fixed number of seconds. Reading it back
 * rounds to the nearest microsecond, so a value written and read again lands on the same tick. The
 * time-of-day text comes from ICU's medium time format in a chosen locale and zone.
 */
#include "SnapshotTime.h"

#include "core/TimeUtil.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace vantorel {

namespace {
// The reference date's distance from the Unix epoch in seconds; subtracted when storing, added
// back when reading.
constexpr double kReferenceDateUnixSeconds = 978307200.0;
}

SnapshotTime systemNow()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

double referenceDateSeconds(SnapshotTime time)
{
    // Microseconds become seconds first, then the offset is taken: a time 1.5 s past the reference
    // date gives 1.5.
    return static_cast<double>(time.time_since_epoch().count()) / 1e6 - kReferenceDateUnixSeconds;
}

SnapshotTime fromReferenceDateSeconds(double seconds)
{
    // Rounding rather than truncating: a product such as 1499999.9999 must become 1500000, not
    // 1499999.
    const double micros = std::round((seconds + kReferenceDateUnixSeconds) * 1e6);
    return SnapshotTime(std::chrono::microseconds(static_cast<int64_t>(micros)));
}

bool isOlderThan(SnapshotTime time, SnapshotTime now, std::chrono::seconds lifetime)
{
    return now - time > lifetime;
}

std::string dateDescription(SnapshotTime time)
{
    // floor, not a cast, so a time before the epoch with a fraction goes to the earlier whole
    // second.
    return utcText(std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
}

QString localTimeOfDay(SnapshotTime time)
{
    return timeOfDay(time, QLocale(), QTimeZone::systemTimeZoneId());
}

QString timeOfDay(SnapshotTime time, const QLocale &locale, const QByteArray &zoneId)
{
    // The locale's own medium time pattern (hours, minutes, seconds; no date, no zone) rather
    // than an edited longer one: its literal texts, day-period marks and digits stay whole.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    // A tag ICU cannot read takes the neutral pattern, 24 hours.
    if (U_FAILURE(status) || icuLocale.isBogus())
        icuLocale = icu::Locale::getRoot();
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, icuLocale));
    if (!format)
        return QString();
    // adoptTimeZone takes ownership of the zone ICU creates; an empty id keeps ICU's default zone.
    format->adoptTimeZone(zoneId.isEmpty()
                              ? icu::TimeZone::createDefault()
                              : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.toStdString())));
    // UDate counts milliseconds since the Unix epoch, so the microseconds are floored to whole
    // milliseconds.
    const auto millis = std::chrono::floor<std::chrono::milliseconds>(time).time_since_epoch().count();
    icu::UnicodeString text;
    format->format(static_cast<UDate>(millis), text);
    // ICU's text is UTF-16 like QString, so its buffer is copied as QChars of the same length.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace vantorel
