// A palette button of the brush and materials windows: a brush or a
// material as a 44 x 44 icon with its name underneath, reporting which
// mouse button clicked it.
#pragma once

#include <QWidget>

class Brush;
class Material;
class QLabel;
class qsToolButton;

class qsImageToolButton : public QWidget {
    Q_OBJECT

public:
    qsImageToolButton(Brush* brush, QWidget* parent);
    qsImageToolButton(Material* material, QWidget* parent);

    // Each binds the object (null allowed) and redraws.
    void setBrush(Brush* brush);
    void setMaterial(Material* material);
    // Redraws only when the flag changes.
    void setSelected(bool selected);
    bool isSelected() const { return selected; }
    Brush* brush() const { return shownBrush; }
    Material* material() const { return shownMaterial; }

    // Icon and name from the brush when one is set, else from the material:
    // a brush's stamp or falloff curve with its hot key, a material's
    // swatch; a selected button gets a frame round its icon.
    void updateDisplay();

signals:
    void buttonWasPressed(qsImageToolButton* button);
    void buttonLeftClicked(qsImageToolButton* button);
    void buttonRightClicked(qsImageToolButton* button);
    void buttonMiddleClicked(qsImageToolButton* button);

public slots:
    // The signal of the button, then buttonWasPressed for any button.
    void onMouseClick(Qt::MouseButton button);

private:
    qsImageToolButton(Brush* brush, Material* material, QWidget* parent);
    void decorate(QImage& icon) const;

    QLabel* nameLabel;
    qsToolButton* iconButton;
    Brush* shownBrush;
    Material* shownMaterial;
    bool selected = false;
};
