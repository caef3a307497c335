// The main window's status line: a message wider than the line is shown
// shortened in its middle, so that both its ends stay in sight (a note
// usually ends with the folder it names); currentMessage() keeps it whole.
#pragma once

#include <QStatusBar>

class qsStatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit qsStatusLine(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
