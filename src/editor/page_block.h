#pragma once
// The block page (tab "Block"): every field of one TvarexBlock record of BlockTab, the list
// liBlock of the blocks that exist ("001".."600"), "Neu" and "Übernehmen".
#include "editor/page_fields.h"

#include <functional>

class QPushButton;

namespace varex::vedit {

class TBlockPage : public TElementPage {
public:
    TBlockPage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the fill.
    void SheetShown() override { bNumExit(); }
    void NameTablesShown() override;
    bool StorePage() override { return btnBlockEditClick(); }

    // The page reset (keeps bNum, bIndex, bLupe, bBeru and bZugRi).
    void bLeerSet();
    // "Neu": asks for the block number and creates the block's symbols and list row.
    void btnBlockCreateClick();
    // "Übernehmen": the page into the record of the block shown; false when nothing was stored.
    bool btnBlockEditClick();
    // The fill: the record of the number in bNum, whose Num becomes that number.
    void bNumExit();
    // A row of liBlock chosen (after the question): its block shown.
    void liBlockClick(int row);

    QPushButton* btnBlockCreate = nullptr;
    QPushButton* btnBlockEdit = nullptr;
    // Regenerates the push-button row of a block after it was stored (set by the push-button
    // table); runs under the layout lock.
    std::function<void(int block)> bTasterTab;

private:
    TListGuard* guard_ = nullptr;
};

} // namespace varex::vedit
