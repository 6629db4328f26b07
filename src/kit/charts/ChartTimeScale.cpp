/*
 * Maps plotted times onto slot positions and chooses round times to mark on the axis. fit keeps
 * the plottable times, sorts and de-duplicates them, and takes the shortest gap as the slot. It
 * lengthens that slot if needed so no more than kMaxSlots slots are held, then sets the visible
 * bounds in slot units. marks turns those bounds back into seconds. It tries the steps of kSteps
 * from the shortest and keeps the first whose stepTimes fit the desired count. stepTimes lays
 * candidate local times out in the zone and keeps the valid ones within the range.
 */
#include "ChartTimeScale.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z.
constexpr qint64 kFirstPlottable = -62135596800;
constexpr qint64 kLastPlottable = 253402300799;
constexpr qint64 kDay = 86400;

// A step between two time marks: seconds below a day; days, weeks, months or years above.
struct TimeStep
{
    enum class Unit { seconds, days, weeks, months, years };
    Unit unit;
    int amount;

    // A rough length used to skip steps that would plainly give far too many marks; a month counts
    // as 30.44 days and a year as 365.25.
    double approximateSeconds() const
    {
        switch (unit) {
        case Unit::seconds:
            return amount;
        case Unit::days:
            return amount * double(kDay);
        case Unit::weeks:
            return amount * 7.0 * kDay;
        case Unit::months:
            return amount * 30.44 * kDay;
        case Unit::years:
            break;
        }
        return amount * 365.25 * kDay;
    }
};

// Round steps, shortest first; the sub-day ones divide a day evenly.
constexpr TimeStep kSteps[] = {
    {TimeStep::Unit::seconds, 60},     {TimeStep::Unit::seconds, 120},    {TimeStep::Unit::seconds, 300},
    {TimeStep::Unit::seconds, 600},    {TimeStep::Unit::seconds, 900},    {TimeStep::Unit::seconds, 1800},
    {TimeStep::Unit::seconds, 3600},   {TimeStep::Unit::seconds, 7200},   {TimeStep::Unit::seconds, 10800},
    {TimeStep::Unit::seconds, 14400},  {TimeStep::Unit::seconds, 21600},  {TimeStep::Unit::seconds, 28800},
    {TimeStep::Unit::seconds, 43200},  {TimeStep::Unit::days, 1},         {TimeStep::Unit::days, 2},
    {TimeStep::Unit::days, 3},         {TimeStep::Unit::weeks, 1},        {TimeStep::Unit::weeks, 2},
    {TimeStep::Unit::months, 1},       {TimeStep::Unit::months, 2},       {TimeStep::Unit::months, 3},
    {TimeStep::Unit::months, 6},       {TimeStep::Unit::years, 1},        {TimeStep::Unit::years, 2},
    {TimeStep::Unit::years, 5},        {TimeStep::Unit::years, 10},       {TimeStep::Unit::years, 20},
    {TimeStep::Unit::years, 50},       {TimeStep::Unit::years, 100},      {TimeStep::Unit::years, 200},
    {TimeStep::Unit::years, 500},      {TimeStep::Unit::years, 1000},     {TimeStep::Unit::years, 2000},
    {TimeStep::Unit::years, 5000},
};

// An invalid zone stands for the machine's local time.
QDateTime inZone(qint64 time, const QTimeZone &zone)
{
    return zone.isValid() ? QDateTime::fromSecsSinceEpoch(time, zone) : QDateTime::fromSecsSinceEpoch(time);
}

QDateTime startOfDay(QDate date, const QTimeZone &zone)
{
    return zone.isValid() ? date.startOfDay(zone) : date.startOfDay();
}

QDateTime atLocalTime(QDate date, QTime time, const QTimeZone &zone)
{
    return zone.isValid() ? QDateTime(date, time, zone) : QDateTime(date, time);
}

// The times of `step` between `first` and `last` (both included), ascending, without repeats.
QList<qint64> stepTimes(const TimeStep &step, qint64 first, qint64 last, const QTimeZone &zone)
{
    // The calendar dates of both ends in the zone bound the candidates; times outside [first,
    // last] are dropped below.
    const QDate firstDate = inZone(first, zone).date();
    const QDate lastDate = inZone(last, zone).date();
    QList<QDateTime> candidates;
    switch (step.unit) {
    case TimeStep::Unit::seconds:
        // Each multiple of the step since local midnight on every day in range. For example, 21600
        // gives 00:00, 06:00, 12:00 and 18:00.
        for (QDate date = firstDate; date <= lastDate; date = date.addDays(1))
            for (qint64 second = 0; second < kDay; second += step.amount)
                candidates.append(atLocalTime(date, QTime::fromMSecsSinceStartOfDay(int(second * 1000)), zone));
        break;
    case TimeStep::Unit::days:
    case TimeStep::Unit::weeks: {
        // Counted from the Julian day 0, a Monday, so that weeks begin on Mondays and the marks
        // stay put whatever the first plotted day.
        const qint64 days = step.unit == TimeStep::Unit::weeks ? 7 * step.amount : step.amount;
        for (QDate date = firstDate; date <= lastDate; date = date.addDays(1))
            if (date.toJulianDay() % days == 0)
                candidates.append(startOfDay(date, zone));
        break;
    }
    case TimeStep::Unit::months:
        // Starts at the first of firstDate's month. A step of 3 keeps January, April, July and
        // October, whose month − 1 divides by 3.
        for (QDate month(firstDate.year(), firstDate.month(), 1); month <= lastDate; month = month.addMonths(1))
            if ((month.month() - 1) % step.amount == 0)
                candidates.append(startOfDay(month, zone));
        break;
    case TimeStep::Unit::years:
        // Years divisible by the step. For example, a step of 5 keeps 2020 and 2025.
        for (int year = firstDate.year(); year <= lastDate.year(); ++year)
            if (year % step.amount == 0)
                candidates.append(startOfDay(QDate(year, 1, 1), zone));
        break;
    }
    QList<qint64> times;
    for (const QDateTime &candidate : candidates) {
        // A local time skipped by a clock change has no instant.
        if (!candidate.isValid())
            continue;
        const qint64 time = candidate.toSecsSinceEpoch();
        if (time >= first && time <= last)
            times.append(time);
    }
    // Keeps the result ascending and free of repeats whatever the zone's clock changes do to the
    // candidate instants.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

} // namespace

