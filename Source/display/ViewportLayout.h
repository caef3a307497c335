// A set of panes with one current (active) pane, and the dragging of the
// borders between them.
#pragma once

#include "core/Array.h"

class Viewport;

class ViewportLayout {
public:
    // No panes and no current pane.
    explicit ViewportLayout(int layoutNumber);
    ~ViewportLayout();
    ViewportLayout(const ViewportLayout&) = delete;
    ViewportLayout& operator=(const ViewportLayout&) = delete;

    // Takes ownership and makes the pane current.
    void addPane(Viewport* pane);
    // Every pane's rectangle for the window size.
    void resize(int windowWidth, int windowHeight);
    // Pane i becomes current; indices past the last pane change nothing.
    void setCurrentPane(int i);
    // Applies pane i (Viewport::apply); nothing for indices past the last pane.
    void applyPane(int i) const;
    int paneCount() const { return panes.count; }
    // Pane i for 0 <= i < paneCount(); any other index gives pane 0, or null
    // when there are no panes.
    Viewport* pane(int i) const;
    // The first pane that contains the window point; null when none does.
    Viewport* paneAt(int x, int y) const;
    Viewport* currentPane() const { return current; }
    int number() const { return layoutNumber; }

    // How near a border a press takes it, and how far inside the window it
    // must be, in pixels of the interface; the caller scales them.
    static constexpr int kBorderReach = 5;
    static constexpr int kWindowMargin = 6;

    // The start of a border drag at a press: collects the left and right
    // borders (into vertical) and the bottom and top borders (into
    // horizontal) that lie within reach pixels of the press in a pane
    // holding it, each with every border of any pane that equals it, so
    // shared borders move together. Presses within margin pixels of the
    // window's edge collect nothing. Answers whether anything was
    // collected; both lists are emptied first.
    bool collectBordersAt(int x, int y, int windowWidth, int windowHeight, int reach, int margin,
        Array<float*>& vertical, Array<float*>& horizontal) const;
    // Moves the collected borders to the window point (in percent of the
    // window) and resizes the panes.
    void moveBorders(int x, int y, int windowWidth, int windowHeight, const Array<float*>& vertical,
        const Array<float*>& horizontal);

private:
    void collectEqualBorders(float value, bool vertical, Array<float*>& out) const;

    Viewport* current = nullptr;
    Array<Viewport*> panes;
    int layoutNumber;
};
