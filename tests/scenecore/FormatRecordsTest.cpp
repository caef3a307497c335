// The records the renderers' writers take, as the scene core fills them
// from the active view and the settings.
#include "scenecore/FormatRecords.h"

#include "core/AtomicFile.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "formats/PovrayFormat.h"
#include "formats/RibFormat.h"
#include "prefs/PrefItem.h"
#include "scenecore/FileDispatch.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/TestFolders.h"

#include <functional>
#include <string>

namespace {

class FormatRecords : public CommandSceneTest {
protected:
    // A camera and a background other than those a scene starts with.
    FormatRecords()
    {
        Camera& camera = *controller.displayManager().activeViewport()->camera;
        camera.translate(Point3D(1, 2, 3));
        camera.setFieldOfView(30);
        float* rgb = application.preferences()
                         .findPrefItem(SettingsGroup::ColorSettings, "Viewport Background")
                         ->colorValuePtr();
        rgb[0] = 0.25f;
        rgb[1] = 0.5f;
        rgb[2] = 0.75f;
        cube();
    }

    // What the view holds, written down apart from the record's filling.
    RenderView expectedView() const
    {
        const Camera& camera = *controller.displayManager().activeViewport()->camera;
        RenderView view;
        view.background[0] = 0.25f;
        view.background[1] = 0.5f;
        view.background[2] = 0.75f;
        view.hasCamera = true;
        view.camera.eye = camera.eyePosition();
        view.camera.viewDirection = camera.viewDirection();
        view.camera.fieldOfView = 30;
        return view;
    }

    std::string exported(const std::string& name)
    {
        const std::string path = scene.documents.file(name);
        EXPECT_EQ(exportFile(path.c_str(), controller.managerTable(), false), ExportProblem::None);
        return readWholeFile(path);
    }

    std::string written(const std::string& name, const std::function<bool(AtomicFile&)>& write)
    {
        const std::string path = scene.documents.file(name);
        AtomicFile file { String(path.c_str()) };
        EXPECT_TRUE(file.open() && write(file) && file.commit());
        return readWholeFile(path);
    }
};

} // namespace

TEST_F(FormatRecords, TheRenderViewIsTheActiveCameraAndTheViewportBackground)
{
    const RenderView view = renderViewOf(controller.managerTable());
    const RenderView expected = expectedView();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view.background[i], expected.background[i]);
    ASSERT_TRUE(view.hasCamera);
    EXPECT_EQ(view.camera.eye.minus(expected.camera.eye).length(), 0);
    EXPECT_EQ(view.camera.viewDirection.minus(expected.camera.viewDirection).length(), 0);
    EXPECT_EQ(view.camera.fieldOfView, 30);
}

// The export command and the writers given the view by hand write the same
// bytes: the command fills the records from the right view and settings.
TEST_F(FormatRecords, TheRenderersWriteFromTheRecordsWhatTheExportWrites)
{
    const SceneForExport all = sceneForExport(objects, false);
    const RenderView view = expectedView();
    const PovrayOptions povray(*application.preferences().preferenceGroup(PovrayOptions::kGroup));
    EXPECT_EQ(exported("command.pov"),
        written("record.pov", [&](AtomicFile& file) { return exportPovray(file, all, povray, view); }));
    RibOptions rib(*application.preferences().preferenceGroup(RibOptions::kGroup));
    rib.width = 640;
    rib.height = 480;
    *application.preferences().prefIntAddress(SettingsGroup::RibOptions, "Render Width") = 640;
    *application.preferences().prefIntAddress(SettingsGroup::RibOptions, "Render Height") = 480;
    EXPECT_EQ(exported("command.rib"),
        written("record.rib", [&](AtomicFile& file) { return exportRib(file, all, rib, view); }));
}
