#pragma once
// The title bar of the timetable windows that stay on top of the main window: caption, system
// menu and a close button, no buttons to minimise or maximise.
#include <Qt>

namespace varex {

inline constexpr Qt::WindowFlags kOnTopCloseOnly =
    Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace varex
