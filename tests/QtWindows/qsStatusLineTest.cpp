// The status line of the real main window showing a note longer than the
// window is wide, as the note after a crash is at scale 2: both its ends
// stay in sight. StatusLineAtScales runs the cases again at scale 2.
#include "ChildOfThisProgram.h"
#include "ShippedWindowTest.h"

#include "scenecore/SceneApplicationManager.h"

#include <QStatusBar>

namespace {

class StatusLine : public ShippedWindowTest {
protected:
    QImage showing(const QString& message)
    {
        window.statusBar()->showMessage(message);
        return window.statusBar()->grab().toImage();
    }
};

TEST_F(StatusLine, ANoteWiderThanTheLineKeepsBothEndsInSight)
{
    const QString folder
        = QString::fromUtf8(window.sceneController().applicationManager().dataFolder().concat("Autosaves/").c_str());
    const QString note
        = QStringLiteral("Vanto did not close properly last time: Revert To Autosaved opens the newest autosave in ")
        + folder;
    const QImage shown = showing(note);
    EXPECT_EQ(window.statusBar()->currentMessage(), note) << "the message itself stays whole";
    QString otherEnd = note;
    otherEnd.chop(2);
    EXPECT_NE(showing(otherEnd + QStringLiteral("X/")), shown) << "its end shows";
    EXPECT_NE(showing(QStringLiteral("W") + note.mid(1)), shown) << "its start shows";
}

TEST(StatusLineAtScales, ANoteKeepsBothEndsInSightAtTwo)
{
    EXPECT_TRUE(passesInChild("StatusLine.*", { { "QT_SCALE_FACTOR", "2" } }));
}

} // namespace
