// An image button drawn over the views: where it sits, the command it runs,
// and the up and pressed pictures it shows.
#pragma once

#include "core/Array.h"
#include "core/String.h"

// How a button's anchor point is chosen; the names are those the button
// editor lists, in this order. The automatic kinds are laid out by their page.
enum ButtonAnchor : int {
    kAnchorAutoLeft = 0,
    kAnchorAutoRight = 1,
    kAnchorAutoTop = 2,
    kAnchorAutoBottom = 3,
    kAnchorTopLeft = 4,
    kAnchorMiddleLeft = 5,
    kAnchorBottomLeft = 6,
    kAnchorTopRight = 7,
    kAnchorMiddleRight = 8,
    kAnchorBottomRight = 9,
    kAnchorTopMiddle = 10,
    kAnchorBottomMiddle = 11,
    kAnchorCenter = 12,
    kAnchorCustom = 13,
    kAnchorAutoTopLeft = 14,
    kAnchorAutoTopRight = 15,
};

// A side larger than this is refused as a button image: the hit grid visits
// every pixel of every button at each layout.
constexpr int kMaxButtonImageSide = 256;

class OverlayButton {
public:
    // Loads the up image; an unreadable one gives a 32 x 32 half-transparent
    // white square. Anchor type 1, placed at (0, 0), not pressed, unbound.
    OverlayButton(int commandId, const String& upFile, int offsetX, int offsetY, int anchorX, int anchorY);
    OverlayButton(const OverlayButton&) = default;
    OverlayButton& operator=(const OverlayButton&) = default;

    // Replaces the up image and derives a lightened pressed image from it;
    // the down file is forgotten. False, changing nothing, when the file is
    // unreadable or a side exceeds kMaxButtonImageSide.
    bool loadUpImage(const String& file);
    // Replaces the pressed image and takes its size; false as above.
    bool loadDownImage(const String& file);

    void setPosition(int x, int y);
    // A type outside 0 .. 15 is ignored; Custom keeps the anchor offsets.
    void setAnchor(int type);
    void setAnchorOffsets(int x, int y);
    // The screen corner from the anchor and offsets, kept inside the window.
    void place(int windowWidth, int windowHeight);
    // Offsets that keep the present screen corner under the present anchor,
    // so that a button given another anchor stays where it is shown.
    void keepScreenPosition(int windowWidth, int windowHeight);

    void press() { pressed = true; }
    void release() { pressed = false; }
    // The button shows pressed while the state equals value; a value
    // binding wins over a flag binding.
    void bindFlag(const bool* flag, bool value);
    void bindValue(const int* state, int value);
    // Chooses the up or the pressed pixels from the binding or the press.
    void updateShownImage();
    bool showsPressed() const { return shownDown; }

    // The shown pixels' alpha at (i, j) from the lower-left corner; 0
    // outside the shown image.
    int alphaAt(int i, int j) const;
    // Draws the shown image at the screen corner, blended, in the current
    // 2-D projection of window pixels.
    void draw() const;

    int commandId;
    int offsetX;
    int offsetY;
    int anchorX;
    int anchorY;
    int screenX = 0;
    int screenY = 0;
    // The size of the image loaded last; layout and placement use it, while
    // drawing and hit tests keep to the shown picture's own size.
    int width = 0;
    int height = 0;
    int anchorType = kAnchorAutoRight;
    String upFile;
    // Empty while the pressed image is derived from the up image.
    String downFile;
    bool pressed = false;

private:
    // The pixels and size of one picture: each of the two keeps its own, so
    // drawing and hit tests never read past the smaller one.
    struct Picture {
        Array<unsigned char> rgba;
        int width = 0;
        int height = 0;
    };
    const Picture& shown() const { return shownDown ? downImage : upImage; }
    static bool readPicture(const String& file, Picture& out);
    // Red, green and blue raised a third of the way to white inside the
    // one-pixel border, alpha kept.
    static Picture lightened(const Picture& up);
    // Red, green and blue halved, alpha kept.
    static Picture darkened(const Picture& up);

    Picture upImage;
    Picture downImage;
    const int* boundInt = nullptr;
    int boundValue = 0;
    const bool* boundFlag = nullptr;
    bool boundFlagValue = false;
    bool shownDown = false;
};
