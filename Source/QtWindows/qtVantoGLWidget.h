// The one OpenGL surface of the program, the main window's central widget.
// It keeps no scene state: every mouse, wheel, key and tablet event goes to
// the scene controller in the core's codes (y counted from the bottom), and
// the controller renders into it. The core works in framebuffer pixels: on a
// scaled screen the toolkit's positions are converted here, and nowhere else. Buffers are swapped by the program, never
// automatically, and never through the toolkit's update queue.
#pragma once

#include <QGLWidget>

class ViewportInput;

class qtVantoGLWidget : public QGLWidget {
    Q_OBJECT

public:
    qtVantoGLWidget(QWidget* parent, ViewportInput& controller);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Makes the context current, has the controller render a frame, swaps,
    // then runs the tools' after-frame step; nothing while the widget is not
    // exposed on screen.
    void renderFrame();
    // Gives the viewport the keyboard, its window made the active one first
    // when a floating tool window had the keys.
    void takeKeys();

protected:
    bool event(QEvent* event) override;
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int width, int height) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A key released while another widget had the focus never reaches the
    // viewport, so nothing counts as held any more.
    void focusOutEvent(QFocusEvent* event) override;
    // Stores the pen pressure for the painting tools and leaves the event
    // unaccepted, so the toolkit goes on to deliver it as a mouse event.
    void tabletEvent(QTabletEvent* event) override;

private:
    // The framebuffer's size, in its own pixels, as the window system gives
    // the drawable.
    QSize framebufferSize() const;
    // A position in the widget's (logical) pixels as the framebuffer pixel
    // under it, y from the bottom: the bottom row is 1, the top row the
    // framebuffer's height.
    QPoint framebufferPoint(const QPointF& at) const;

    // The scene controller, as the viewport reaches it.
    ViewportInput& controller;
    // Set once the first auto-repeat of a held key went to the core; later
    // repeats of the same hold are dropped.
    bool repeatReported = false;
    // The key (and modifier index) whose fresh press went to the core and
    // that has not been released since, 0 when none. Some window systems
    // deliver a held key's repeats as plain presses; another press of this
    // key with the same modifiers is one of them.
    int heldKey = 0;
    int heldModifiers = 0;
    // While set every modifier index is 8. Cleared by a Tab release and by
    // every mouse-button release.
    bool tabHeld = false;
};
