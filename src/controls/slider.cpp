/*
 * Paints a track with a movable thumb and turns mouse drags into integer values. Dragging and
 * program writes meet in SetValue, which limits the value and passes a change to StoreValue; that
 * stores it, fires OnValueChange and requests a repaint. ThumbRect derives the thumb's place from
 * the value and the limits, and both painting and the hit test on a mouse press use it.
 * OnValueChange runs with valueMutex_ held, so its handler must not wait for another thread that
 * writes the value or a limit.
 */
#include "controls/slider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QThread>

namespace varex {

TSlider::TSlider(QWidget* parent) : QWidget(parent) {
    trackColor_ = palette().color(QPalette::Button);
    thumbColor_ = trackColor_;
    resize(50, 200);
}

// The appearance fields are neither atomic nor locked and call update() directly, so this setter
// and the others like it belong on the GUI thread.
void TSlider::SetTrackWidth(int v) {
    if (v != trackWidth_) {
        trackWidth_ = v;
        update();
    }
}

void TSlider::SetTrackColor(QColor v) {
    if (v != trackColor_) {
        trackColor_ = v;
        update();
    }
}

void TSlider::SetThumbHeight(int v) {
    if (v != thumbHeight_) {
        thumbHeight_ = v;
        update();
    }
}

void TSlider::SetThumbColor(QColor v) {
    if (v != thumbColor_) {
        thumbColor_ = v;
        update();
    }
}

// Width and height are not swapped; only the axis used for painting, ThumbRect and dragging
// changes.
void TSlider::SetOrientation(TSliderOrientation v) {
    if (v != orientation_) {
        orientation_ = v;
        update();
    }
}

void TSlider::SetCtl3D(bool v) {
    if (v != ctl3D_) {
        ctl3D_ = v;
        update();
    }
}

void TSlider::SetMinimum(int v) {
    std::lock_guard lock(valueMutex_);
    if (v == minimum_.load()) {
        return;
    }
    minimum_ = v;
    if (value_.load() < v) {
        StoreValue(v);
    }
    // Needed even when the value stays the same, because the thumb's position also depends on the
    // limits.
    DrawThumb();
}

void TSlider::SetMaximum(int v) {
    std::lock_guard lock(valueMutex_);
    if (v == maximum_.load()) {
        return;
    }
    maximum_ = v;
    // the new maximum is taken as it stands, also when it lies below the minimum
    if (v < value_.load()) {
        // SetValue would clamp again: with minimum 10 and new maximum 5 it would raise 5 to 10.
        StoreValue(v);
    }
    DrawThumb();
}

void TSlider::SetValue(int v) {
    std::lock_guard lock(valueMutex_);
    int nv = v;
    if (nv < minimum_.load()) {
        nv = minimum_.load();
    } else if (nv > maximum_.load()) {
        nv = maximum_.load();
    }
    // Compared after clamping: with maximum 100 and value 100, a call with 130 fires no event.
    if (nv != value_.load()) {
        StoreValue(nv);
    }
}

// Callers hold valueMutex_. The value is stored before the event, so the handler reads the new
// one; it may call SetValue itself, since the mutex is recursive and nothing here overwrites the
// nested result.
void TSlider::StoreValue(int v) {
    value_ = v;
    if (OnValueChange) {
        OnValueChange(this);
    }
    DrawThumb();
}

QRect TSlider::ThumbRect() const {
    const bool vertical = orientation_ == TSliderOrientation::slVertical;
    const int length = vertical ? height() : width();
    const long long range = static_cast<long long>(maximum_.load()) - minimum_.load();
    long long offset = 0;
    if (range != 0) {
        // Height 200, thumb 20, limits 0 to 100 and value 25 give 180 * 25 / 100 = 45, so the
        // vertical thumb covers rows 135 to 154. An empty range leaves the offset at 0. The
        // arithmetic is 64-bit because the difference of two ints can exceed int.
        offset = static_cast<long long>(length - thumbHeight_) *
                 (static_cast<long long>(value_.load()) - minimum_.load()) / range;
    }
    const int off = static_cast<int>(offset);
    if (vertical) {
        const int bottom = height() - off;
        return QRect(QPoint(0, bottom - thumbHeight_), QPoint(width() - 1, bottom - 1));
    }
    return QRect(QPoint(off, 0), QPoint(off + thumbHeight_ - 1, height() - 1));
}

void TSlider::DrawThumb() {
    // Window updates reach the widget through the GUI thread.
    if (QThread::currentThread() == thread()) {
        update();
    } else {
        // Queued, so the writing thread does not wait for the painting, which reads whatever value
        // is current by then.
        QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    }
}

void TSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor highlight = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    QRect track;
    if (orientation_ == TSliderOrientation::slVertical) {
        const int left = (width() - trackWidth_) / 2;
        track = QRect(QPoint(left, 0), QPoint(left + trackWidth_ - 1, height() - 1));
    } else {
        const int top = (height() - trackWidth_) / 2;
        track = QRect(QPoint(0, top), QPoint(width() - 1, top + trackWidth_ - 1));
    }
    if (ctl3D_) {
        p.setPen(highlight);
        p.setBrush(trackColor_);
        // drawRect with a one-pixel pen reaches one pixel past the given size, hence the smaller
        // rectangle.
        p.drawRect(track.adjusted(0, 0, -1, -1));
        p.setPen(shadow);
        p.drawLine(track.topLeft(), track.topRight());
        p.drawLine(track.topLeft(), track.bottomLeft());
    } else {
        p.fillRect(track, trackColor_);
    }

