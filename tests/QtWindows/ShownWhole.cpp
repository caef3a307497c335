/*
 * Compares rectangles the ModalScript reports with each other, from the outside in: the box
 * against the screen, then each label against the box, then each label's size against what it
 * needs. The first misfit ends the check, so a failure names a single rectangle or text. A box
 * without labels passes on its frame alone.
 */
#include "ShownWhole.h"

#include "ModalScript.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QString describe(const QRect& area)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
}

} // namespace

testing::AssertionResult shownWhole(const ModalScript& box)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (!screen.contains(box.shownFrame()))
        return testing::AssertionFailure() << "the box " << describe(box.shownFrame()).toStdString()
                                           << " passes the screen's edge " << describe(screen).toStdString();
    // Label rectangles count from the dialog's own corner, not the screen's, so the dialog is
    // placed at 0,0 here.
    const QRect dialog(QPoint(0, 0), box.shownDialogSize());
    for (const ShownLabel& label : box.shownLabels()) {
        if (!dialog.contains(label.inDialog))
            return testing::AssertionFailure() << "the text " << describe(label.inDialog).toStdString()
                                               << " passes the edge of the box " << describe(dialog).toStdString();
        // Either direction is enough to fail: a text needing 120x32 in a label of 120x16 is cut
        // off in height though its width fits.
        if (label.needed.width() > label.inDialog.width() || label.needed.height() > label.inDialog.height())
            return testing::AssertionFailure()
                << "\"" << label.text.toStdString() << "\" needs " << label.needed.width() << "x"
                << label.needed.height() << " pixels and shows in " << describe(label.inDialog).toStdString();
    }
    return testing::AssertionSuccess();
}
