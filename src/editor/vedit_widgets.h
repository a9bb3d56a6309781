#pragma once
// Small helpers shared by the editor window's files: text conversion between the tables'
// UTF-8 and Qt, and the labels and number fields of the pages.
#include "gui/click_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QString>

#include <functional>
#include <string>
#include <utility>

namespace varex::vedit {

inline QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string S(const QString& q) {
    return q.toUtf8().toStdString();
}

inline QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// A right-aligned field; a read-only one on silver.
inline QLineEdit* AddField(QWidget* parent, const char* name, int x, int y, int w,
                           bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 22);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (readOnly) {
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(192, 192, 192));
        e->setPalette(p);
    }
    return e;
}

// A label that answers a click of the left mouse button (the turnout page's throw labels, the
// signal page's aspect labels), with the hand cursor.
inline QLabel* NewClickLabel(const QString& text, QWidget* parent, std::function<void()> click) {
    auto* l = new TClickLabel(text, parent, std::move(click));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace varex::vedit
