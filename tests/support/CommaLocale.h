// Switches the process to a locale whose decimal separator is a comma, as
// the toolkit does for many users, and back afterwards.
#pragma once

#include <clocale>
#include <string>

class CommaLocale {
public:
    CommaLocale()
        : previous(std::setlocale(LC_ALL, nullptr))
    {
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8" })
            if (std::setlocale(LC_ALL, name)) {
                active = name;
                break;
            }
    }
    ~CommaLocale() { std::setlocale(LC_ALL, previous.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Empty when no comma locale is installed (scripts/install-deps generates de_DE.UTF-8).
    std::string active;
    std::string previous;
};
