/*
 * Default constructors: both axes start with the shared thin grid line and secondary-text labels,
 * and a spec starts with a transparent background.
 */
#include "ChartSpec.h"

#include "kit/DesignSystem.h"

using namespace DesignSystem;

namespace {
constexpr double kGridLineWidth = 0.5;
constexpr double kGridLineOpacity = 0.3;
} // namespace

ChartTimeAxis::ChartTimeAxis() : gridLine(ChartSpec::defaultGridLine()), labelColor(Colors::textSecondary()) {}

ChartValueAxis::ChartValueAxis() : gridLine(ChartSpec::defaultGridLine()), labelColor(Colors::textSecondary()) {}

ChartSpec::ChartSpec() : background(Qt::transparent) {}

ChartStroke ChartSpec::defaultGridLine()
{
    // Tertiary text colour at 0.3 opacity, half a point wide.
    return ChartStroke::solid(Colors::withOpacity(Colors::textTertiary(), kGridLineOpacity), kGridLineWidth);
}
