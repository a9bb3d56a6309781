#pragma once
// The single-track line page (tab "Eingl.Str."): every field of one TvarexStrecke record of
// StreckenTab (lines 1 to 16), the grid eBlock of its 16 blocks, the list liStrecke of the
// lines' designations (in the order of the line numbers in use), "Neu" and "Übernehmen".
#include "editor/page_fields.h"

#include <array>
#include <cstdint>
#include <optional>

class QPushButton;
class QTableWidget;

namespace varex {
struct TvarexStrecke;
} // namespace varex

namespace varex::vedit {

class TLinePage : public TElementPage {
public:
    TLinePage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the line of the list's current row again.
    void SheetShown() override;
    void NameTablesShown() override;
    bool StorePage() override { return btnStreckeEditClick(); }

    // The page reset ("Alles schliessen"): every field to its default, the grid emptied.
    void eLeerSet();
    // "Neu": the next free line, named by eBereich and eBez, shown at once.
    void btnStreckeCreateClick();
    // "Übernehmen": the page into the line shown (area and designation stay as "Neu" gave
    // them). False when nothing was stored.
    bool btnStreckeEditClick();
    // A row of liStrecke chosen (after the question): its line shown.
    void liStreckeClick(int row);

    TNumEdit* eNum = nullptr; // the line's number, shown only
    QTableWidget* eBlock = nullptr;
    QPushButton* btnStreckeCreate = nullptr;
    QPushButton* btnStreckeEdit = nullptr;

private:
    // The column "Block" read as 16 numbers; none after showing the message of the first cell
    // that is not one (the focus on it).
    std::optional<std::array<std::int16_t, 16>> ReadBlocks() const;
    void ShowBlocks(const TvarexStrecke* record);
    // Line n shown; the modified flag cleared.
    void ShowLine(int n);
    TListGuard* guard_ = nullptr;
};

} // namespace varex::vedit
