/*
 * Defines the theme's constants as accessor functions, each backed by a function-local static and
 * returned by reference for colours and shadows, or by value for fonts. Two macros generate the
 * colour and font accessors and are undefined after use. Derived values are built on top of the
 * tokens: gradients and shadows read colour tokens through withOpacity, and palette() maps colour
 * tokens onto Qt's palette roles. Every font goes through systemFont, which picks its family list
 * from the design.
 */
#include "DesignSystem.h"

#include <QStringList>

namespace DesignSystem {

namespace {

// The alpha is fixed at 1, so every token built through this helper is opaque.
QColor srgb(float red, float green, float blue)
{
    return QColor::fromRgbF(red, green, blue, 1.0f);
}

// Each token is a function-local static: built once on first read, thread-safe.
#define VANTOREL_COLOR_TOKEN(name, value) \
    const QColor &name()                  \
    {                                     \
        static const QColor color = value; \
        return color;                     \
    }

} // namespace

namespace Colors {

// Each line expands to an accessor named after the token. The returned reference points at a
// static, so a caller may keep it for the life of the process.
VANTOREL_COLOR_TOKEN(primary, srgb(0.0f, 0.8f, 1.0f))
VANTOREL_COLOR_TOKEN(primaryDark, srgb(0.0f, 0.6f, 0.8f))
VANTOREL_COLOR_TOKEN(accent, srgb(0.4f, 0.9f, 1.0f))
VANTOREL_COLOR_TOKEN(background, srgb(0.05f, 0.05f, 0.08f))
VANTOREL_COLOR_TOKEN(surface, srgb(0.08f, 0.08f, 0.12f))
VANTOREL_COLOR_TOKEN(surfaceElevated, srgb(0.12f, 0.12f, 0.18f))
VANTOREL_COLOR_TOKEN(surfaceHighest, srgb(0.15f, 0.15f, 0.22f))
VANTOREL_COLOR_TOKEN(textPrimary, QColor(Qt::white))
VANTOREL_COLOR_TOKEN(textSecondary, srgb(0.7f, 0.7f, 0.8f))
VANTOREL_COLOR_TOKEN(textTertiary, srgb(0.5f, 0.5f, 0.6f))
VANTOREL_COLOR_TOKEN(success, srgb(0.0f, 0.8f, 0.4f))
VANTOREL_COLOR_TOKEN(warning, srgb(1.0f, 0.6f, 0.0f))
VANTOREL_COLOR_TOKEN(error, srgb(1.0f, 0.3f, 0.3f))
VANTOREL_COLOR_TOKEN(info, srgb(0.2f, 0.6f, 1.0f))
// Same components as success and error, but tokens of their own.
VANTOREL_COLOR_TOKEN(bullish, srgb(0.0f, 0.8f, 0.4f))
VANTOREL_COLOR_TOKEN(bearish, srgb(1.0f, 0.3f, 0.3f))
VANTOREL_COLOR_TOKEN(neutral, srgb(0.6f, 0.6f, 0.7f))
VANTOREL_COLOR_TOKEN(white, QColor(Qt::white))
VANTOREL_COLOR_TOKEN(black, QColor(Qt::black))
VANTOREL_COLOR_TOKEN(clear, QColor(Qt::transparent))

QColor withOpacity(const QColor &color, double opacity)
{
    // Only the alpha is replaced; red, green and blue are copied unchanged, so
    // withOpacity(primary(), 0.3) is the primary colour at 30 %.
    QColor result = color;
    result.setAlphaF(static_cast<float>(opacity));
    return result;
}

QColor mix(const QColor &from, const QColor &to, double amount)
{
    // Each channel, alpha included, is from + (to − from) × amount. So amount 0 gives `from`, 1
    // gives `to`, and 0.5 between black and white gives 0.5 in every colour channel.
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * amount);
}

QLinearGradient primaryGradient(const QRectF &area)
{
    // Gradient coordinates are the area's own, so the caller must pass the rectangle it fills in
    // the painter's coordinates. The colour then changes along the diagonal from top-left to
    // bottom-right.
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, primary());
    gradient.setColorAt(1, primaryDark());
    return gradient;
}

QLinearGradient cardGradient(const QRectF &area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, surface());
    gradient.setColorAt(1, surfaceElevated());
    return gradient;
}

QRadialGradient glowGradient(const QRectF &area)
{
    // The radius is a fixed 100 whatever the area's size, so only its centre is used. The primary
    // colour at 30 % opacity fades to transparent at that radius.
    QRadialGradient gradient(area.center(), 100);
    gradient.setColorAt(0, withOpacity(primary(), 0.3));
    gradient.setColorAt(1, clear());
    return gradient;
}

} // namespace Colors

namespace SystemColors {

// A set separate from Colors but made by the same macro. Several of these tokens carry their own
// alpha, and controlBackground is given in 0–255 integer components.
VANTOREL_COLOR_TOKEN(green, srgb(0.188f, 0.820f, 0.345f))
VANTOREL_COLOR_TOKEN(orange, srgb(1.0f, 0.624f, 0.039f))
VANTOREL_COLOR_TOKEN(red, srgb(1.0f, 0.271f, 0.227f))
VANTOREL_COLOR_TOKEN(secondaryLabel, QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.55f))
VANTOREL_COLOR_TOKEN(controlBackground, QColor(30, 30, 30))
VANTOREL_COLOR_TOKEN(buttonFace, QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.2f))
VANTOREL_COLOR_TOKEN(buttonFacePressed, QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.3f))
VANTOREL_COLOR_TOKEN(buttonOutline, QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.12f))

} // namespace SystemColors

