#pragma once
// The control desk page (tab "Stellpult"): every entry of the one desk record Stellpult
// (TvarexPult): the keys and LEDs of speed and direction, the twelve-key block, the three
// seven-segment digits, the rotary encoder, the other keys with their LEDs, the desk LEDs and
// the signal display. No list and no element number.
#include "editor/page_fields.h"

class QPushButton;

namespace varex::vedit {

class TDeskPage : public TElementPage {
public:
    TDeskPage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the record shown.
    void SheetShown() override { shPultShow(); }
    void NameTablesShown() override { shPultShow(); }
    bool StorePage() override { return btnPultClick(); }

    // The fill: every field from Stellpult.
    void shPultShow();
    // "Übernehmen": the page into Stellpult; false when nothing was stored.
    bool btnPultClick();

    QPushButton* btnPult = nullptr;
};

} // namespace varex::vedit
