#pragma once
// The GUI thread's end of the calls that other threads post to it (platform/post_queue.h,
// GuiPosts: the panel's effects and the symbols' repaint requests): a wake-up posts one event to
// the application object, which drains the queue on the GUI thread.
namespace varex {

// Installs the wake-up (once; later calls do nothing).
void InstallGuiPosts();

} // namespace varex
