/*
 * Builds a QMenu tree from the menu model and hands the operator's choice back to it. Each action
 * stores the address of its model item, so the model must stay in place, its items unmoved, for as
 * long as the QMenu is used.
 */
#include "gui/qt_menu.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QVariant>

namespace varex {

void BuildQMenu(const TMenuItem& root, QMenu& menu) {
    for (int i = 0; i < root.Count(); ++i) {
        TMenuItem& item = root[i];
        if (!item.Visible) {
            continue;
        }
        if (item.IsLine()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (item.Count() > 0) {
            QMenu* sub = menu.addMenu(QString::fromStdString(item.Caption));
            BuildQMenu(item, *sub);
            // A sub-menu's own action gets the enabled state and the item below, just as a leaf's
            // does.
            action = sub->menuAction();
        } else {
            action = menu.addAction(QString::fromStdString(item.Caption));
        }
        action->setEnabled(item.Enabled);
        action->setData(QVariant::fromValue(static_cast<void*>(&item)));
    }
}

TMenuItem* ItemOf(const QAction* action) {
    if (action == nullptr) {
        return nullptr;
    }
    return static_cast<TMenuItem*>(action->data().value<void*>());
}

void InstallQtPopupHook() {
    SetPopupHook([](TPopupMenu& model, int screenX, int screenY) {
        QMenu menu;
        BuildQMenu(model.Items, menu);
        if (menu.isEmpty()) {
            return;
        }
        // A menu closed without a choice gives a null action, which ItemOf passes on as null.
        TMenuItem* chosen = ItemOf(menu.exec(QPoint(screenX, screenY)));
        if (chosen != nullptr && chosen->Count() == 0) {
            chosen->Click();
        }
    });
}

} // namespace varex
