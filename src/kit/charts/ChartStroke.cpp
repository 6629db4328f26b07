#include "ChartStroke.h"

namespace {
constexpr double kMiterLimit = 10;
} // namespace

ChartStroke ChartStroke::solid(const QColor &color, double width)
{
    return {ChartFill::solid(color), width, {}};
}

ChartStroke ChartStroke::dashed(const QColor &color, double width, QList<double> dashes)
{
    return {ChartFill::solid(color), width, std::move(dashes)};
}

ChartStroke ChartStroke::gradient(const ChartFill &fill, double width)
{
    return {fill, width, {}};
}

QPen ChartStroke::pen(const QRectF &box) const
{
    QPen pen(fill.brushOver(box), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(kMiterLimit);
    if (!dashes.isEmpty()) {
        // A pen measures its dashes in line widths; an odd list repeats to pair every dash
        // with a gap.
        const double unit = width > 0 ? width : 1;
        QList<qreal> pattern;
        for (int round = 0; round < (dashes.size() % 2 == 0 ? 1 : 2); ++round)
            for (double length : dashes)
                pattern.append(length / unit);
        pen.setDashPattern(pattern);
    }
    return pen;
}
