// One application object for every toolkit test of this program, made
// before the first test (widgets, pixmaps, fonts and styles need it), with
// GLUT initialised after it as the program does, for the viewport's text,
// and the program's own style and colours, so that widgets are tested as
// users see them.
#include "qtProgramLook.h"

#include "support/XDisplay.h"

#include <QApplication>

#include <GL/freeglut.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QApplication::instance())
            return;
        HeldXDisplay held;
        std::string reason;
        if (!held.open(&reason))
            FAIL() << reason;
        application = new QApplication(argc, argv);
        glutInit(&argc, argv);
        applyProgramLook(*application);
    }

    void TearDown() override
    {
        delete application;
        application = nullptr;
    }

private:
    int argc = 1;
    char name[16] = "vanto_ui_tests";
    char* argv[2] = {name, nullptr};
    QApplication* application = nullptr;
};

const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
