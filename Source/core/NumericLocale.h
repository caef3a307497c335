// Numbers in files and settings texts are always written and read in the C
// locale, whatever locale the toolkit has set for the user.
#pragma once

#include <cstdarg>
#include <cstddef>

// strtod in the C locale.
double parseDoubleC(const char* text, char** end);

// vsnprintf / snprintf in the C locale.
int formatC(char* buffer, size_t size, const char* pattern, ...) __attribute__((format(printf, 3, 4)));
int formatCv(char* buffer, size_t size, const char* pattern, va_list args);
