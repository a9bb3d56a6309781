/*
 * Drives a TSlider through its setters and through hand-made mouse events, and checks the value,
 * the thumb rectangle, the change notifications and the drawn thumb. The fixture records the value
 * seen at each notification, so a test can compare both the number and the order of changes. The
 * expected numbers follow from the thumb's travel, which is the widget's length less the thumb:
 * 185 - 12 = 173 pixels in the fixture, 200 - 20 = 180 in the upright slider. Pixels and values
 * are converted with truncation. The last test writes the value from a second thread while the GUI
 * thread waits.
 */
#include "controls/slider.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace varex;

namespace {

// The cab's slider: horizontal, 185 by 14, thumb 12, range 0 to 100.
struct CabSlider : ::testing::Test {
    CabSlider() {
        s.SetOrientation(TSliderOrientation::slHoriz);
        s.resize(185, 14);
        s.SetTrackWidth(4);
        s.SetThumbHeight(12);
        s.SetThumbColor(Qt::red);
        s.OnValueChange = [this](QObject* sender) {
            EXPECT_EQ(sender, &s);
            changes.push_back(s.Value());
        };
    }
    // Presses at the thumb's middle, moves by dx, dy and releases.
    void Drag(int dx, int dy, QPoint from = QPoint(-1, -1)) {
        // A negative x stands for the default start. The thumb's middle is looked up at the call,
        // because it moves with the value set before.
        if (from.x() < 0) {
            from = s.ThumbRect().center();
        }
        QTest::mousePress(&s, Qt::LeftButton, {}, from);
        // A move is not caused by a button, so the event's own button is NoButton; the held left
        // button goes into the button state.
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(dx, dy)),
                         s.mapToGlobal(QPointF(from + QPoint(dx, dy))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&s, &move);
        QTest::mouseRelease(&s, Qt::LeftButton, {}, from + QPoint(dx, dy));
    }
    TSlider s;
    std::vector<int> changes;
};

} // namespace

// 150 is cut to 100 and fires once; 100 and 1000 then give the same value and stay silent. -5
// gives 0 and fires, the final 0 does not.
TEST_F(CabSlider, ValueIsClampedAndChangeFiresOnlyOnRealChange) {
    s.SetValue(150);
    EXPECT_EQ(s.Value(), 100);
    s.SetValue(100);
    s.SetValue(1000);
    s.SetValue(-5);
    s.SetValue(0);
    EXPECT_EQ(changes, (std::vector<int>{100, 0}));
}

// The new maximum 20 lies below the minimum 30 set before it, and the value still follows to 20.
TEST_F(CabSlider, RangeChangesPullTheValueAlong) {
    s.SetValue(10);
    changes.clear();
    s.SetMinimum(30);
    EXPECT_EQ(s.Value(), 30);
    s.SetMaximum(20);
    EXPECT_EQ(s.Value(), 20);
    EXPECT_EQ(changes, (std::vector<int>{30, 20}));
    s.SetMaximum(20); // unchanged: nothing
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(CabSlider, DragScalesPixelsToTheRange) {
    struct Case {
        int dx;
        int expected;
    };
    // With 173 pixels for 100 steps, 1 pixel is 0.57 and gives 0, 2 pixels are 1.15 and give 1, 87
    // are 50.28 and give 50. -20 is cut at the minimum.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{173, 100}, Case{-20, 0}, Case{87, 50}}) {
        s.SetValue(0);
        Drag(c.dx, 0);
        EXPECT_EQ(s.Value(), c.expected) << "dx " << c.dx;
        EXPECT_FALSE(s.Dragging());
    }
}

// The value must not be worked out from the thumb's pixel: in the range 0 to 100, 40 puts the
// thumb at 69, and 69 * 100 / 173 truncates to 39.
TEST_F(CabSlider, DragBackToTheStartRestoresTheValue) {
    for (int minimum : {0, -40, 30}) {
        s.SetMinimum(minimum);
        s.SetValue(40);
        const QPoint start = s.ThumbRect().center();
        QTest::mousePress(&s, Qt::LeftButton, {}, start);
        for (QPoint p : {start + QPoint(37, 0), start + QPoint(-11, 0), start}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(p), s.mapToGlobal(QPointF(p)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&s, &move);
        }
        QTest::mouseRelease(&s, Qt::LeftButton, {}, start);
        EXPECT_EQ(s.Value(), 40) << "minimum " << minimum;
    }
}