    const QRect r = ThumbRect();
    // A disabled thumb is clGray.
    p.setBrush(isEnabled() ? thumbColor_ : QColor(128, 128, 128));
    if (!ctl3D_) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    const int left = r.left();
    const int top = r.top();
    // From here right and bottom lie one pixel outside the thumb. The light outline comes first,
    // as the dark lines then cover its bottom and right edges.
    const int right = r.right() + 1;
    const int bottom = r.bottom() + 1;
    p.setPen(highlight);
    p.drawRect(QRect(QPoint(left, top), QPoint(right - 2, bottom - 2)));
    p.setPen(shadow);
    p.drawLine(left + 1, bottom - 3, left + 1, top + 1);
    p.drawLine(left + 1, top + 1, right - 2, top + 1);
    p.drawLine(left, bottom - 1, right - 1, bottom - 1);
    p.drawLine(right - 1, bottom - 1, right - 1, top - 1);
}

void TSlider::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && ThumbRect().contains(event->position().toPoint())) {
        dragging_ = true;
        dragStart_ = event->position().toPoint();
        // Moves are computed from this start value and position, so rounding does not add up from
        // one move to the next.
        dragValue_ = Value();
    }
}

void TSlider::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (!dragging_) {
        return;
    }
    const QPoint pt = event->position().toPoint();
    const long long range = static_cast<long long>(Maximum()) - Minimum();
    long long delta = 0;
    if (orientation_ == TSliderOrientation::slVertical) {
        const int travel = height() - thumbHeight_;
        // A thumb as long as the widget has no way to travel, and the division below needs a
        // positive number.
        if (travel <= 0) {
            return;
        }
        // y grows downwards, so moving up raises the value: 45 pixels up, with a travel of 180 and
        // a range of 100, add 25.
        delta = static_cast<long long>(dragStart_.y() - pt.y()) * range / travel;
    } else {
        const int travel = width() - thumbHeight_;
        if (travel <= 0) {
            return;
        }
        delta = range * (pt.x() - dragStart_.x()) / travel;
    }
    const long long target = dragValue_ + delta;
    // Brought into int range before the cast; SetValue then applies the slider's own limits.
    SetValue(static_cast<int>(std::clamp<long long>(target, INT32_MIN, INT32_MAX)));
}

void TSlider::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
    }
}

} // namespace varex
