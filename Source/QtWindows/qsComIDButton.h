// A push button that stands for one command id and reports it when clicked.
#pragma once

#include <QPushButton>

class qsComIDButton : public QPushButton {
    Q_OBJECT

public:
    // A 60 x 18 button showing the text. With textIsImage the text is taken
    // as the path of the picture the button shows instead (setImageIcon).
    qsComIDButton(const QString& text, QWidget* parent, int commandId, bool textIsImage = false);

    int commandId() const { return id; }
    // The button becomes 136 x 136 with the picture at 128 x 128; a file
    // that cannot be read leaves the icon empty.
    void setImageIcon(const QString& path);

signals:
    void clicked(int commandId);

public slots:
    void onClicked();

private:
    int id;
};
