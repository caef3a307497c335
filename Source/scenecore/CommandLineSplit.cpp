// The quoting rules of a typed command line, read into separate arguments.
#include "scenecore/CommandLineSplit.h"

namespace {

bool separatesArguments(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

StringArray splitCommandLine(const String& text)
{
    StringArray arguments;
    String argument;
    int quotes = 0;
    bool quoted = false;
    for (const char* at = text.c_str(); at && *at; ++at) {
        if (*at == '"') {
            if (++quotes == 3) {
                quotes = 0;
                argument.appendChar('"');
            }
            continue;
        }
        // Two quotes in a row open and close at once.
        if (quotes == 1)
            quoted = !quoted;
        quotes = 0;
        if (!quoted && separatesArguments(*at)) {
            if (!argument.isEmpty())
                arguments.append(argument);
            argument = String();
        } else {
            argument.appendChar(*at);
        }
    }
    if (!argument.isEmpty())
        arguments.append(argument);
    return arguments;
}
