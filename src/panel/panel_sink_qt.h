#pragma once
// The main window's PanelSink: every effect the engine asks for is applied to the widgets on
// the GUI thread. A call made on the GUI thread is applied at once; a call from the control
// thread is posted to the GUI thread and applied there, in the order of the calls. The posts
// are coalesced in the GUI's queue (platform/post_queue.h, GuiPosts, shared with the symbols'
// repaint requests): the GUI thread is woken once for all that has come until it runs it, and
// once per cycle at most, after the cycle has let the layout lock go (platform/wake_hold.h).
#include "engine/panel_sink.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <mutex>

namespace varex {

class QtPanelSink : public PanelSink {
public:
    // context: the object whose thread (the GUI thread) applies the effects; usually the main
    // window.
    explicit QtPanelSink(QObject* context);

    // The widget that stands for a control (a QLabel or a button for texts).
    void Register(PanelControl control, QWidget* widget);
    // A control whose text is written by a routine of the window rather than set on a widget
    // (the command line lbEin); the routine runs on the GUI thread.
    void RegisterText(PanelControl control, std::function<void(const QString&)> write);
    // The routine that takes a command placed by a push-button pair or the desk's keypad, with
    // its source (PlaceCommand); it runs on the GUI thread. Without one, the command is the text
    // of lbEin.
    void RegisterPlacedCommand(std::function<void(CommandSource, const QString&)> place);
    // A control of another window whose enabled state is written by a routine (the editor's
    // controls, reached through its link); the routine runs on the GUI thread.
    void RegisterEnabled(PanelControl control, std::function<void(bool)> write);
    // A control whose value (SetPosition) is shown by a routine of the window (the cab's slider,
    // shown without its change handler); the routine runs on the GUI thread. Without one, a
    // progress bar or a Qt slider registered for the control shows the value.
    void RegisterPosition(PanelControl control, std::function<void(int)> write);
    // Runs a panel handler; the handler runs on the GUI thread.
    void RegisterHandler(PanelHandler handler, std::function<void()> run);
    // A handler in two parts: the engine's part runs at once on the thread that asks for the
    // handler (the control thread for a desk key); it changes only tables and reports its window
    // effects through the sink. The window part it returns (none: empty) then runs on the GUI
    // thread, after the effects reported before it.
    using WindowPart = std::function<void()>;
    void RegisterSplitHandler(PanelHandler handler, std::function<WindowPart()> enginePart);
    // Writes a panel of the editor's status bar.
    void SetStatusBar(std::function<void(int, const QString&)> write);
    // The routine that takes a route request of a train run or the timetable for the operator's
    // journal (Record); it runs on the GUI thread. A fault the control thread tells is noted as
    // the program's event (ProgramEvent::Fault) there, as is the error ShowError shows.
    void RegisterRecord(std::function<void(const EngineRecord&)> take);

    void SetText(PanelControl control, const std::string& text) override;
    void SetFontColor(PanelControl control, PanelColor color) override;
    void SetEnabled(PanelControl control, bool enabled) override;
    void SetVisible(PanelControl control, bool visible) override;
    void SetHeight(PanelControl control, int height) override;
    void SetColor(PanelControl control, PanelColor color) override;
    void SetDown(PanelControl control, bool down) override;
    void SetPosition(PanelControl control, int position) override;
    void SetTrainCell(int train, int column, const std::string& text) override;
    void ShowPhoto(const std::string& path) override;
    void SetStatusPanel(int panel, const std::string& text) override;
    void RunHandler(PanelHandler handler) override;
    void ShowError(const std::string& text) override;
    void PlaySound(const std::string& fileName) override;
    void PlaceCommand(CommandSource source, const std::string& text) override;
    void Record(const EngineRecord& record) override;

private:
    // Runs f on the GUI thread: at once when called there, else posted in order.
    void OnGui(std::function<void()> f);
    QWidget* Widget(PanelControl control) const;

    QPointer<QObject> context_;
    mutable std::mutex mutex_;
    std::map<PanelControl, QPointer<QWidget>> widgets_;
    std::map<PanelHandler, std::function<void()>> handlers_;
    std::map<PanelHandler, std::function<WindowPart()>> splitHandlers_;
    std::map<PanelControl, std::function<void(const QString&)>> textWriters_;
    std::map<PanelControl, std::function<void(bool)>> enabledWriters_;
    std::map<PanelControl, std::function<void(int)>> positionWriters_;
    std::function<void(int, const QString&)> statusBar_;
    std::function<void(CommandSource, const QString&)> placeCommand_;
    std::function<void(const EngineRecord&)> record_;
};

// The colour of a PanelColor.
QColor ToQColor(PanelColor color);

} // namespace varex
