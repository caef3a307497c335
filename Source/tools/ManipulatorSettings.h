// What sizes and colours the manipulator handles, read from the
// preferences once per draw or pick so that an edited value shows at once.
// The sizes are in framebuffer pixels: the settings' interface pixels times
// the display's pixel ratio.
#pragma once

struct ManipulatorSettings {
    int size = 80; // pixels one manipulator unit covers
    float handleOffset = 0.8f; // axis handles' distance from the centre, in units
    bool planarHandles = true; // plane handles of move and scale, screen rings
    int sensitivity = 7; // the pick box is 1.2 x this many pixels
    int snapReach = 5; // a move this near a whole snap step lands on it
    float lineWidth = 1; // of the thinnest line, the pixel ratio
    float xColour[4] = { 0.7f, 0, 0, 0.5f };
    float yColour[4] = { 0, 0.7f, 0, 0.5f };
    float zColour[4] = { 0, 0, 0.7f, 0.5f };
    float centreColour[4] = { 247.0f / 255, 171.0f / 255, 13.0f / 255, 0.2f };
    float selectedColour[4] = { 1, 1, 1, 0.5f };
    float textColour[3] = { 1, 1, 1 };

    // The defaults above until the tool manager has published the managers.
    static ManipulatorSettings current();
    const float* axisColour(int axis) const;
};
