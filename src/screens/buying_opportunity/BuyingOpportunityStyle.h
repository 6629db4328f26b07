#pragma once

#include "kit/DesignSystem.h"

// The buying-opportunity screen's own metrics, in points; colours, fonts, the spacing scale
// and corner radii come from DesignSystem.
namespace BuyingOpportunityStyle {

// The gap between neighbours where the screen names none.
inline constexpr int kDefaultSpacing = int(DesignSystem::Spacing::sm);
// The room the loading view keeps for its radar, which draws at its own 400 x 400 over it.
inline constexpr int kRadarFrame = 200;
// The widest the welcome card grows.
inline constexpr int kWelcomeMaxWidth = 600;
inline constexpr int kWelcomeEmblem = 120;
inline constexpr double kWelcomeEmblemSymbol = 60;
inline constexpr double kFeatureSymbol = 20;
inline constexpr int kFeatureSymbolWidth = 24;
inline constexpr double kMessageSymbol = 50;
inline constexpr double kHeaderButtonSymbol = 16;
inline constexpr double kClockSymbol = 12;
// The status bar's spinner: a 20-point indicator drawn at 0.8 of its size in its own box.
inline constexpr int kSpinnerBox = 20;
inline constexpr double kSpinnerScale = 0.8;
// The faint cyan line under the header and the card's green outline.
inline constexpr double kHeaderRuleOpacity = 0.2;
inline constexpr double kCardBorderOpacity = 0.3;
inline constexpr double kWelcomeEmblemOpacity = 0.1;

} // namespace BuyingOpportunityStyle
