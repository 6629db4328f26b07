/*
 * Resolves every glyph entry of SymbolTable to its Material Icons code point at compile time, into
 * kCodepoints alongside kEntries, and checks the table with static_asserts so a bad entry fails
 * the build. At run time a SymbolName is an index into both arrays; fromString searches the names,
 * and font() loads the embedded font once and sizes it to the symbol's box.
 */
#include "SymbolName.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <mutex>
#include <utility>

namespace {

struct MaterialGlyph
{
    std::string_view name;
    char32_t codepoint;
};

// Generated at configure time from the font package's code point list.
constexpr MaterialGlyph kMaterialGlyphs[] = {
#include "kit/MaterialCodepoints.inc"
};

constexpr char32_t materialCodepoint(std::string_view name)
{
    for (const MaterialGlyph &glyph : kMaterialGlyphs) {
        if (glyph.name == name)
            return glyph.codepoint;
    }
    // A name missing from the font gives 0, which allResolved rejects as outside the private use
    // area.
    return 0;
}

template <std::size_t... I>
constexpr auto resolveAll(std::index_sequence<I...>)
{
    // One code point per entry, in table order; 0 for an entry drawn as a path.
    return std::array<char32_t, sizeof...(I)>{
        (SymbolTable::kEntries[I].path == SymbolPath::none ? materialCodepoint(SymbolTable::kEntries[I].material)
                                                           : char32_t(0))...};
}

constexpr auto kCodepoints = resolveAll(std::make_index_sequence<std::size(SymbolTable::kEntries)>());

constexpr bool allResolved()
{
    for (std::size_t i = 0; i < std::size(SymbolTable::kEntries); ++i) {
        const SymbolTable::Entry &entry = SymbolTable::kEntries[i];
        if (entry.path != SymbolPath::none) {
            // A path or a glyph, never both.
            if (!entry.material.empty())
                return false;
            continue;
        }
        // The glyphs sit in the private use area of the basic plane, drawn as one QChar.
        if (kCodepoints[i] < 0xE000 || kCodepoints[i] > 0xF8FF)
            return false;
    }
    return true;
}

static_assert(allResolved(), "a Material Icons name in SymbolTable::kEntries is not in the font");

constexpr bool symbolNamesUnique()
{
    for (std::size_t i = 0; i < std::size(SymbolTable::kEntries); ++i) {
        for (std::size_t j = i + 1; j < std::size(SymbolTable::kEntries); ++j) {
            if (SymbolTable::kEntries[i].symbol == SymbolTable::kEntries[j].symbol)
                return false;
        }
    }
    return true;
}

static_assert(symbolNamesUnique(), "a symbol name appears twice in SymbolTable::kEntries");

} // namespace

std::optional<SymbolName> SymbolName::fromString(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(SymbolTable::kEntries); ++i) {
        if (SymbolTable::kEntries[i].symbol == name)
            return SymbolName(i);
    }
    // An unknown name gives nullopt rather than a default symbol.
    return std::nullopt;
}

char32_t SymbolName::codepoint() const
{
    return kCodepoints[m_index];
}

QString SymbolName::glyph() const
{
    if (path() != SymbolPath::none)
        return {};
    // The range check in allResolved keeps each glyph's code point within 16 bits, so narrowing to
    // one UTF-16 unit loses nothing.
    return QString(QChar(static_cast<char16_t>(codepoint())));
}

QString SymbolName::fontFamily()
{
    static std::once_flag loaded;
    static QString family;
    // call_once loads the resource once even when first calls race; if registering fails, the
    // family list is empty and the plain family name is used instead.
    std::call_once(loaded, [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/kit/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        family = families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
    });
    return family;
}

QFont SymbolName::font(double pointSize, QFont::Weight weight)
{
    QFont font(fontFamily());
    // The pixel size equals the box side, so a glyph fills the same square a path symbol is drawn
    // in; NoFontMerging keeps a glyph the font lacks from being drawn from another font.
    font.setPixelSize(boxSize(pointSize));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

int SymbolName::boxSize(double pointSize)
{
    // 12 points give qRound(14.4) = 14; 16 points give 19.
    return qRound(pointSize * 1.2);
}