TEST_F(CabSlider, PressOutsideTheThumbDoesNotDragOrJump) {
    s.SetValue(0);
    // the thumb covers x 0..11; press on the track further right
    Drag(30, 0, QPoint(100, 7));
    EXPECT_EQ(s.Value(), 0);
    EXPECT_TRUE(changes.empty());
    // the right button does not drag either
    const QPoint c = s.ThumbRect().center();
    QTest::mousePress(&s, Qt::RightButton, {}, c);
    EXPECT_FALSE(s.Dragging());
    QTest::mouseRelease(&s, Qt::RightButton, {}, c);
}

TEST_F(CabSlider, ThumbPositionFollowsTheValue) {
    s.SetValue(0);
    EXPECT_EQ(s.ThumbRect(), QRect(0, 0, 12, 14));
    s.SetValue(100);
    EXPECT_EQ(s.ThumbRect(), QRect(173, 0, 12, 14));
    s.SetValue(50);
    EXPECT_EQ(s.ThumbRect().left(), 86); // 173 * 50 / 100 truncated
}

TEST(Slider, VerticalMinimumAtTheBottomMaximumAtTheTop) {
    TSlider s; // vertical, 50 by 200, thumb 20
    EXPECT_EQ(s.Orientation(), TSliderOrientation::slVertical);
    EXPECT_EQ(s.ThumbRect(), QRect(0, 180, 50, 20));
    s.SetValue(100);
    EXPECT_EQ(s.ThumbRect(), QRect(0, 0, 50, 20));
    // dragging up raises the value
    s.SetValue(50);
    const QPoint c = s.ThumbRect().center();
    QTest::mousePress(&s, Qt::LeftButton, {}, c);
    QMouseEvent move(QEvent::MouseMove, QPointF(c - QPoint(0, 18)),
                     s.mapToGlobal(QPointF(c - QPoint(0, 18))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&s, &move);
    // Released at the press point, not where the move ended: a release that took its own position
    // would bring back 50.
    QTest::mouseRelease(&s, Qt::LeftButton, {}, c);
    EXPECT_EQ(s.Value(), 60); // 18 * 100 / 180
}

TEST(Slider, DisabledSliderDrawsAGreyThumb) {
    TSlider s;
    s.SetCtl3D(false);
    s.SetThumbColor(Qt::red);
    const QPoint inside = s.ThumbRect().center();
    EXPECT_EQ(s.grab().toImage().pixelColor(inside), QColor(Qt::red));
    s.setEnabled(false);
    EXPECT_EQ(s.grab().toImage().pixelColor(inside), QColor(128, 128, 128)); // clGray
}

// Counts the paint events of a widget and where they ran.
class PaintCounter : public QObject {
public:
    int paints = 0;
    std::vector<std::thread::id> threads;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            threads.push_back(std::this_thread::get_id());
        }
        // False passes the event on, so the slider still paints itself.
        return false;
    }
};

TEST(Slider, ValueWrittenFromAnotherThreadFiresThereAndRepaintsLater) {
    TSlider s;
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    PaintCounter counter;
    s.installEventFilter(&counter);
    // Paints left over from showing the window are handled first, then the counter is cleared, so
    // later ones stem from the write.
    QApplication::processEvents();
    counter.paints = 0;
    counter.threads.clear();

    std::thread::id firedOn;
    s.OnValueChange = [&](QObject*) { firedOn = std::this_thread::get_id(); };
    std::thread writer([&] { s.SetValue(70); });
    const auto writerId = writer.get_id();
    // The join makes firedOn readable here without a lock. No events are processed until the wait
    // below, so a posted repaint cannot have run yet.
    writer.join();
    EXPECT_EQ(s.Value(), 70);
    EXPECT_EQ(firedOn, writerId);
    EXPECT_EQ(counter.paints, 0); // nothing drawn on the writer's thread
    // The posted repaint request runs on the GUI thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 2000));
    EXPECT_EQ(counter.threads,
              std::vector<std::thread::id>(counter.threads.size(), std::this_thread::get_id()));
    s.removeEventFilter(&counter);
}
