// The compiled-in table behind the command catalogue.
#pragma once

struct CommandEntry {
    int id;
    const char* name;
    const char* menuLabel;
    const char* description;
};

extern const CommandEntry kCommandTable[];
extern const int kCommandTableSize;
