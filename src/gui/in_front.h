#pragma once
// Questions, messages and windows in front. The timetable windows stay on top of the others, so
// a box owned by the main window would open behind them: its text and buttons covered, its title
// of no use. Every question and message of the program therefore comes up in front of the
// program's other windows, owned by the window the operator works in, and takes the input until
// it is answered; a window chosen from a menu comes back when it was minimised, and in front,
// also of the windows that stay on top.
// GUI thread only.
#include <Qt>

class QDialog;
class QWidget;

namespace varex {

// The window a question belongs to: the dialog that takes the input now (a question asked from
// within another), else the program's active window, else `fallback`.
QWidget* QuestionOwner(QWidget* fallback);

// Makes a dialog, before it is shown, a question in front: on top like the windows that stay on
// top, raised and activated each time it is shown, and modal: by default application-modal (it
// takes the input of every window until it is answered), or as `modality` says. Its owner is
// left as it is.
void PrepareInFront(QDialog& dialog, Qt::WindowModality modality = Qt::ApplicationModal);

// PrepareInFront, then the dialog's own event loop until it is answered; returns its result.
// While it waits, the program's other windows that stay on top are held below it (in the
// window system's ordinary layer: a click on one of them does not bring it over the question),
// and the question comes back in front whenever another of the program's windows is
// activated; afterwards they stay on top again. The dialog's flags and modality are then as
// before, for a dialog that is also shown without a question.
int ExecInFront(QDialog& dialog);

// Shows a window chosen from a menu or with a button: back from minimised (its place and size as
// before), shown, raised and activated, in front of the windows that stay on top. Those do not
// cover it until the operator turns to another kind of window: a window he chose (here, or
// before and now activated again) is held in their layer of the window system (its QWindow's
// flags with WindowStaysOnTopHint, the widget's untouched), and leaves it when he activates the
// main window or a window that stays on top of its own, or when it is closed. A window that
// stays on top of its own is raised over the others there.
void ShowInFront(QWidget& window);

} // namespace varex
