#pragma once
// The train page (tab "Zug"): every field of one TvarexZug record of the fixed train table
// ZugTab (trains 1 to 400; the six speeds shown divided by 10), the list liZug of the trains
// with a name ("007  BR 218", found by its first three characters), "Neu" (which only chooses
// a number), "Übernehmen", the properties button btnZugEig (the one store allowed while
// operation runs), the renumbering of a train, its operating-hours counter and its photograph
// in the main window.
#include "editor/page_fields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace varex {
struct TvarexZug;
} // namespace varex

namespace varex::vedit {

class TTrainPage : public TElementPage {
public:
    TTrainPage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the train of zNum.
    void SheetShown() override { zNumExit(); }
    void NameTablesShown() override;
    bool StorePage() override { return btnZugEditClick(); }

    // The page reset ("Alles schliessen").
    void zLeerSet();
    // Train n (1 to 400) shown; the modified flag cleared. Other numbers are ignored.
    void ZugDatShow(int n);
    // Leaving zNum: the train of its number shown, its list entry selected.
    void zNumExit();
    // A row of liZug chosen (after the question): its train shown, and its photograph.
    void liZugClick(int row);
    // Hiding the tab or the editor: the main window's photograph of its own train again.
    void shZugHide();
    // "Neu": asks for the number and shows its record; the list gets its entry.
    void btnZugCreateClick();
    // "Übernehmen": the page into train zNum, then its list entry. False when nothing was
    // stored.
    bool btnZugEditClick();
    // The properties only (name, train number, driving values, preferred tracks, short
    // train); allowed while operation runs. False when nothing was stored.
    bool btnZugEigClick();
    // "&Zugnummer wechseln": the train shown moves to another number.
    void nmuZNrClick();
    // The counter's menu: "Zähler zurücksetzen" and "Zähler einstellen".
    void mnuZbResetClick();
    void mnuZbSetClick();

    TNumEdit* zNum = nullptr;
    TNumEdit* zBetr = nullptr;
    QLabel* lBetrStd = nullptr; // "B-Std", with the counter's menu
    QTableWidget* zStr = nullptr;
    QTableWidget* zBlock = nullptr;
    QTableWidget* zKorr = nullptr;
    QPushButton* btnZugCreate = nullptr;
    QPushButton* btnZugEdit = nullptr;
    QToolButton* btnZugEig = nullptr;
    QMenu* pmBetrStd = nullptr;
    QAction* mnuZbReset = nullptr;
    QAction* mnuZbSet = nullptr;
    QAction* nmuZNr = nullptr; // an item of the menu "&Sonstiges"

private:
    struct GridCell {
        int grid; // 0 zStr, 1 zBlock, 2 zKorr
        int row;
        std::int16_t value;
    };
    // The grid cells typed since the fill, read as numbers; none after showing the message of
    // the first that is not one (the focus on it).
    std::optional<std::vector<GridCell>> ReadGrids() const;
    QTableWidget* GridAt(int grid) const;
    void ShowGrids(const TvarexZug* record);
    // The train's photograph in the main window's photo box (emptied without a file).
    static void ShowPhoto(int n);
    // The list entry of train n brought up to date with its stored name (removed when the name
    // is empty); layout lock held.
    static void UpdateEntry(int n);
    // Selects the entry of train n, or none.
    void SelectEntry(int n);
    // The common store of the train whose number zNum holds: write(record, values) under the
    // layout lock, then its list entry brought up to date; when stored, the record shown again
    // (reshow), the name list shown and the train selected.
    bool StoreShownTrain(const std::function<void(TvarexZug&, const TPageValues&)>& write,
                         bool reshow);

    TListGuard* guard_ = nullptr;
    // The grids' texts as the fill set them, grid by grid.
    std::array<std::vector<std::string>, 3> shownCells_;
};

} // namespace varex::vedit
