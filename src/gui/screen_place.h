#pragma once
// Every window on the screen. When one of the program's windows is shown it is placed so that
// its frame, title bar included, lies wholly inside the available area of its screen: moved in
// where its place lies (partly) outside, its size kept unless the screen is smaller. Windows
// named for it also keep clear of areas of the main window (its command strip with the command
// line, "Stop", "Varex ein/aus" and the cab; its train list) where the screen leaves room, made
// lower for it when they may.
//
// A window's place is that of its frame. The window system draws the frame round the window
// once it shows it; until then its size is not known, so a window is placed by the frame that
// the program's windows were last seen with, and placed once more when its own frame is known.
//
// The rule itself is a pure function of rectangles (frame rectangles in screen coordinates);
// PlaceOnScreen applies it to a window, KeepOnScreen applies it to windows each time they are
// shown. GUI thread only.
#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QWidget;

namespace varex {

// The frame rectangle `window` moved the least distance into `screen`; its size is kept, cut
// only where the screen is smaller.
QRect KeptOnScreen(const QRect& window, const QRect& screen);

// KeptOnScreen; when that overlaps a rectangle of `avoid` (empty ones avoid nothing), the
// rectangle is moved the least distance (across plus down) to a place wholly inside the screen
// clear of all of them. Where no such place exists, a window that may be as low as
// `leastHeight` is made lower: as high as it can be clear of them, at the screen's top or just
// below one of them (the nearest such place). Where that fails too, the last rectangle of
// `avoid` is given up (they come in their order of weight), and so on; with none left, it stays
// as KeptOnScreen put it.
QRect PlacedOnScreen(const QRect& window, const QRect& screen, const std::vector<QRect>& avoid,
                     int leastHeight = 0);
QRect PlacedOnScreen(const QRect& window, const QRect& screen, const QRect& avoid,
                     int leastHeight = 0);

// The available area of the screen a window is on: its own screen where that holds the centre
// of its frame, else the screen under that centre, else its own screen, else the primary
// screen. A source set for tests replaces it (an empty
// source: the real screens again).
using ScreenAreaSource = std::function<QRect(const QWidget& window)>;
void SetScreenAreaSource(ScreenAreaSource source);
QRect ScreenArea(const QWidget& window);

// The margins of a window's frame (its title bar on top): those the window system gives it
// once it is shown, else those the program's windows were last seen with, else none; none for
// a widget that is no window. A source set for tests replaces them (an empty source: the
// window system's again).
using FrameMarginsSource = std::function<QMargins(const QWidget& window)>;
void SetFrameMarginsSource(FrameMarginsSource source);
QMargins FrameMargins(const QWidget& window);
// The window's frame rectangle in screen coordinates: its geometry with its frame's margins.
QRect FrameRect(const QWidget& window);

// Places a top-level window by the rule now: moved, and made smaller only where the screen is
// smaller than its frame or, with rectangles to avoid, lower to keep clear of them (a window
// that cannot shrink keeps its size and is put at the screen's left or top edge). Maximised,
// minimised and full-screen windows stay as they are. Where the window system places the
// windows itself (Wayland: it takes no position and tells nothing of its panels), a window
// larger than the screen is maximised instead (marked kMaximisedToFit), and the others are left
// to it.
void PlaceOnScreen(QWidget& window, const std::vector<QRect>& avoid = {});

// Whether the window system places the windows itself and takes no position (Wayland).
bool WindowSystemPlacesWindows();
// The property of a window that PlaceOnScreen maximised because it was larger than the screen.
inline constexpr const char* kMaximisedToFit = "varexMaximisedToFit";
// Whether the window is maximised only because it was larger than the screen.
bool MaximisedToFit(const QWidget& window);

// From now on every window of `windows` is placed by the rule each time it is shown, and once
// more when its frame first becomes known; the windows of `keepingClear` also keep clear of the
// rectangles that `areas` gives at that moment (screen coordinates, in their order of weight;
// empty ones avoid nothing). A window that comes back with another frame than it was placed
// in (the operator moved or sized it, and the program did not place it while it was hidden)
// keeps the operator's place: it is only kept inside the screen.
void KeepOnScreen(const std::vector<QWidget*>& windows, const std::vector<QWidget*>& keepingClear,
                  std::function<std::vector<QRect>()> areas);

} // namespace varex
