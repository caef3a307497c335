// The base behaviour of a tool window interface: no window at all.
#include "scenecore/VantoWindow.h"

VantoWindow::~VantoWindow() = default;

void VantoWindow::show() {}

void VantoWindow::close() {}

void VantoWindow::refresh() {}

bool VantoWindow::isVisible()
{
    return false;
}

bool VantoWindow::isDocked()
{
    return false;
}

void VantoWindow::setDocked(bool) {}

String VantoWindow::name()
{
    return String();
}

void VantoWindow::saveSectionStates(Array<bool>&) {}

void VantoWindow::restoreSectionStates(const Array<bool>&) {}
