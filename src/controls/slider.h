#pragma once
// TSlider: the speed slider with a track and a thumb that the operator drags.
//
// Value is written by the operator's dragging on the GUI thread and by the program, also from
// the control thread: SetValue clamps, stores, fires OnValueChange on the calling thread and
// then has the thumb redrawn. The redraw itself always happens on the GUI thread (a write from
// another thread posts it), so the control thread may call SetValue through a thin hook.
#include "controls/events.h"

#include <QColor>
#include <QRect>
#include <QWidget>

#include <atomic>
#include <mutex>

namespace varex {

enum class TSliderOrientation { slHoriz, slVertical };

class TSlider : public QWidget {
    Q_OBJECT
public:
    explicit TSlider(QWidget* parent = nullptr);

    int TrackWidth() const { return trackWidth_; }
    void SetTrackWidth(int v);
    QColor TrackColor() const { return trackColor_; }
    void SetTrackColor(QColor v);
    int ThumbHeight() const { return thumbHeight_; }
    void SetThumbHeight(int v);
    QColor ThumbColor() const { return thumbColor_; }
    void SetThumbColor(QColor v);
    TSliderOrientation Orientation() const { return orientation_; }
    void SetOrientation(TSliderOrientation v);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v);

    int Minimum() const { return minimum_.load(); }
    void SetMinimum(int v);
    int Maximum() const { return maximum_.load(); }
    void SetMaximum(int v);
    int Value() const { return value_.load(); }
    // Keeps v within Minimum..Maximum; a real change is stored, fires OnValueChange on the
    // calling thread and redraws the thumb. An unchanged value does nothing. Safe to call
    // from any thread.
    void SetValue(int v);

    // The thumb's rectangle for the current value; Minimum lies at the bottom (vertical) or
    // at the left (horizontal).
    QRect ThumbRect() const;
    bool Dragging() const { return dragging_; }

    TNotifyEvent OnValueChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Redraws the thumb at the position of Value.
    virtual void DrawThumb();

private:
    void StoreValue(int v);

    int trackWidth_ = 10;
    QColor trackColor_;
    int thumbHeight_ = 20;
    QColor thumbColor_;
    TSliderOrientation orientation_ = TSliderOrientation::slVertical;
    bool ctl3D_ = true;
    std::atomic<int> minimum_{0};
    std::atomic<int> maximum_{100};
    std::atomic<int> value_{0};
    // serialises the writers of the value, so that clamping, storing and the event of one
    // write are not interleaved with another
    std::recursive_mutex valueMutex_;

    bool dragging_ = false;
    QPoint dragStart_;
    int dragValue_ = 0;
};

} // namespace varex
