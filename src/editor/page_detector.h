#pragma once
// The detector half of the tab "Melder" (heading "Belegtmelder"): the LEDs and the run-time
// occupancy of one TvarexMelder record of MelderTab. Its list liMelder holds the configured
// detectors ("001" up to eight per detector card), so row k is detector k + 1. No symbols, no
// "Neu", no page reset; "Übernehmen" is enabled from the start.
#include "editor/page_fields.h"

class QPushButton;

namespace varex::vedit {

class TDetectorPage : public TElementPage {
public:
    TDetectorPage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the list selects the detector shown, whose record fills the page (before
    // the separation points' half).
    void SheetShown() override;
    // A load or "Alles schliessen" leaves the fields as they are.
    void NameTablesShown() override {}
    bool StorePage() override { return btnMelderEditClick(); }

    // The fill: the record of the detector in mNum (1..512); the flag cleared in every case.
    void mNumExit();
    // "Übernehmen": the page into the record of the detector shown (1..512), the focus to
    // "Led an"; the flag cleared. False when nothing was stored.
    bool btnMelderEditClick();
    // A row of liMelder chosen (after the question): detector row + 1 shown.
    void liMelderClick(int row);

    TNumEdit* mNum = nullptr;
    QPushButton* btnMelderEdit = nullptr;

private:
    TListGuard* guard_ = nullptr;
};

} // namespace varex::vedit
