// A widget that asks for a size but may be given less, as most controls do,
// for tests of where layouts put widgets.
#pragma once

#include <QWidget>

class SizedWidget : public QWidget {
public:
    SizedWidget(int width, int height)
        : hint(width, height)
    {
    }
    QSize sizeHint() const override { return hint; }

private:
    QSize hint;
};
