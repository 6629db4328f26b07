#pragma once

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPalette>
#include <QRadialGradient>
#include <QRectF>

#include <utility>

// The application's one look: a dark theme with a cyan accent. Every value is a constant,
// built once on first read (safe from any thread) and the same for the life of the process.
// Sizes are points, drawn as logical pixels.
namespace DesignSystem {

namespace Colors {

// Opaque sRGB colours.
const QColor &primary();
const QColor &primaryDark();
const QColor &accent();
const QColor &background();
const QColor &surface();
const QColor &surfaceElevated();
const QColor &surfaceHighest();
const QColor &textPrimary();
const QColor &textSecondary();
const QColor &textTertiary();
const QColor &success();
const QColor &warning();
const QColor &error();
const QColor &info();
const QColor &bullish();
const QColor &bearish();
const QColor &neutral();

// Plain white, black and fully transparent: content drawn on the primary gradient, shadow
// colours and a gradient's fade-out stop.
const QColor &white();
const QColor &black();
const QColor &clear();

// Gradients are laid over the area they fill: the linear ones run from its top-leading to its
// bottom-trailing corner, the glow spreads from its centre over 100 points.
QLinearGradient primaryGradient(const QRectF &area);
QLinearGradient cardGradient(const QRectF &area);
QRadialGradient glowGradient(const QRectF &area);

// The colour with its opacity replaced by `opacity` (0 to 1).
QColor withOpacity(const QColor &color, double opacity);

// The colour `amount` (0 to 1) of the way from `from` to `to`, every channel and the opacity
// mixed alike: what a view shows midway through a colour transition.
QColor mix(const QColor &from, const QColor &to, double amount);

} // namespace Colors

// The standard signal colours of a dark desktop theme, for the few views that use one
// besides the tokens (the connection states).
namespace SystemColors {
const QColor &green();
const QColor &orange();
const QColor &red();
// Secondary label text on a dark background (white at 55 %).
const QColor &secondaryLabel();
// The background of a small control on the dark theme.
const QColor &controlBackground();
// The face of a bordered push button on the dark theme, pressed or not, and its thin outline.
const QColor &buttonFace();
const QColor &buttonFacePressed();
const QColor &buttonOutline();
} // namespace SystemColors

// How a font is drawn: the default design is Inter (Noto Sans CJK SC for Chinese); the rounded
// design uses the default family, as no rounded face is packaged; monospaced is JetBrains Mono.
enum class FontDesign { Default, Rounded, Monospaced };

// A font of `size` logical pixels, so a 17-point body is 17 pixels and text lines up with the
// other sizes, which are points drawn as logical pixels too.
// A family that is not installed falls back to the next one and then to the system's default.
QFont systemFont(int size, QFont::Weight weight = QFont::Normal, FontDesign design = FontDesign::Default);

// The font with its weight replaced, size and design kept.
QFont withWeight(QFont font, QFont::Weight weight);

namespace Typography {

QFont largeTitle();
QFont title1();
QFont title2();
QFont title3();
QFont body();
QFont bodyEmphasized();
QFont callout();
QFont subheadline();
QFont footnote();
QFont caption();
QFont caption2();
QFont mono();
QFont monoLarge();
QFont monoSmall();

} // namespace Typography

// The desktop's own text styles, for the few texts drawn in one rather than in a token (the
// charts' axis labels and legend).
namespace SystemTextStyles {
// The smallest caption: 11 points, regular weight, default design.
QFont caption2();
} // namespace SystemTextStyles

namespace Spacing {
inline constexpr double xs = 4;
inline constexpr double sm = 8;
inline constexpr double md = 16;
inline constexpr double lg = 24;
inline constexpr double xl = 32;
inline constexpr double xxl = 48;
} // namespace Spacing

namespace CornerRadius {
inline constexpr double sm = 8;
inline constexpr double md = 12;
inline constexpr double lg = 16;
inline constexpr double xl = 20;
} // namespace CornerRadius

// A shadow preset: blur radius and offset in points, positive y downward.
struct ShadowConfig
{
    ShadowConfig(QColor color, double radius, double x, double y)
        : color(std::move(color)), radius(radius), x(x), y(y)
    {
    }
    const QColor color;
    const double radius;
    const double x;
    const double y;
};

namespace Shadows {
const ShadowConfig &subtle();
const ShadowConfig &medium();
const ShadowConfig &strong();
const ShadowConfig &glow();
} // namespace Shadows

// The dark palette for Qt's own controls (scroll bars, sliders, text fields), so
// that they sit in the theme without a colour of their own.
QPalette palette();

} // namespace DesignSystem
