#pragma once
// The separation-point half of the tab "Melder" (heading "Trennstellen"): one TvarexTrenn
// record of TrennTab. The points in use are 1 to AnzTrenn without a gap, each with one symbol
// TTrenn on a detail view; the list liTrenn holds them as "01".."30". "Neu" adds the next
// point; no page reset.
#include "editor/page_fields.h"

class QPushButton;

namespace varex::vedit {

class TSeparationPage : public TElementPage {
public:
    TSeparationPage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the list selects the point shown, whose record fills the page (after the
    // detectors' half).
    void SheetShown() override;
    // A load or "Alles schliessen" leaves the fields as they are; the list's selection follows
    // the point shown.
    void NameTablesShown() override;
    bool StorePage() override { return btnTrennEditClick(); }

    // The fill: the record of the point in mtNum (1..30); the flag cleared in every case.
    void mtNumExit();
    // "Neu": the next point (at most 30) with its symbol on the detail view mtLupe, shown.
    void btnTrennNeuClick();
    // "Übernehmen": the page into the record of the point shown; refused ("abgw.wav") for a
    // point that is not in use. False when nothing was stored.
    bool btnTrennEditClick();
    // A row of liTrenn chosen (after the question): its point shown.
    void liTrennClick(int row);

    TNumEdit* mtNum = nullptr;
    QPushButton* btnTrennNeu = nullptr;
    QPushButton* btnTrennEdit = nullptr;

private:
    TListGuard* guard_ = nullptr;
};

} // namespace varex::vedit
