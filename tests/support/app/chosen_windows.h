#pragma once
// The windows the operator chooses from a menu or with a button of the whole program: the editor
// ("Konfiguration"), the journal, the editor's lists and checks, and the timetable windows (which
// stay on top of the others), each with the choice that shows it.
#include <functional>
#include <vector>

class QWidget;

namespace varex {

class TfTolvane;

namespace test {

struct ChosenWindow {
    const char* what;
    std::function<void()> choose;
    std::function<QWidget*()> window;
};

std::vector<ChosenWindow> ChosenWindows(TfTolvane& main);

} // namespace test
} // namespace varex
