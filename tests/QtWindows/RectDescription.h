// A rectangle as a failure message shows it: "200x271 at 410,233".
#pragma once

#include <QRect>

#include <string>

inline std::string describe(const QRect& area)
{
    return std::to_string(area.width()) + "x" + std::to_string(area.height()) + " at " + std::to_string(area.x()) + ","
        + std::to_string(area.y());
}
