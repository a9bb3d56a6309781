#pragma once
// A label that answers a click of the left mouse button: a release inside the label calls
// onClick (when one is set). The editor's and the main window's clickable labels and the
// colour dialog's panels.
#include <QLabel>
#include <QMouseEvent>

#include <functional>
#include <utility>

namespace varex {

class TClickLabel : public QLabel {
public:
    TClickLabel(const QString& text, QWidget* parent, std::function<void()> click = {})
        : QLabel(text, parent), onClick(std::move(click)) {}

    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick) {
            onClick();
        }
    }
};

} // namespace varex
