#pragma once
// The program's windows: the main window and the editor created at start, the others on their
// first use, each kept for the rest of the run; and the links between them.
#include "data/layoutwindows.h"

#include <array>
#include <memory>
#include <vector>

class QWidget;

namespace varex {

class TBetriebsprotokoll;
class TfVedit;

// The layout file's windows of the program: the main window's file items, caption, "SB"
// indicator and views (through MainLink; nothing while there is no main window), the editor's
// grids and lists.
class ProgramLayoutWindows : public LayoutWindows {
public:
    explicit ProgramLayoutWindows(TfVedit& editor) : editor_(editor) {}

    void SetLoadCommandsEnabled(bool enabled) override;
    void SetSaveCommandsEnabled(bool enabled) override;
    void SetMainCaption(const std::string& caption) override;
    void SetSbIndicator(bool active) override;
    void TasterTableLoaded() override;
    void TasterTableClosed() override;
    void SetSoTastRowCount(int rows) override;
    void SetSoTastRow(int row, const std::string& name, const std::string& number) override;
    TControlHost* LupenFlaeche(int i) override;
    TControlHost* BeruFlaeche(int i) override;
    // Every symbol with the name tables, then the train storage list.
    void CreateSymbols() override;
    void NameTablesChanged() override;
    void LayoutClosed() override;

private:
    TfVedit& editor_;
};

// The fifteen windows of the program, in their order: TfTolvane, TfMonitor2, TfVedit, TfInfo,
// TfLinks, TfZug, TfErrFinder, TfZugLauf, TfBildfpl, TfFarbDef, TfBfpl, TfFplZuege,
// TfAutoRoute, TfBetrStd and TfProtokoll. The start creates the main window and the editor (each
// creation runs that window's start-up at once) and resets the train-run table in the train-run
// editor's place; every other window is built on its first use (gui/first_use.h), also when a
// companion file or the train-run file is read before it is built, and kept for the rest of
// the run. The editor's link and the layout file's windows are installed once the editor
// exists and taken away when it goes.
//
// The operator's journal (commands/betriebsprotokoll.h) lives as long as the windows: made
// right after the main window (so that the window has ended a release before the journal hears
// of the event that ended it), it notes the program's start when the windows are built and its
// end before they go.
class ProgramWindows {
public:
    ProgramWindows();
    // The windows built, deleted in the reverse of their order; no window is built any more.
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    QWidget& Main() const { return *windows_.front(); }
    // Every window in the order above, each built now that was not yet.
    std::vector<QWidget*> All();
    // The windows built so far, in the order above.
    std::vector<QWidget*> Built() const;

private:
    enum Window {
        kTolvane,
        kMonitor2,
        kVedit,
        kInfo,
        kLinks,
        kZug,
        kErrFinder,
        kZugLauf,
        kBildfpl,
        kFarbDef,
        kBfpl,
        kFplZuege,
        kAutoRoute,
        kBetrStd,
        kProtokoll,
        kWindowCount
    };
    // Keeps a window built, in its place, placed on the screen whenever it is shown.
    void Keep(Window place, QWidget* window);
    void InstallBuilders();
    void RemoveBuilders();

    std::array<QWidget*, kWindowCount> windows_{};
    std::unique_ptr<TBetriebsprotokoll> journal_;
};

std::unique_ptr<ProgramWindows> CreateProgramWindows();

} // namespace varex
