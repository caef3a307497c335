/*
 * Keeps one GLUT window and its GL context for the whole process, made on first demand. The
 * fixture makes it current, rewinds the attribute state and then sets the viewport, matrices,
 * lighting and depth test before clearing to black.
 */
#include "support/GLTestContext.h"

#include "support/XDisplay.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdlib>

namespace {

int window = 0;

} // namespace

bool GLTestContext::startGlut(std::string* reason)
{
    static bool started = false;
    if (started)
        return true;
    // Tried first because glutInit ends the process when it cannot open the display; a failure
    // here leaves started false, so a later call tries again.
    HeldXDisplay held;
    if (!held.open(reason))
        return false;
    int argc = 1;
    char name[] = "vanto-tests";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    started = true;
    return true;
}

bool GLTestContext::makeCurrent(std::string* reason)
{
    if (window == 0) {
        if (!startGlut(reason))
            return false;
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(kWidth, kHeight);
        window = glutCreateWindow("vanto-tests");
    }
    glutSetWindow(window);
    return true;
}

// The context's fresh state is saved once on the attribute stacks; every
// test starts from it again, so no test sees what an earlier one left set.
void GLTestContext::restoreDefaultState()
{
    static bool saved = false;
    if (saved) {
        glPopClientAttrib();
        glPopAttrib();
    }
    // Pushed again straight after the pop, so the stacks stay one level deep however many tests
    // run.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    saved = true;
}

PixelRGBA GLTestContext::readPixel(int x, int y)
{
    PixelRGBA pixel;
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

void GLTest::SetUp()
{
    std::string reason;
    ASSERT_TRUE(GLTestContext::makeCurrent(&reason)) << reason;
    GLTestContext::restoreDefaultState();
    glViewport(0, 0, GLTestContext::kWidth, GLTestContext::kHeight);
    // The attribute stacks do not save matrix contents, so both matrices are reset here.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
