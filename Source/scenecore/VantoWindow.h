// How the scene core reaches a tool window without seeing the toolkit.
#pragma once

#include "core/Array.h"
#include "core/String.h"

// Every operation has a harmless base behaviour (nothing, false or an empty
// text), so an adapter overrides only what its window supports and the core
// runs with the bare interface in place of a window. The shell owns the
// adapters and keeps them for the whole run; the core never frees them.
class VantoWindow {
public:
    virtual ~VantoWindow();

    // Opens the window (built on first use, then refreshed), docked or
    // floating as last set.
    virtual void show();
    // Closes the window (or its dock) and marks it closed.
    virtual void close();
    // Re-reads the content from the scene and the preference store.
    virtual void refresh();
    virtual bool isVisible();
    // Whether the window sits in a dock area rather than floating.
    virtual bool isDocked();
    virtual void setDocked(bool docked);
    // Empty when the window has no name.
    virtual String name();
    // Appends one flag per collapsible section, true when it is open; the
    // application manager keeps the flags with the window states.
    virtual void saveSectionStates(Array<bool>& sectionsOpen);
    // Reopens the sections that saveSectionStates recorded.
    virtual void restoreSectionStates(const Array<bool>& sectionsOpen);
};