bool ChartTimeScale::isPlottable(qint64 time)
{
    return time >= kFirstPlottable && time <= kLastPlottable;
}

QString ChartTimeScale::label(qint64 time, const QTimeZone &zone)
{
    return inZone(time, zone).toString(QStringLiteral("MM-dd HH:mm"));
}

ChartTimeScale ChartTimeScale::fit(const QList<qint64> &times, bool withBars)
{
    QList<qint64> sorted;
    sorted.reserve(times.size());
    for (qint64 time : times)
        if (isPlottable(time))
            sorted.append(time);
    std::sort(sorted.begin(), sorted.end());
    // De-duplicating leaves only positive gaps between neighbours.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    ChartTimeScale scale;
    if (sorted.isEmpty())
        return scale;
    scale.m_empty = false;
    scale.m_origin = sorted.front();
    const qint64 span = sorted.back() - sorted.front();
    qint64 gap = 0;
    for (qsizetype i = 1; i < sorted.size(); ++i)
        gap = gap == 0 ? sorted[i] - sorted[i - 1] : std::min(gap, sorted[i] - sorted[i - 1]);
    if (gap == 0)
        gap = kLoneSlotSeconds;
    // Ceiling of span / (kMaxSlots − 1). For example, a span of 7996 s gives (7996 + 3998) / 3999
    // = 2, so 3999 slots at most.
    const qint64 shortest = (span + kMaxSlots - 2) / (kMaxSlots - 1);
    scale.m_slotSeconds = std::max({gap, shortest, qint64(1)});

    const double last = double(span) / double(scale.m_slotSeconds);
    const qint64 lastSlot = std::llround(last);
    // For example, slot 3600 with times 0, 3600 and 10800 gives last 3 and 4 slots, with position
    // 2 left empty.
    scale.m_slotCount = int(lastSlot + 1);
    // Bars get half a slot of room at each end; a lone time gets −0.5..0.5 so the span is never
    // zero.
    if (withBars || span == 0) {
        scale.m_lower = -0.5;
        // The max keeps the last bar's whole slot inside when the last time lies just short of a
        // whole position.
        scale.m_upper = std::max(last, double(lastSlot)) + 0.5;
    } else {
        scale.m_lower = 0;
        scale.m_upper = last;
    }
    return scale;
}

double ChartTimeScale::position(qint64 time) const
{
    // For example, origin 1000 and slot 3600 put time 8200 at position 2.
    return double(time - m_origin) / double(m_slotSeconds);
}

int ChartTimeScale::slot(qint64 time) const
{
    const qint64 slot = std::llround(position(time));
    // The max with 0 keeps the clamp range valid on an empty scale, whose slotCount is 0.
    return int(std::clamp<qint64>(slot, 0, std::max(m_slotCount - 1, 0)));
}

QList<ChartAxisMark> ChartTimeScale::marks(int desiredCount, const QTimeZone &zone) const
{
    if (m_empty)
        return {};
    desiredCount = std::max(desiredCount, 1);
    const double slot = double(m_slotSeconds);
    // Ceil and floor keep both ends inside the visible span. For example, lower −0.5 with a 3600 s
    // slot gives origin − 1800.
    const qint64 first = m_origin + qint64(std::ceil(m_lower * slot));
    const qint64 last = m_origin + qint64(std::floor(m_upper * slot));
    const double span = double(last - first);

    QList<qint64> chosen;
    for (const TimeStep &step : kSteps) {
        // Steps that would give far too many marks are not even tried.
        if (span / step.approximateSeconds() > desiredCount + 1)
            continue;
        chosen = stepTimes(step, first, last, zone);
        // The first step, shortest first, whose marks fit the count wins.
        if (chosen.size() <= desiredCount)
            break;
    }
    QList<ChartAxisMark> marks;
    marks.reserve(chosen.size());
    for (qint64 time : chosen)
        marks.append({position(time), label(time, zone)});
    return marks;
}
