// The name code gives an id whose text the user reads: each word capitalised,
// spaces and punctuation dropped, a lone "+" or "-" spelt out, a leading
// digit spelt as a word ("4 View Layout" is FourViewLayout).
#pragma once

#include <cctype>
#include <string>

inline std::string identifierOfText(const std::string& text)
{
    static const char* const kDigits[]
        = { "Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine" };
    std::string out;
    bool wordStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool lone = (i == 0 || text[i - 1] == ' ') && (i + 1 == text.size() || text[i + 1] == ' ');
        if ((c == '+' || c == '-') && lone) {
            out += c == '+' ? "Plus" : "Minus";
            wordStart = true;
        } else if (std::isalnum(static_cast<unsigned char>(c))) {
            out += wordStart ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    if (!out.empty() && std::isdigit(static_cast<unsigned char>(out[0]))) {
        std::string rest = out.substr(1);
        if (!rest.empty())
            rest[0] = char(std::toupper(static_cast<unsigned char>(rest[0])));
        out = kDigits[out[0] - '0'] + rest;
    }
    return out;
}
