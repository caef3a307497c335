// A window manager's close request (WM_DELETE_WINDOW) sent to a top-level
// window over a connection of its own, as the title bar's close button
// would send it.
#pragma once

bool sendWindowManagerClose(unsigned long window);
