#pragma once

#include <QFont>
#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// Symbols the icon font has nothing close to, drawn as small painter paths instead
// (SymbolPaths); `none` for a symbol drawn with a glyph.
enum class SymbolPath
{
    none,
    barsOnAxis,
    downtrendOnAxes,
    flattrendOnAxes,
    heartbeat,
    arrowUpDisc,
    dollarRing,
    timer,
    functionOfX
};

// The one table of symbol images: each dotted symbol name the screens draw and either the glyph
// of the Material Icons font that stands for it or the path drawn for it.
namespace SymbolTable {

struct Entry
{
    std::string_view symbol;   // the name the screens use, e.g. "chart.bar.fill"
    std::string_view material; // the Material Icons glyph drawn for it; empty for a path
    SymbolPath path = SymbolPath::none;
};

inline constexpr Entry kEntries[] = {
    {"arrow.clockwise", "refresh"},
    {"arrow.down", "arrow_downward"},
    {"arrow.up", "arrow_upward"},
    {"arrow.up.arrow.down", "swap_vert"},
    {"arrow.up.circle.fill", {}, SymbolPath::arrowUpDisc},
    {"bell.circle.fill", "circle_notifications"},
    {"chart.bar.fill", "bar_chart"},
    {"chart.bar.xaxis", {}, SymbolPath::barsOnAxis},
    {"chart.line.downtrend.xyaxis", {}, SymbolPath::downtrendOnAxes},
    {"chart.line.flattrend.xyaxis", {}, SymbolPath::flattrendOnAxes},
    {"chart.line.uptrend.xyaxis", "trending_up"},
    {"chart.pie", "pie_chart"},
    {"checkmark.circle.fill", "check_circle"},
    {"checkmark.square.fill", "check_box"},
    {"circle.fill", "circle"},
    {"clock", "schedule"},
    {"dollarsign.circle", {}, SymbolPath::dollarRing},
    {"exclamationmark.triangle", "warning_amber"},
    {"exclamationmark.triangle.fill", "warning"},
    {"function", {}, SymbolPath::functionOfX},
    {"gauge.medium", "speed"},
    {"gearshape.fill", "settings"},
    {"globe.americas.fill", "public"},
    {"info.circle.fill", "info"},
    {"magnifyingglass", "search"},
    {"radar", "radar"},
    {"slider.horizontal.3", "tune"},
    {"square", "check_box_outline_blank"},
    {"target", "track_changes"},
    {"timer", {}, SymbolPath::timer},
    {"waveform.path.ecg", {}, SymbolPath::heartbeat},
    {"wifi", "wifi"},
    {"xmark.circle.fill", "cancel"},
};

} // namespace SymbolTable

// A symbol image name known to the table. Made from a string literal at compile time, so a
// name missing from the table fails the build instead of drawing a blank; names that arrive at
// run time go through fromString. A plain value, usable on any thread.
class SymbolName
{
public:
    consteval SymbolName(const char *name) // NOLINT: implicit from literals on purpose
        : m_index(indexOf(name))
    {
    }

    static std::optional<SymbolName> fromString(std::string_view name);
    static std::span<const SymbolTable::Entry> all() { return SymbolTable::kEntries; }

    std::string_view name() const { return SymbolTable::kEntries[m_index].symbol; }
    // Empty for a symbol drawn as a path.
    std::string_view materialName() const { return SymbolTable::kEntries[m_index].material; }
    // The path drawn for it, or none when a glyph is.
    SymbolPath path() const { return SymbolTable::kEntries[m_index].path; }
    // The glyph's code point in the embedded Material Icons font; 0 for a path.
    char32_t codepoint() const;
    // The glyph as text, to be drawn with font(); empty for a path.
    QString glyph() const;

    bool operator==(const SymbolName &) const = default;

    // The embedded icon font at the size of a system-font symbol of `pointSize`; loads the
    // font resource on first use (needs a QGuiApplication).
    static QFont font(double pointSize, QFont::Weight weight = QFont::Normal);
    // Side of the square a symbol of `pointSize` takes: symbols are drawn a fifth larger than
    // the text size, as the glyphs fill five sixths of their box and a symbol should stand about
    // as tall as the line of text beside it.
    static int boxSize(double pointSize);
    static QString fontFamily();

private:
    constexpr explicit SymbolName(std::size_t index) : m_index(index) {}

    static consteval std::size_t indexOf(std::string_view name)
    {
        for (std::size_t i = 0; i < std::size(SymbolTable::kEntries); ++i) {
            if (SymbolTable::kEntries[i].symbol == name)
                return i;
        }
        throw "symbol name missing from SymbolTable::kEntries";
    }

    std::size_t m_index;
};
