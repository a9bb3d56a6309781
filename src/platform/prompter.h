#pragma once
// Message boxes, input boxes and file dialogs, as the logic asks for them. The GUI installs
// the Qt implementation; tests install a scripted one. Texts are UTF-8.
#include <exception>
#include <string>

namespace varex {

enum class MsgKind { Information, Warning, Error, Confirmation };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct FileDialogOptions {
    std::string title;
    std::string filter;     // "Daten (*.dat)|*.dat" style: description|patterns pairs
    std::string defaultExt; // without the dot, "dat"
    std::string initialDir; // empty: the current folder
    std::string fileName;   // proposed name
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // A plain notice with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // A message box whose answer decides how the operation goes on.
    virtual MsgResult MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons) = 0;
    // The same with the button that Enter presses named (No for a question whose safe answer
    // is to stay); a prompter that cannot choose the default asks as MessageDlg does.
    virtual MsgResult MessageDlgDefault(const std::string& text, MsgKind kind, MsgButtons buttons,
                                        MsgResult defaultButton) {
        (void)defaultButton;
        return MessageDlg(text, kind, buttons);
    }
    // A one-line input box; false when the user cancelled. value holds the proposal on entry.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                            std::string& value) = 0;
    // File dialogs; false when the user cancelled.
    virtual bool OpenFileName(const FileDialogOptions& options, std::string& path) = 0;
    virtual bool SaveFileName(const FileDialogOptions& options, std::string& path) = 0;
};

// The installed prompter; without one, messages are written to standard error and every
// question is answered with its negative (No, Cancel, no file).
Prompter& GetPrompter();
void SetPrompter(Prompter* prompter);

// Runs a handler of the window thread (a menu item, a button, a symbol's click); an error is
// shown and the program carries on, never passed to the event loop.
template <typename F> void CatchAndShow(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        GetPrompter().ShowMessage(e.what());
    }
}

// Plays WAV files asynchronously by file name alone ("err2.wav"), as found in the current
// folder. Tests record the names.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const std::string& fileName) = 0;
};

// The installed player; without one, sounds are silently skipped.
SoundPlayer& GetSoundPlayer();
void SetSoundPlayer(SoundPlayer* player);

} // namespace varex
