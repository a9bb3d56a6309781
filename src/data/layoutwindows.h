#pragma once
// What the layout data file and the table reset need of the windows: the load and save
// commands, the editor's separation-point list, push-button command list and special-button
// grid, the symbol creation, the storage list, the switch list, the "SB" indicator, the
// change flag and the main window's caption. The editor and main windows implement it; the
// loader and the saver run and are tested without them. Texts are UTF-8.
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

    // The editor's separation-point list liTrenn (two-digit slot numbers "01".."30").
    virtual void ClearTrennList() = 0;
    virtual void AddTrennEntry(const std::string& slot) = 0;

    // The editor's push-button command list tTaster. Row 0 holds the column titles; rows 1
    // and up a key (eight digits) and its command.
    virtual void AddTasterRow(const std::string& key, const std::string& command) = 0;
    virtual int TasterRowCount() const = 0; // title row included
    virtual std::string TasterKey(int row) const = 0;
    virtual std::string TasterCommand(int row) const = 0;

    // The editor's special-button grid tSoTast (a title row, then name and number).
    virtual void SetSoTastRowCount(int rows) = 0;
    virtual void SetSoTastRow(int row, const std::string& name, const std::string& number) = 0;

    // The symbol creation after loading, in its order: tracks, turnouts, signals, blocks,
    // lines, overview signals, level crossings, other elements, routes, trains, separation
    // points.
    virtual void CreateSymbols(bool keepRunState) = 0;
    // The train storage list Hspeicher on detail view 0, placed and filled.
    virtual void CreateTrainStorageList() = 0;
    // The editor's switch list liSchalter.
    virtual void CreateSwitchList() = 0;

    // The main window's "SB" indicator: green while signals are in automatic operation,
    // gray otherwise.
    virtual void SetSbIndicator(bool active) = 0;
    // Clears the editor's change flag EditGeaendert.
    virtual void ClearEditChanged() = 0;
    // The main window's caption.
    virtual void SetMainCaption(const std::string& caption) = 0;
};

// A stand-in that does nothing and holds no rows; used until the windows install theirs.
class NoLayoutWindows : public LayoutWindows {
public:
    void SetLoadCommandsEnabled(bool) override {}
    void SetSaveCommandsEnabled(bool) override {}
    void ClearTrennList() override {}
    void AddTrennEntry(const std::string&) override {}
    void AddTasterRow(const std::string&, const std::string&) override {}
    int TasterRowCount() const override { return 0; }
    std::string TasterKey(int) const override { return {}; }
    std::string TasterCommand(int) const override { return {}; }
    void SetSoTastRowCount(int) override {}
    void SetSoTastRow(int, const std::string&, const std::string&) override {}
    void CreateSymbols(bool) override {}
    void CreateTrainStorageList() override {}
    void CreateSwitchList() override {}
    void SetSbIndicator(bool) override {}
    void ClearEditChanged() override {}
    void SetMainCaption(const std::string&) override {}
};

// The installed windows; without any, a NoLayoutWindows.
LayoutWindows& GetLayoutWindows();
void SetLayoutWindows(LayoutWindows* windows);

} // namespace varex
