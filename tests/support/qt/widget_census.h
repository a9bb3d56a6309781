#pragma once
// What a window offers the operator, read from its widgets for the census of the windows
// against their descriptions: the items of its menus in order, the captions of its buttons and
// the captions of its pages. Texts as UTF-8, with their '&' marks.
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QTabWidget;
class QWidget;

namespace varex::test {

// A menu's items in order: each item's text, "-" for a separator (only with separators), and
// after a submenu's own title its items as "title > item".
std::vector<std::string> MenuItems(const QMenu& menu, bool separators = true);
// The titles of a menu bar's entries in order (a menu's title, or an item standing in the bar).
std::vector<std::string> MenuBarTitles(const QMenuBar& bar);
// The menu of a menu bar with that title; null when there is none.
const QMenu* BarMenu(const QMenuBar& bar, const std::string& title);
// The captions of the push and tool buttons inside the widget (itself included), in creation
// order; the buttons that Qt makes as parts of other controls (scroll and tab-bar arrows, a
// table's corner, a tool bar's extension) are left out.
std::vector<std::string> ButtonCaptions(const QWidget& widget);
// The captions of a tab widget's pages, in order.
std::vector<std::string> TabCaptions(const QTabWidget& tabs);
// The described captions that are not among the present ones, each as often as it is missing.
std::vector<std::string> Missing(const std::vector<std::string>& described,
                                 const std::vector<std::string>& present);

} // namespace varex::test
