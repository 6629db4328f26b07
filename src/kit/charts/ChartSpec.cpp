#include "ChartSpec.h"

#include "kit/DesignSystem.h"

using namespace DesignSystem;

namespace {
constexpr double kGridLineWidth = 0.5;
constexpr double kGridLineOpacity = 0.3;
// Half a caption-2 label stands above the top mark and below the bottom one.
constexpr QMargins kDefaultMargins(0, 7, 0, 7);
} // namespace

ChartTimeAxis::ChartTimeAxis() : gridLine(ChartSpec::defaultGridLine()), labelColor(Colors::textSecondary()) {}

ChartValueAxis::ChartValueAxis() : gridLine(ChartSpec::defaultGridLine()), labelColor(Colors::textSecondary()) {}

ChartSpec::ChartSpec() : background(Qt::transparent), margins(kDefaultMargins) {}

ChartStroke ChartSpec::defaultGridLine()
{
    return ChartStroke::solid(Colors::withOpacity(Colors::textTertiary(), kGridLineOpacity), kGridLineWidth);
}
