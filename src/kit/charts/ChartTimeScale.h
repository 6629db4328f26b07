#pragma once

#include "kit/charts/ChartAxisMark.h"

#include <QList>
#include <QTimeZone>

// Where a chart's times fall along its horizontal axis, and which times it marks. Built once
// per chart from every time the chart plots; a plain value, any thread.
//
// Positions are counted in slots from the earliest time. A slot is the shortest gap between
// two plotted times, so the bars of evenly spaced rows stand at the whole positions 0, 1, 2, …
// where a bar series puts them, and rows that are missing leave their slot empty.
class ChartTimeScale
{
public:
    // A slot never gets so short that a chart would hold more slots than this.
    static constexpr int kMaxSlots = 4000;
    // The slot of a chart with only one time.
    static constexpr qint64 kLoneSlotSeconds = 3600;

    // `times` in seconds since the epoch, in any order; times that are not plottable are left
    // out. Charts with bars keep half a slot free before the first and after the last slot.
    static ChartTimeScale fit(const QList<qint64> &times, bool withBars);

    // Times from the year 1 to the year 9999: a date outside can only come from bad data.
    static bool isPlottable(qint64 time);

    // "MM-dd HH:mm" of the time, in the zone.
    static QString label(qint64 time, const QTimeZone &zone);

    bool isEmpty() const { return m_empty; }
    qint64 origin() const { return m_origin; }
    qint64 slotSeconds() const { return m_slotSeconds; }
    // The visible span, in positions.
    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    // Number of whole positions from the first plotted time to the last, both included.
    int slotCount() const { return m_slotCount; }

    double position(qint64 time) const;
    // The whole position nearest to the time (between 0 and slotCount() - 1 for a plotted time).
    int slot(qint64 time) const;

    // About `desiredCount` (never more) times inside the visible span at round local times
    // of the zone (whole minutes, hours, days, Mondays, first days of a month or of a year),
    // each labelled "MM-dd HH:mm". None for an empty scale.
    QList<ChartAxisMark> marks(int desiredCount, const QTimeZone &zone) const;

private:
    bool m_empty = true;
    qint64 m_origin = 0;
    qint64 m_slotSeconds = kLoneSlotSeconds;
    double m_lower = 0;
    double m_upper = 1;
    int m_slotCount = 0;
};
