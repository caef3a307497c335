// The GL driver is unloaded at exit before the leak checker runs, which
// leaves its allocations unattributable and unsuppressible; programs that
// made a GL context keep the loaded drivers until the process ends.
#pragma once

void keepLoadedGLDrivers();
