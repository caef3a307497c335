// The two buttons that report their mouse button: one way of reporting,
// shared by both.
#include "qsToolButtons.h"

#include <QMouseEvent>

namespace {

template <class Button>
void reportClick(Button* button, Qt::MouseButton which, bool checked)
{
    emit button->mouseClicked(which, checked);
    switch (which) {
    case Qt::LeftButton:
        emit button->leftClicked(checked);
        break;
    case Qt::RightButton:
        emit button->rightClicked(checked);
        break;
    case Qt::MiddleButton:
        emit button->middleClicked(checked);
        break;
    default:
        break;
    }
}

// The toolkit clicks only with the left button, and only over the button:
// the other buttons click at their release, wherever it happens.
template <class Button>
void clickOnOtherButtonRelease(Button* button, Qt::MouseButton pressed, QMouseEvent* event)
{
    if (event->button() != pressed || pressed == Qt::LeftButton)
        return;
    event->accept();
    button->onClicked(false);
}

} // namespace

qsToolButton::qsToolButton(QWidget* parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &qsToolButton::onClicked);
}

void qsToolButton::onClicked(bool checked)
{
    reportClick(this, pressedButton, checked);
}

void qsToolButton::mousePressEvent(QMouseEvent* event)
{
    pressedButton = event->button();
    QToolButton::mousePressEvent(event);
    event->accept();
}

void qsToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    clickOnOtherButtonRelease(this, pressedButton, event);
    QToolButton::mouseReleaseEvent(event);
}

QVantoPushButton::QVantoPushButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &QVantoPushButton::onClicked);
}

void QVantoPushButton::onClicked(bool checked)
{
    reportClick(this, pressedButton, checked);
}

void QVantoPushButton::mousePressEvent(QMouseEvent* event)
{
    pressedButton = event->button();
    QPushButton::mousePressEvent(event);
}

void QVantoPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    clickOnOtherButtonRelease(this, pressedButton, event);
    QPushButton::mouseReleaseEvent(event);
}
