#pragma once
// What loading, saving and closing a layout need of the windows: the file menu's load and save
// commands, the main window's caption and "SB" indicator, the editor's push-button command
// grid and special-button grid, the views the symbols are placed on, the symbol creation and
// the editor's showing of the element name tables. The program implements it once, over its
// main window and editor window; the loader and the saver run and are tested without them.
// Texts are UTF-8.
#include "platform/graphic_control.h"

#include <string>
#include <vector>

namespace varex {

// A row of the editor's push-button command grid: key and command.
struct TasterRow {
    std::string key;
    std::string command;
};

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

    // The editor's push-button command grid tTaster, from which a save takes the rows. Row 0
    // holds the column titles; rows 1 and up a key (eight digits) and its command.
    virtual void ClearTasterRows() = 0; // leaves the title row
    virtual void AddTasterRow(const std::string& key, const std::string& command) = 0;
    // The rows of a load, appended in their order; by default one by one.
    virtual void AddTasterRows(std::vector<TasterRow> rows) {
        for (const TasterRow& row : rows) {
            AddTasterRow(row.key, row.command);
        }
    }
    virtual int TasterRowCount() const = 0; // title row included
    virtual std::string TasterKey(int row) const = 0;
    virtual std::string TasterCommand(int row) const = 0;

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
    void ClearTasterRows() override {}
    void AddTasterRow(const std::string&, const std::string&) override {}
    int TasterRowCount() const override { return 0; }
    std::string TasterKey(int) const override { return {}; }
    std::string TasterCommand(int) const override { return {}; }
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
