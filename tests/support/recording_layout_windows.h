#pragma once
// A stand-in for the layout file's windows: fifteen views (detail views 0..8, overviews 0..5)
// that keep their controls in insertion order and log every insertion, the editor's
// push-button and special-button grids as plain values, and a log of the other calls. Its
// symbol creation is the program's.
#include "data/tastenbefehl_tab.h"
#include "platform/win1252.h"
#include "symbols/create.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace varex::test {

class RecordingView : public TControlHost {
public:
    std::string name;                        // "L1", "B0", ...
    std::vector<std::string>* log = nullptr; // "L1+" on every insertion
    std::vector<TGraphicControl*> controls;

    void InsertControl(TGraphicControl& control) override {
        controls.push_back(&control);
        if (log != nullptr) {
            log->push_back(name);
        }
    }
    void RemoveControl(TGraphicControl& control) override {
        controls.erase(std::remove(controls.begin(), controls.end(), &control), controls.end());
    }
    // Lets go of every control at once, each told that its view is gone: freeing thousands of
    // symbols afterwards then costs no search of the view per symbol.
    void DetachControls() {
        for (TGraphicControl* c : controls) {
            c->ParentDestroyed();
        }
        controls.clear();
    }
};

class RecordingLayoutWindows : public LayoutWindows {
public:
    RecordingLayoutWindows() {
        for (int i = 0; i <= 8; ++i) {
            lupen[i].name = "L" + std::to_string(i);
            lupen[i].log = &insertions;
        }
        for (int i = 0; i <= 5; ++i) {
            berue[i].name = "B" + std::to_string(i);
            berue[i].log = &insertions;
        }
    }

    RecordingLayoutWindows(const RecordingLayoutWindows&) = delete;
    RecordingLayoutWindows& operator=(const RecordingLayoutWindows&) = delete;

    std::array<RecordingView, 9> lupen;
    std::array<RecordingView, 6> berue;
    // The view of every insertion, in order.
    std::vector<std::string> insertions;

    // The editor's grids as plain values: push-button rows (title row included) and
    // special-button rows.
    std::vector<std::array<std::string, 2>> taster{{"Schlüssel", "Wert"}};
    std::vector<std::array<std::string, 2>> soTast;
    // Calls in order: "load commands 0", "save commands 1", "caption ...", "sb 1",
    // "create symbols", "name tables".
    std::vector<std::string> calls;

    // Every view lets go of its controls (RecordingView::DetachControls).
    void DetachControls() {
        for (auto& v : lupen) {
            v.DetachControls();
        }
        for (auto& v : berue) {
            v.DetachControls();
        }
    }

    int ControlCount() const {
        std::size_t n = 0;
        for (const auto& v : lupen) {
            n += v.controls.size();
        }
        for (const auto& v : berue) {
            n += v.controls.size();
        }
        return static_cast<int>(n);
    }

    void SetLoadCommandsEnabled(bool enabled) override {
        calls.push_back(std::string("load commands ") + (enabled ? "1" : "0"));
    }
    void SetSaveCommandsEnabled(bool enabled) override {
        calls.push_back(std::string("save commands ") + (enabled ? "1" : "0"));
    }
    void SetMainCaption(const std::string& caption) override {
        calls.push_back("caption " + caption);
    }
    void SetSbIndicator(bool active) override {
        calls.push_back(std::string("sb ") + (active ? "1" : "0"));
    }
    // The push-button grid shows the table as the editor's does: its own title row, then rows
    // 1 and up as text.
    void TasterTableLoaded() override { ShowTaster(); }
    void TasterTableClosed() override { ShowTaster(); }
    void ShowTaster() {
        taster.resize(1);
        const GrowTable<TvarexTastenBefehl>& table = TastenBefehlTab;
        for (int i = 1; i < table.Length(); ++i) {
            taster.push_back(
                {Win1252ToUtf8(table[i].Taste.view()), Win1252ToUtf8(table[i].Befehl.view())});
        }
    }
    void SetSoTastRowCount(int rows) override {
        soTast.resize(static_cast<std::size_t>(std::max(rows, 0)));
    }
    void SetSoTastRow(int row, const std::string& name, const std::string& number) override {
        soTast.at(static_cast<std::size_t>(row)) = {name, number};
    }
    TControlHost* LupenFlaeche(int i) override { return &lupen.at(static_cast<std::size_t>(i)); }
    TControlHost* BeruFlaeche(int i) override { return &berue.at(static_cast<std::size_t>(i)); }
    // The symbol creation of the program; left out when symbols is false.
    bool symbols = true;
    void CreateSymbols() override {
        calls.push_back("create symbols");
        if (symbols) {
            CreateAllSymbols(*this);
        }
    }
    void NameTablesChanged() override { calls.push_back("name tables"); }
    void LayoutClosed() override { calls.push_back("layout closed"); }
};

// The texts of a name list and the rows of a name grid, as plain values.
inline std::vector<std::string> ListTexts(EditorList list) {
    return NameList(list).Items();
}
inline std::vector<std::array<std::string, 2>> GridRows(EditorGrid grid) {
    std::vector<std::array<std::string, 2>> rows;
    for (const TNameRow& r : NameGrid(grid).Rows()) {
        rows.push_back({r.Name, r.Index});
    }
    return rows;
}

} // namespace varex::test
