// The colour settings of group 114: the interface colours of the main
// window and the default material's values.
#pragma once

class SceneApplicationManager;

// The default material through the hidden "Default" items of the group.
// Applying sets each colour's red, green and blue (the material keeps its
// alpha), loads the texture only when its file changed, and names the
// material "Default".
void storeMaterialDefaults(SceneApplicationManager& application);
void applyMaterialDefaults(SceneApplicationManager& application);
// After the default material was edited (storeFirst) its values go into the
// group first; otherwise the interface colours of the group go to the main
// window and the open tool windows refresh. Both apply the material
// defaults and ask for a redraw.
void applyColorSettings(SceneApplicationManager& application, bool storeFirst);
