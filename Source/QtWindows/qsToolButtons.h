// A tool button and a push button that report which mouse button clicked
// them. Left clicks count only when released over the button, as the
// toolkit's own clicks do; right and middle clicks count at their release
// wherever the pointer is.
#pragma once

#include <QPushButton>
#include <QToolButton>

class qsToolButton : public QToolButton {
    Q_OBJECT

public:
    explicit qsToolButton(QWidget* parent);

    Qt::MouseButton lastButton() const { return pressedButton; }

signals:
    void mouseClicked(Qt::MouseButton button, bool checked = false);
    void rightClicked(bool checked = false);
    void leftClicked(bool checked = false);
    void middleClicked(bool checked = false);

public slots:
    // Reports the button of the latest press.
    void onClicked(bool checked = false);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::MouseButton pressedButton = Qt::NoButton;
};

class QVantoPushButton : public QPushButton {
    Q_OBJECT

public:
    explicit QVantoPushButton(QWidget* parent);

    Qt::MouseButton lastButton() const { return pressedButton; }

signals:
    void mouseClicked(Qt::MouseButton button, bool checked = false);
    void rightClicked(bool checked = false);
    void leftClicked(bool checked = false);
    void middleClicked(bool checked = false);

public slots:
    void onClicked(bool checked = false);

protected:
    // Presses of other buttons than the left are not accepted, so they
    // also reach the parent widget.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::MouseButton pressedButton = Qt::NoButton;
};
