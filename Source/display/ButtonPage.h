// A named list of on-screen buttons, laid out and drawn together.
#pragma once

#include "core/Array.h"
#include "core/String.h"

class OverlayButton;

class ButtonPage {
public:
    explicit ButtonPage(const String& name);
    // Destroys its buttons.
    ~ButtonPage();
    ButtonPage(const ButtonPage&) = delete;
    ButtonPage& operator=(const ButtonPage&) = delete;

    // Takes ownership.
    void addButton(OverlayButton* button) { buttons.append(button); }
    // Copies of the other page's name, flag and buttons replace this page's.
    void copyFrom(const ButtonPage& other);
    // Offsets of the automatic anchors for a window of that size, then every
    // button placed. Auto Left and Auto Right make columns centred down the
    // side, the first button on top; Auto Top Left and Auto Top Right hang
    // them from the top; Auto Top and Auto Bottom make centred rows.
    void layout(int windowWidth, int windowHeight);
    // Every button's shown image, in the current 2-D window projection.
    void draw() const;
    void updateShownImages();
    // Removes and destroys the button; one not on the page changes nothing.
    void removeButton(OverlayButton* button);
    // Swaps the button with the one before or after it, when there is one.
    void moveButtonUp(OverlayButton* button);
    void moveButtonDown(OverlayButton* button);

    Array<OverlayButton*> buttons;
    String name;
    // Shown with whichever page is current.
    bool persistent = false;

private:
    void layoutColumn(int type, int startY, bool onRight);
    void layoutRow(int type, int offsetY);
};
