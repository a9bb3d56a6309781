#pragma once
// What loading, saving and closing a layout need of the windows: the file menu's load and save
// commands, the main window's caption and "SB" indicator, the editor's push-button command
// grid and special-button grid, the views the symbols are placed on, the symbol creation and
// the editor's showing of the element name tables. The program implements it once, over its
// main window and editor window; the loader and the saver run and are tested without them.
// Texts are UTF-8. Saving asks the windows nothing: it writes the tables.
#include "platform/graphic_control.h"

#include <string>

namespace varex {

class LayoutWindows {
public:
    virtual ~LayoutWindows() = default;

    // The main window's "A&lles laden", "Daten &laden", "Laden &direkt" and the editor's
    // "Daten laden".
    virtual void SetLoadCommandsEnabled(bool enabled) = 0;
    // The editor's "Daten &speichern" and the main window's "&Alles sichern", "Daten
    // &sichern", "Betrieb s&ichern", "&Sichern direkt" and "Alles schliessen".
    virtual void SetSaveCommandsEnabled(bool enabled) = 0;
    // The main window's caption.
    virtual void SetMainCaption(const std::string& caption) = 0;
    // The main window's "SB" indicator: green while signals are in automatic operation,
    // gray otherwise.
    virtual void SetSbIndicator(bool active) = 0;

    // The editor's push-button command grid tTaster shows TastenBefehlTab (its title row, then
    // rows 1 and up); the editor writes its edits into the table. Called under the layout lock.
    // A load has put the file's table in (a file without one leaves the table as it was): the
    // grid shows it, and the editor takes it up as its own, with its title row in row 0 (an
    // empty table gets the title row), as every edit of the table writes it.
    virtual void TasterTableLoaded() = 0;
    // "Alles schliessen" has emptied the table: the grid shows its title row alone.
    virtual void TasterTableClosed() = 0;

    // The editor's special-button grid tSoTast (a title row, then name and number).
    virtual void SetSoTastRowCount(int rows) = 0;
    virtual void SetSoTastRow(int row, const std::string& name, const std::string& number) = 0;

    // The views symbols are placed on: detail view i (0..8, a record's Lupe) and area overview
    // i (0..5, a record's Beru); null where the view does not exist.
    virtual TControlHost* LupenFlaeche(int i) = 0;
    virtual TControlHost* BeruFlaeche(int i) = 0;

    // After the tables of a load are filled and reset: every symbol created on its views with
    // the element name tables, the switch list and the train storage list (layout lock held).
    virtual void CreateSymbols() = 0;
    // The element name tables have changed (a load, "Alles schliessen"): the editor shows them
    // again, each page its first element.
    virtual void NameTablesChanged() = 0;
    // "Alles schliessen" has emptied the tables: the train-run editor, the timetable layout
    // editor and the graphical timetable are closed and emptied.
    virtual void LayoutClosed() = 0;
};

// A stand-in that does nothing, holds no rows and has no views; used until the program
// installs its windows.
class NoLayoutWindows : public LayoutWindows {
public:
    void SetLoadCommandsEnabled(bool) override {}
    void SetSaveCommandsEnabled(bool) override {}
    void SetMainCaption(const std::string&) override {}
    void SetSbIndicator(bool) override {}
    void TasterTableLoaded() override {}
    void TasterTableClosed() override {}
    void SetSoTastRowCount(int) override {}
    void SetSoTastRow(int, const std::string&, const std::string&) override {}
    TControlHost* LupenFlaeche(int) override { return nullptr; }
    TControlHost* BeruFlaeche(int) override { return nullptr; }
    void CreateSymbols() override {}
    void NameTablesChanged() override {}
    void LayoutClosed() override {}
};

// The installed windows; without any, a NoLayoutWindows.
LayoutWindows& GetLayoutWindows();
void SetLayoutWindows(LayoutWindows* windows);

} // namespace varex
