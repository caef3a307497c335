// The length units carried between the program and group 113.
#include "scenecore/UnitSettings.h"

#include "prefs/LengthUnits.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"

// Carries the unit mode and scale both ways between the shared lengthUnits and two preference
// items. The mode travels as a number, 0 plain, 1 metric, 2 feet and inches, so the store
// expression here and the switch in applyUnitSettings must change together. An item that is not
// found is skipped, and its setting stays as it was.
void storeUnitSettings(SceneApplicationManager& application)
{
    if (PrefItem* units = application.preferences().findPrefItem(SettingsGroup::GeneralSettings, "Units"))
        units->setChoiceIndex(lengthUnits.isMetric() ? 1 : lengthUnits.isFeetInches() ? 2 : 0);
    if (PrefItem* scale = application.preferences().findPrefItem(SettingsGroup::GeneralSettings, "Unit Scale"))
        scale->setFloatValue(static_cast<float>(lengthUnits.scale()));
}

void applyUnitSettings(SceneApplicationManager& application)
{
    if (const PrefItem* units = application.preferences().findPrefItem(SettingsGroup::GeneralSettings, "Units")) {
        switch (units->intValue()) {
        case 0: lengthUnits.setPlain(); break;
        case 1: lengthUnits.setMetric(); break;
        case 2: lengthUnits.setFeetInches(); break;
        default: break;
        }
    }
    if (const PrefItem* scale = application.preferences().findPrefItem(SettingsGroup::GeneralSettings, "Unit Scale"))
        lengthUnits.setScale(scale->floatValue());
    // Comes after both values are set, so the windows refresh once, with the final mode and scale.
    application.toolWindows().refreshOpen();
}
