// The lights of each pane: the built-in default light, bound in eye space
// while the default lights are locked to the camera.
#include "display/DisplaySettings.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"

#include <GL/gl.h>

namespace {

// A directional light shining along (-5, -10, -20): from above, right and
// in front of the viewer when it moves with the camera.
const GLfloat kBuiltInDirection[4] = { 5, 10, 20, 0 };
const GLfloat kBuiltInDiffuse[4] = { 0.9f, 0.9f, 0.9f, 1 };
const GLfloat kBuiltInAmbient[4] = { 0.05f, 0.05f, 0.05f, 1 };
const GLfloat kBuiltInSpecular[4] = { 1, 1, 1, 1 };

} // namespace

void SceneDisplayManager::bindBuiltInLight() const
{
    glLightfv(GL_LIGHT0, GL_POSITION, kBuiltInDirection);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kBuiltInDiffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, kBuiltInAmbient);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kBuiltInSpecular);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
    glEnable(GL_LIGHT0);
}

void SceneDisplayManager::setLightsForPane(const Viewport& pane, bool isUV, const DisplaySettings& settings) const
{
    // The scene's own lights are bound by nothing yet: a scene holds none,
    // so with custom lights on a 3-D pane is lit by no GL light.
    const bool defaultLights = !settings.useCustomLights || isUV;
    if (defaultLights && lockDefaultLights)
        bindBuiltInLight();
    pane.apply();
    if (defaultLights && !lockDefaultLights)
        bindBuiltInLight();
}
