// The layouts into and out of their preference groups.
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"

namespace {

// Ties a layout's number to the preference group that stores it, for writing the layouts out and
// reading them back. Both directions walk the same table, and the order of items within a group
// carries meaning: a camera name opens a pane, and the borders after it belong to that pane. The
// index written behind each key is not used in reading, which goes by the first word of the key
// and by position. The alternate and current layouts are marked by an item in their own group.
struct LayoutGroup {
    int layout;
    SettingsGroup group;
};

// In writing and reading order.
const LayoutGroup kLayoutGroups[] = { { 1, SettingsGroup::FourViewLayout }, { 3, SettingsGroup::HorizontalSplitLayout },
    { 2, SettingsGroup::VerticalSplitLayout }, { 4, SettingsGroup::ThreeViewLayoutRight },
    { 5, SettingsGroup::ThreeViewLayoutLeft }, { 0, SettingsGroup::SingleViewLayout } };

// The order is tied to borderOfKey(), which computes the border from the position in this table.
const char* const kBorderKeys[4] = { "LeftSide", "RightSide", "BottomSide", "TopSide" };

float* borderOfKey(Viewport& pane, int key)
{
    // Keys 0 and 1 give (false, 0) and (false, 1), left and right; keys 2 and 3 give (true, 0) and
    // (true, 1), bottom and top.
    return pane.borderRef(key >= 2, key % 2);
}

} // namespace

void ViewLayouts::writeSettings(SceneApplicationManager& application) const
{
    for (const LayoutGroup& entry : kLayoutGroups) {
        PrefGroup* group = application.preferences().preferenceGroup(entry.group);
        // Items are appended below, so the group is emptied first; otherwise old panes and markers
        // would remain beside the new ones.
        group->clear();
        ViewportLayout* stored = layout(entry.layout);
        for (int j = 0; j < stored->paneCount(); ++j) {
            Viewport& pane = *stored->pane(j);
            const String name = pane.camera ? pane.camera->name() : String();
            group->addItem(PrefItem::newText(String("CameraName ").concat(j), name));
            for (int key = 0; key < 4; ++key)
                group->addItem(
                    PrefItem::newFloat(String(kBorderKeys[key]).concat(' ').concat(j), *borderOfKey(pane, key)));
        }
        if (entry.layout == alternate)
            group->addItem(PrefItem::newBool("Alternate", true));
        if (stored == currentLayout)
            group->addItem(PrefItem::newBool("Current", true));
    }
}

void ViewLayouts::readSettings(SceneApplicationManager& application, const CameraSet& cameras)
{
    for (const LayoutGroup& entry : kLayoutGroups) {
        PrefGroup* group = application.preferences().preferenceGroup(entry.group);
        ViewportLayout* reading = layout(entry.layout);
        Viewport* pane = nullptr;
        int nextPane = 0;
        for (int i = 0; i < group->itemCount(); ++i) {
            PrefItem* item = group->itemAt(i);
            const String key = item->name().firstToken();
            if (key == "CameraName") {
                pane = reading->pane(nextPane++);
                // An unknown name keeps the pane's present camera, and the pane still takes the
                // borders that follow.
                if (Camera* camera = cameras.cameraNamed(item->stringValue()))
                    pane->camera = camera;
            } else if (key == "Alternate") {
                if (item->boolValue())
                    alternate = entry.layout;
            } else if (key == "Current") {
                // Shown as saved: the single-pane toggle would hand the
                // single pane the camera under the mouse instead.
                if (item->boolValue()) {
                    currentLayout = reading;
                    // Kept equal to the shown layout's number, because select() decides from it
                    // whether 0 means going to the single pane or coming back.
                    last = entry.layout;
                }
            } else if (pane) {
                for (int border = 0; border < 4; ++border)
                    if (key == kBorderKeys[border])
                        *borderOfKey(*pane, border) = item->floatValue();
            }
        }
    }
}
