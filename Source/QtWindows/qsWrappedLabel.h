// A centred text broken into lines no wider than a given width: at blanks,
// and inside a word only where the word alone is wider than a line, so that
// a long file path never runs past the edge of its box.
#pragma once

#include <QLabel>

class qsWrappedLabel : public QLabel {
    Q_OBJECT

public:
    // The label is as wide as its widest line, at most lineWidth.
    qsWrappedLabel(const QString& text, int lineWidth, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineWidth;
};
