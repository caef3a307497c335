// The one instance of the settings the scene model reads.
#include "core/CoreSettings.h"

CoreSettings& coreSettings()
{
    static CoreSettings settings;
    return settings;
}
