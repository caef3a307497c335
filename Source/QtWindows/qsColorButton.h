// A swatch of a colour of the core that opens the colour dialog when clicked.
#pragma once

#include <QToolButton>

class qsColorButton : public QToolButton {
    Q_OBJECT

public:
    // rgb: three floats, red, green and blue in 0..1; null shows black and
    // never opens the dialog.
    qsColorButton(float* rgb, QWidget* parent);

    // Paints the swatch from the bound colour.
    void updateColor();

signals:
    void colorChosen();

public slots:
    // A chosen colour is stored, shown and signalled; a cancelled dialog
    // changes nothing.
    void onButtonPressed(bool checked = false);

private:
    QColor boundColor() const;

    float* boundRgb;
};
