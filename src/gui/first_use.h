#pragma once
// Windows built on their first use. The program creates at start only the windows that its
// start shows or fills; every other window is built the first time something reaches it. A
// window's pointer (fZugLauf, fLinks, ...) is set by its constructor and cleared by its
// destructor as ever; a place that needs the window asks FirstUse, which runs the builder the
// program's start installed for that window class while the window does not exist. Without a
// builder (a window's own tests create it themselves) FirstUse gives the pointer as it is.
// GUI thread only.
#include <functional>

namespace varex {

// The builder of window class W: creates the window (whose constructor sets its pointer).
// Installed and taken away by the program's start.
template <class W> inline std::function<void()> WindowBuilder;

// The window `window` points to; built first when there is none and a builder is installed.
template <class W> W* FirstUse(W* const& window) {
    if (window == nullptr && WindowBuilder<W>) {
        const std::function<void()> build = WindowBuilder<W>;
        build();
    }
    return window;
}

} // namespace varex
