// A 90 x 90 plot of a falloff curve whose two inner handles the user drags;
// it also shows brush stamps and material textures in the same frame.
#pragma once

#include <QImage>
#include <QLabel>

class Image;
class ProfileCurve;

class qsCurveEditor : public QLabel {
    Q_OBJECT

public:
    // Nothing is drawn until setCurve or showImage.
    qsCurveEditor(const QString& text, QWidget* parent, ProfileCurve* curve);

    // Binds the curve (null allowed) and draws it.
    void setCurve(ProfileCurve* curve);
    // Shows the image, its first stored row at the bottom, instead of the curve.
    void showImage(const Image* image);
    // Draws the bound curve with its control points and handles.
    void redraw();

signals:
    // Declared for owners that listen to it; never emitted.
    void clicked(int x, int y);
    // After each edit, with the position relative to the plot's corner.
    void dragged(int x, int y);

public slots:
    // Moves the dragged inner point to the widget position (x, y). With
    // pick, the dragged point is first chosen: the nearest control point,
    // ties to the lower index, an end point standing for its inner
    // neighbour, since the end points never move.
    void onCurveEdit(int x, int y, bool pick = false);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Rounded frame over the picture, then the picture shown.
    void showFramed();

    ProfileCurve* boundCurve;
    QImage picture;
    int draggedIndex = 1;
    bool dragging = false;
};