#undef VANTOREL_COLOR_TOKEN

// Only Monospaced has a family list of its own; Default and Rounded both take the else branch, so
// the rounded design renders exactly like the default. The style hint gives Qt a generic fallback
// when no listed family is present.
QFont systemFont(int size, QFont::Weight weight, FontDesign design)
{
    QFont font;
    if (design == FontDesign::Monospaced) {
        font.setFamilies({QStringLiteral("JetBrains Mono"), QStringLiteral("Noto Sans CJK SC")});
        font.setStyleHint(QFont::Monospace);
    } else {
        font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Noto Sans CJK SC")});
        font.setStyleHint(QFont::SansSerif);
    }
    // A pixel size rather than a point size, so 17 means 17 device-independent pixels whatever the
    // screen's DPI.
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

// The font is taken by value, so a shared token passed in is left untouched and only the returned
// copy changes weight.
QFont withWeight(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

namespace Typography {

// Returns by value, so each caller gets its own copy to alter. The weight and design arguments are
// pasted as enumerator names, so DemiBold becomes QFont::DemiBold.
#define VANTOREL_FONT_TOKEN(name, size, weight, design)                         \
    QFont name()                                                                \
    {                                                                           \
        static const QFont font = systemFont(size, QFont::weight, FontDesign::design); \
        return font;                                                            \
    }

VANTOREL_FONT_TOKEN(largeTitle, 34, Bold, Rounded)
VANTOREL_FONT_TOKEN(title1, 28, Bold, Rounded)
VANTOREL_FONT_TOKEN(title2, 22, DemiBold, Rounded)
VANTOREL_FONT_TOKEN(title3, 20, DemiBold, Rounded)
VANTOREL_FONT_TOKEN(body, 17, Normal, Default)
VANTOREL_FONT_TOKEN(bodyEmphasized, 17, DemiBold, Default)
VANTOREL_FONT_TOKEN(callout, 16, Normal, Default)
VANTOREL_FONT_TOKEN(subheadline, 15, Medium, Default)
VANTOREL_FONT_TOKEN(footnote, 13, Normal, Default)
VANTOREL_FONT_TOKEN(caption, 12, Medium, Default)
VANTOREL_FONT_TOKEN(caption2, 11, Medium, Default)
VANTOREL_FONT_TOKEN(mono, 16, Medium, Monospaced)
VANTOREL_FONT_TOKEN(monoLarge, 20, DemiBold, Monospaced)
VANTOREL_FONT_TOKEN(monoSmall, 14, Medium, Monospaced)

#undef VANTOREL_FONT_TOKEN

} // namespace Typography

namespace SystemTextStyles {

// Same size as Typography::caption2 but at regular weight instead of medium.
QFont caption2()
{
    static const QFont font = systemFont(11, QFont::Normal, FontDesign::Default);
    return font;
}

} // namespace SystemTextStyles

namespace Shadows {

// Arguments are colour, blur radius, x and y offset. For example, medium is black at 15 %, blurred
// 8, shifted 4 down. Each colour is derived from a token on first call.
const ShadowConfig &subtle()
{
    static const ShadowConfig config(Colors::withOpacity(Colors::black(), 0.1), 2, 0, 1);
    return config;
}

const ShadowConfig &medium()
{
    static const ShadowConfig config(Colors::withOpacity(Colors::black(), 0.15), 8, 0, 4);
    return config;
}

const ShadowConfig &strong()
{
    static const ShadowConfig config(Colors::withOpacity(Colors::black(), 0.3), 16, 0, 8);
    return config;
}

const ShadowConfig &glow()
{
    // With no offset, the glow spreads evenly on all sides.
    static const ShadowConfig config(Colors::withOpacity(Colors::primary(), 0.3), 10, 0, 0);
    return config;
}

} // namespace Shadows

// Builds a new palette on each call rather than caching one. Each role is set in the Active,
// Inactive and Disabled groups, so the window looks the same whether or not it has focus.
QPalette palette()
{
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, Colors::background());
        palette.setColor(group, QPalette::Base, Colors::surface());
        palette.setColor(group, QPalette::AlternateBase, Colors::surfaceElevated());
        palette.setColor(group, QPalette::Button, Colors::surfaceElevated());
        palette.setColor(group, QPalette::Light, Colors::surfaceHighest());
        palette.setColor(group, QPalette::Midlight, Colors::surfaceHighest());
        palette.setColor(group, QPalette::Mid, Colors::surfaceElevated());
        palette.setColor(group, QPalette::Dark, Colors::surface());
        palette.setColor(group, QPalette::Shadow, Colors::black());
        palette.setColor(group, QPalette::Highlight, Colors::primary());
        palette.setColor(group, QPalette::HighlightedText, Colors::background());
        palette.setColor(group, QPalette::ToolTipBase, Colors::surfaceElevated());
        palette.setColor(group, QPalette::ToolTipText, Colors::textPrimary());
        palette.setColor(group, QPalette::PlaceholderText, Colors::textTertiary());
        palette.setColor(group, QPalette::Link, Colors::primary());
        // Only the text roles differ between groups: disabled text is the tertiary grey, while
        // BrightText stays white in every group.
        const QColor text = group == QPalette::Disabled ? Colors::textTertiary() : Colors::textPrimary();
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, Colors::textPrimary());
    }
    return palette;
}

} // namespace DesignSystem
