#pragma once
// Every window on the screen. When one of the program's windows is shown it is placed so that
// it lies wholly inside the available area of its screen: moved in where its designed place
// lies (partly) outside, its designed size kept unless the screen is smaller. The timetable
// windows also keep clear of the main window's command strip where the screen leaves room.
//
// The rule itself is a pure function of rectangles (frame rectangles in screen coordinates);
// PlaceOnScreen applies it to a window, KeepOnScreen applies it to windows each time they are
// shown. GUI thread only.
#include <QRect>

#include <functional>
#include <vector>

class QWidget;

namespace varex {

// The frame rectangle `window` moved the least distance into `screen`; its size is kept, cut
// only where the screen is smaller.
QRect KeptOnScreen(const QRect& window, const QRect& screen);

// KeptOnScreen; when that overlaps `avoid` (an empty rectangle avoids nothing), the rectangle
// is moved the least distance to above, below, left or right of it where it lies wholly inside
// the screen; where no such place exists it stays as KeptOnScreen put it.
QRect PlacedOnScreen(const QRect& window, const QRect& screen, const QRect& avoid);

// The available area of the screen a window is on: the screen under the centre of its frame,
// else its own screen, else the primary screen. A source set for tests replaces it (an empty
// source: the real screens again).
using ScreenAreaSource = std::function<QRect(const QWidget& window)>;
void SetScreenAreaSource(ScreenAreaSource source);
QRect ScreenArea(const QWidget& window);

// Places a top-level window by the rule now: moved, and made smaller only where the screen is
// smaller than the window (a window that cannot shrink keeps its size and is put at the
// screen's left or top edge). Maximised, minimised and full-screen windows stay as they are.
void PlaceOnScreen(QWidget& window, const QRect& avoid = QRect());

// From now on every window of `windows` is placed by the rule each time it is shown; the
// windows of `clearOfStrip` also keep clear of the rectangle that `strip` gives at that moment
// (screen coordinates; an empty one avoids nothing).
void KeepOnScreen(const std::vector<QWidget*>& windows, const std::vector<QWidget*>& clearOfStrip,
                  std::function<QRect()> strip);

} // namespace varex
