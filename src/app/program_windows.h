#pragma once
// The program's start: the fourteen windows, created in their order and kept for the whole run,
// and the links between them.
#include "data/layoutwindows.h"

#include <vector>

class QWidget;

namespace varex {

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
    void ClearTasterRows() override;
    void AddTasterRow(const std::string& key, const std::string& command) override;
    void AddTasterRows(std::vector<TasterRow> rows) override;
    int TasterRowCount() const override;
    std::string TasterKey(int row) const override;
    std::string TasterCommand(int row) const override;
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

// Creates TfTolvane, TfMonitor2, TfVedit, TfInfo, TfLinks, TfZug, TfErrFinder, TfZugLauf,
// TfBildfpl, TfFarbDef, TfBfpl, TfFplZuege, TfAutoRoute and TfBetrStd in this order (each
// creation runs that window's start-up at once) and returns them in that order. The editor's
// link and the layout file's windows are installed once the editor exists and taken away
// when it goes.
std::vector<QWidget*> CreateProgramWindows();

} // namespace varex
