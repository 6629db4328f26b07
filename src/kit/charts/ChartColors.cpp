/*
 * Gives the chart palette. Some colours are passed through from the design system; two are built
 * here once, in function-local statics. Every accessor returns a reference to a colour that lasts
 * for the whole program.
 */
#include "ChartColors.h"

#include "kit/DesignSystem.h"

namespace ChartColors {

const QColor &orange()
{
    return DesignSystem::SystemColors::orange();
}

const QColor &blue()
{
    // The static is initialised once, on first call, and C++ makes that initialisation
    // thread-safe.
    static const QColor color = QColor::fromRgbF(0.039f, 0.518f, 1.0f);
    return color;
}

const QColor &green()
{
    return DesignSystem::SystemColors::green();
}

const QColor &red()
{
    return DesignSystem::SystemColors::red();
}

const QColor &gray()
{
    static const QColor color = QColor::fromRgbF(0.557f, 0.557f, 0.576f);
    return color;
}

const QColor &white()
{
    return DesignSystem::Colors::white();
}

const QColor &black()
{
    return DesignSystem::Colors::black();
}

} // namespace ChartColors
