// Formatting and parsing of lengths in the three unit systems.
#include "prefs/LengthUnits.h"

#include <cmath>
#include <cstring>

LengthUnits lengthUnits;

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kFeetPerInch = 1.0 / 12.0;

bool parseStrict(const String& text, double& value)
{
    return text.parseDouble(&value);
}

// Metric text is a number directly followed by nothing (metres) or by one
// of the known suffixes; anything else would silently change the magnitude.
bool parseMetres(const char* text, double& metres)
{
    struct Suffix {
        const char* letters;
        double metres;
    };
    static const Suffix kSuffixes[] = {{"km", 1000.0}, {"cm", 0.01}, {"mm", 0.001}, {"m", 1.0}};
    const size_t length = strlen(text);
    for (const Suffix& suffix : kSuffixes) {
        const size_t suffixLength = strlen(suffix.letters);
        if (length > suffixLength && strcmp(text + length - suffixLength, suffix.letters) == 0) {
            String number;
            for (size_t i = 0; i < length - suffixLength; ++i)
                number.appendChar(text[i]);
            double value;
            if (!parseStrict(number, value))
                return false;
            metres = value * suffix.metres;
            return true;
        }
    }
    return parseStrict(String(text), metres);
}

// Feet before the first apostrophe, inches after it, up to a double quote;
// a double quote without an apostrophe makes the whole text inches.
bool parseFeet(const char* text, double& feet)
{
    String feetPart;
    String inchesPart;
    bool sawApostrophe = false;
    bool sawQuote = false;
    for (const char* c = text; *c; ++c) {
        if (*c == '"') {
            sawQuote = true;
            break;
        }
        if (*c == '\'')
            sawApostrophe = true;
        else
            (sawApostrophe ? inchesPart : feetPart).appendChar(*c);
    }
    if (sawQuote && !sawApostrophe) {
        inchesPart = feetPart;
        feetPart = String("0");
    }
    double wholeFeet = 0;
    const bool feetParsed = parseStrict(feetPart, wholeFeet);
    if (!feetParsed)
        wholeFeet = 0;
    double inches;
    if (parseStrict(inchesPart, inches)) {
        // The sign written before the feet covers the inches too; testing
        // the sign bit keeps "-0' 6.000"" (half a foot below zero) negative.
        if (std::signbit(wholeFeet))
            inches = -inches;
        feet = wholeFeet + inches * kFeetPerInch;
        return true;
    }
    if (!feetParsed)
        return false;
    feet = wholeFeet;
    return true;
}

} // namespace

String LengthUnits::format(double length)
{
    if (unitScale == 0)
        unitScale = 0.0001f;
    if (unitMode == kPlain)
        return String::format("%g", length / unitScale);
    if (unitMode == kMetric)
        return String::format("%.4gm", length / unitScale);
    const double feet = length / (unitScale * kMetresPerFoot);
    double whole = std::trunc(feet);
    double inches = std::fabs(feet - whole) * 12.0;
    if (inches > 11.999) {
        whole += feet >= 0 ? 1 : -1;
        inches = 0;
    }
    // Adding 0.0 turns a negative zero into a plain zero.
    if (inches < 0.001 || static_cast<float>(inches) == 0.0f)
        return String::format("%.0f'", whole + 0.0);
    if (whole == 0 && feet < 0)
        return String::format("-0' %.3f\"", inches);
    return String::format("%.0f' %.3f\"", whole + 0.0, inches);
}

bool LengthUnits::parse(const char* text, double& length) const
{
    double value;
    switch (unitMode) {
    case kPlain:
        if (!parseStrict(String(text), value))
            return false;
        length = value * unitScale;
        return true;
    case kMetric:
        if (!parseMetres(text, value))
            return false;
        length = value * unitScale;
        return true;
    case kFeetInches:
        if (!parseFeet(text, value))
            return false;
        length = value * unitScale * kMetresPerFoot;
        return true;
    default:
        return false;
    }
}

bool parseLength(const char* text, double& length)
{
    return lengthUnits.parse(text, length);
}
