#pragma once
// Popup menus of the menu model shown as QMenu.
#include "platform/graphic_control.h"

class QAction;
class QMenu;

namespace varex {

// Fills menu with the visible sub-items of root: separators for "-", disabled actions for
// disabled items, sub-menus for items with sub-items. Each action carries its item (ItemOf).
void BuildQMenu(const TMenuItem& root, QMenu& menu);
// The item an action of BuildQMenu stands for, or null.
TMenuItem* ItemOf(const QAction* action);

// Installs the popup hook that shows a model's menu as a QMenu at the screen position and
// clicks the chosen item after the menu has closed.
void InstallQtPopupHook();

} // namespace varex
