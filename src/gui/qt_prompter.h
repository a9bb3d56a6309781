#pragma once
// The Qt side of Prompter: message boxes, input boxes and file dialogs. Each comes up in front
// of the program's other windows, owned by the window the operator works in, and takes the input
// until it is answered (gui/in_front.h). Calls from another thread are carried over to the GUI
// thread and wait for the answer there.
#include "platform/prompter.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace varex {

class QtPrompter : public Prompter {
public:
    // parentWindow: the window the dialogs belong to while no window of the program is active
    // (may be null).
    explicit QtPrompter(QWidget* parentWindow = nullptr) : parent_(parentWindow) {}
    void SetParentWindow(QWidget* w) { parent_ = w; }

    void ShowMessage(const std::string& text) override;
    MsgResult MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons) override;
    MsgResult MessageDlgDefault(const std::string& text, MsgKind kind, MsgButtons buttons,
                                MsgResult defaultButton) override;
    bool InputQuery(const std::string& caption, const std::string& prompt,
                    std::string& value) override;
    bool OpenFileName(const FileDialogOptions& options, std::string& path) override;
    bool SaveFileName(const FileDialogOptions& options, std::string& path) override;

    // "Daten (*.dat)|*.dat|Alle (*.*)|*.*" as a Qt filter list ("Daten (*.dat);;Alle (*.*)").
    static QString QtFilter(const std::string& filter);

private:
    QWidget* parent_;
};

// The width a window needs for the window system's title bar to show its whole title (in the
// system's font, bold) beside the bar's buttons.
int TitleBarWidth(const QWidget& window);

// Runs fn on the GUI thread and waits for it when called from another thread.
void RunOnGuiThread(const std::function<void()>& fn);

// Looks up what a message box shows once, ahead of the first box: the icons of the four kinds
// (the first look-up searches the icon theme, some milliseconds) and the default font. On the
// GUI thread.
void PrepareMessageBoxes();

} // namespace varex
