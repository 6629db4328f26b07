#include "ChartValueScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kOnMark = 1e-9;

// A round step not shorter than `raw`.
double roundStep(double raw)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= raw)
            return factor * magnitude;
    return 10.0 * magnitude;
}

} // namespace

ChartValueScale ChartValueScale::fit(const QList<double> &values, int desiredCount, bool includesZero)
{
    ChartValueScale scale;
    bool any = false;
    double low = 0;
    double high = 0;
    for (double value : values) {
        if (!std::isfinite(value))
            continue;
        low = any ? std::min(low, value) : value;
        high = any ? std::max(high, value) : value;
        any = true;
    }
    if (!any) {
        low = 0;
        high = 1;
    }
    if (includesZero) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    if (low == high) {
        // One value: a span around it, so that it sits in the middle of the chart.
        const double half = low == 0 ? 1.0 : std::abs(low) * 0.1;
        if (includesZero && low == 0) {
            high = half;
        } else {
            low -= half;
            high += half;
        }
    }
    scale.m_lower = low;
    scale.m_upper = high;

    const double span = high - low;
    const double raw = span / std::max(desiredCount, 1);
    if (!std::isfinite(span) || !std::isnormal(raw))
        return scale;
    const double step = roundStep(raw);
    // A value a rounding error past a mark still counts as on it.
    const double firstIndex = std::floor(low / step + kOnMark);
    const double lastIndex = std::ceil(high / step - kOnMark);
    // Beyond this a mark's index no longer says where it stands.
    if (std::abs(firstIndex) > 1e15 || std::abs(lastIndex) > 1e15)
        return scale;
    scale.m_step = step;
    scale.m_firstIndex = qint64(firstIndex);
    scale.m_lastIndex = qint64(lastIndex);
    scale.m_lower = firstIndex * step;
    scale.m_upper = lastIndex * step;
    return scale;
}

QList<ChartAxisMark> ChartValueScale::marks(const Formatter &format) const
{
    QList<ChartAxisMark> marks;
    if (m_step == 0)
        return marks;
    for (qint64 index = m_firstIndex; index <= m_lastIndex; ++index) {
        // A whole multiple of the step, so that zero is exactly zero.
        const double value = double(index) * m_step;
        marks.append({value, format ? format(value) : QString::number(value)});
    }
    return marks;
}
