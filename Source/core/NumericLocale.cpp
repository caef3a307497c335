// Locale-independent number conversion through a private C locale object.
#include "core/NumericLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t cLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Switches this thread to the C locale for the life of the scope.
class CLocaleScope {
public:
    CLocaleScope() : previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous;
};

} // namespace

double parseDoubleC(const char* text, char** end)
{
    return strtod_l(text, end, cLocale());
}

int formatCv(char* buffer, size_t size, const char* pattern, va_list args)
{
    CLocaleScope scope;
    return vsnprintf(buffer, size, pattern, args);
}

int formatC(char* buffer, size_t size, const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    const int written = formatCv(buffer, size, pattern, args);
    va_end(args);
    return written;
}
