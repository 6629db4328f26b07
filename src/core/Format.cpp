#include "Format.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <vector>

namespace vantorel {

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Switches this thread to the C locale for the lifetime of the guard.
class CLocaleScope
{
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t m_previous;
};

} // namespace

std::string formatC(const char *format, ...)
{
    const CLocaleScope scope;
    char small[128];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return {};
    }
    if (static_cast<size_t>(length) < sizeof small) {
        va_end(again);
        return std::string(small, static_cast<size_t>(length));
    }
    std::vector<char> large(static_cast<size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    return std::string(large.data(), static_cast<size_t>(length));
}

std::string formatCompactVolume(double value, int decimals, BelowThousand below)
{
    if (value >= 1e9)
        return formatC("%.*fB", decimals, value / 1e9);
    if (value >= 1e6)
        return formatC("%.*fM", decimals, value / 1e6);
    if (value >= 1e3 || below == BelowThousand::thousands)
        return formatC("%.*fK", decimals, value / 1e3);
    return formatC("%.0f", value);
}

} // namespace vantorel
