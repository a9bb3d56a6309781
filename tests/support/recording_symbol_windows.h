/*
 * Lets code that builds symbols and fills the editor run without real windows, by answering the
 * SymbolWindows interface from memory. The window object owns its views and hands out pointers to
 * them; a control inserted through such a pointer is kept in that view and noted in one insertion
 * log that the views share. List, grid and button contents end in maps keyed by the editor's
 * enums, while showing a row, sorting, clicking and clearing the edit mark add a line of text to a
 * second log.
 */
#pragma once
// A stand-in for the windows that the symbol creation fills: fifteen views (detail views 0..8,
// overviews 0..5) that keep their controls in insertion order and log every insertion, and the
// editor's lists, grids and buttons as plain values with a log of the handlers run.
#include "symbols/create.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace varex::test {

// The control pointers are borrowed: the view neither deletes nor dereferences them, so a test may
// follow them only while the control lives.
class RecordingView : public TControlHost {
public:
    std::string name;                        // "L1", "B0", ...
    std::vector<std::string>* log = nullptr; // "L1+" on every insertion
    std::vector<TGraphicControl*> controls;

    // There is no check for duplicates: a control inserted twice is held and logged twice, while
    // one RemoveControl drops both entries and logs nothing.
    void InsertControl(TGraphicControl& control) override {
        controls.push_back(&control);
        if (log != nullptr) {
            log->push_back(name);
        }
    }
    void RemoveControl(TGraphicControl& control) override {
        controls.erase(std::remove(controls.begin(), controls.end(), &control), controls.end());
    }
};

class RecordingSymbolWindows : public SymbolWindows {
public:
    RecordingSymbolWindows() {
        for (int i = 0; i <= 8; ++i) {
            lupen[i].name = "L" + std::to_string(i);
            lupen[i].log = &insertions;
        }
        for (int i = 0; i <= 5; ++i) {
            berue[i].name = "B" + std::to_string(i);
            berue[i].log = &insertions;
        }
    }

    // The views' log pointers aim at this object's own insertions, so the views of a copy would go
    // on writing into the source's log.
    RecordingSymbolWindows(const RecordingSymbolWindows&) = delete;
    RecordingSymbolWindows& operator=(const RecordingSymbolWindows&) = delete;

    // Forgets lists, grids, buttons and logs (the views keep their controls).
    void Reset() {
        // clear() leaves the vector object where it is, so the log pointers held by the views stay
        // valid.
        insertions.clear();
        lists.clear();
        grids.clear();
        buttons.clear();
        calls.clear();
    }

    std::array<RecordingView, 9> lupen;
    std::array<RecordingView, 6> berue;
    // The view of every insertion, in order.
    std::vector<std::string> insertions;

    std::map<EditorList, std::vector<std::string>> lists;
    std::map<EditorGrid, std::vector<std::array<std::string, 2>>> grids;
    std::map<EditorButton, bool> buttons;
    // Handlers and grid operations in order: "show liBlock 0", "sort xSignal", "click xSignal",
    // "clear edit changed".
    std::vector<std::string> calls;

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

    // A number outside 0..8 throws std::out_of_range; a negative one becomes a huge size_t and
    // fails the same check.
    TControlHost* LupenFlaeche(int i) override { return &lupen.at(static_cast<std::size_t>(i)); }
    TControlHost* BeruFlaeche(int i) override { return &berue.at(static_cast<std::size_t>(i)); }

    void ClearList(EditorList list) override { lists[list].clear(); }
    void AddListItem(EditorList list, const std::string& text) override {
        lists[list].push_back(text);
    }
    // Looks up with find because the method is const: a list never touched counts as 0 and gains
    // no map entry.
    int ListCount(EditorList list) const override {
        auto it = lists.find(list);
        return it == lists.end() ? 0 : static_cast<int>(it->second.size());
    }
    void ShowListRow(EditorList list, int row) override {
        calls.push_back("show " + Name(list) + " " + std::to_string(row));
    }
    // Rows that remain keep their text and new ones start with two empty cells. A negative count
    // is raised to 0 first, since the cast would make it enormous.
    void SetGridRowCount(EditorGrid grid, int rows) override {
        grids[grid].resize(static_cast<std::size_t>(std::max(rows, 0)));
    }
    // SetGridRowCount must have made the row beforehand, and the column must be 0 or 1; otherwise
    // at() throws.
    void SetGridCell(EditorGrid grid, int column, int row, const std::string& text) override {
        grids[grid].at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = text;
    }
    void SortGrid(EditorGrid grid) override {
        auto& rows = grids[grid];
        // Orders by the second column as text, so "10" comes before "2"; rows with equal text keep
        // their order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a[1] < b[1]; });
        calls.push_back("sort " + Name(grid));
    }
    void GridClick(EditorGrid grid) override { calls.push_back("click " + Name(grid)); }
    void SetButtonEnabled(EditorButton button, bool enabled) override { buttons[button] = enabled; }
    void ClearEditChanged() override { calls.push_back("clear edit changed"); }

    static std::string Name(EditorList list) {
        switch (list) {
        case EditorList::liBlock:
            return "liBlock";
        case EditorList::liWeiche:
            return "liWeiche";
        case EditorList::liStrecke:
            return "liStrecke";
        case EditorList::liBahnUG:
            return "liBahnUG";
        case EditorList::liZug:
            return "liZug";
        case EditorList::liSchalter:
            return "liSchalter";
        }
        return "?";
    }
    static std::string Name(EditorGrid grid) {
        switch (grid) {
        case EditorGrid::xSignal:
            return "xSignal";
        case EditorGrid::xStrasse:
            return "xStrasse";
        case EditorGrid::xSonst:
            return "xSonst";
        case EditorGrid::xGleis:
            return "xGleis";
        }
        return "?";
    }
};

} // namespace varex::test
