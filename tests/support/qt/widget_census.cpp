/*
 * Turns live Qt widgets into plain lists of UTF-8 texts, which Missing then compares with a
 * description. The menu functions walk the actions of a menu or bar, while the button function
 * searches the widget tree and drops what QtPart recognises as Qt's own. Nothing here changes a
 * widget.
 */
#include "support/qt/widget_census.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace varex::test {

namespace {

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

void Collect(const QMenu& menu, bool separators, const std::string& prefix,
             std::vector<std::string>& out) {
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            if (separators) {
                out.push_back(prefix + "-");
            }
            continue;
        }
        // The item comes before its submenu, and the prefix grows with the depth: "Neu" in the
        // submenu "Datei" is listed as "Datei > Neu".
        const std::string text = Utf8(a->text());
        out.push_back(prefix + text);
        if (const QMenu* sub = a->menu()) {
            Collect(*sub, separators, prefix + text + " > ", out);
        }
    }
}

// A button that Qt makes as a part of another control.
bool QtPart(const QAbstractButton& b) {
    // Qt gives its internal helper widgets object names that begin with "qt_".
    if (b.objectName().startsWith("qt_")) {
        return true;
    }
    for (const QObject* p = b.parent(); p != nullptr; p = p->parent()) {
        if (qobject_cast<const QTabBar*>(p) != nullptr) {
            return true;
        }
    }
    // Other button kinds, such as check boxes and radio buttons, count as parts too and are left
    // out.
    return qobject_cast<const QPushButton*>(&b) == nullptr &&
           qobject_cast<const QToolButton*>(&b) == nullptr;
}

} // namespace

std::vector<std::string> MenuItems(const QMenu& menu, bool separators) {
    std::vector<std::string> out;
    Collect(menu, separators, "", out);
    return out;
}

std::vector<std::string> MenuBarTitles(const QMenuBar& bar) {
    std::vector<std::string> out;
    for (const QAction* a : bar.actions()) {
        out.push_back(Utf8(a->text()));
    }
    return out;
}

const QMenu* BarMenu(const QMenuBar& bar, const std::string& title) {
    for (const QAction* a : bar.actions()) {
        // The title must match with its '&' mark. The first match decides, and an entry without a
        // menu gives null.
        if (Utf8(a->text()) == title) {
            return a->menu();
        }
    }
    return nullptr;
}

std::vector<std::string> ButtonCaptions(const QWidget& widget) {
    std::vector<std::string> out;
    QList<const QAbstractButton*> buttons = widget.findChildren<const QAbstractButton*>();
    // findChildren returns descendants only, so a widget that is itself a button is put in front.
    if (const auto* self = qobject_cast<const QAbstractButton*>(&widget)) {
        buttons.prepend(self);
    }
    for (const QAbstractButton* b : buttons) {
        if (!QtPart(*b)) {
            out.push_back(Utf8(b->text()));
        }
    }
    return out;
}

std::vector<std::string> TabCaptions(const QTabWidget& tabs) {
    std::vector<std::string> out;
    for (int i = 0; i < tabs.count(); ++i) {
        out.push_back(Utf8(tabs.tabText(i)));
    }
    return out;
}

std::vector<std::string> Missing(const std::vector<std::string>& described,
                                 const std::vector<std::string>& present) {
    std::vector<std::string> left = present;
    std::vector<std::string> missing;
    for (const std::string& d : described) {
        const auto it = std::find(left.begin(), left.end(), d);
        if (it == left.end()) {
            missing.push_back(d);
        } else {
            // A match is used up, so duplicates count: "OK" described twice but present once is
            // reported missing once.
            left.erase(it);
        }
    }
    return missing;
}

} // namespace varex::test
