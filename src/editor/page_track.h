#pragma once
// The track page (tab "Gleise"): every field of one TvarexGleis record of GleisTab, the grid
// xGleis of the tracks (name, index with three digits) with its two sort buttons, "Neu" and
// "Übernehmen".
#include "editor/page_grid.h"

class QPushButton;

namespace varex::vedit {

class TTrackPage : public TGridPage {
public:
    TTrackPage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the fill from the grid's current row.
    void SheetShown() override { xGleisClick(); }
    bool StorePage() override { return btnGleisEditClick(); }

    // The page reset ("Alles schliessen" only).
    void gLeerSet();
    // "Neu": a track named by gBereich and gBez, at the fixed geometry, stored at once.
    void btnGleisCreateClick();
    // "Übernehmen": the page into the record of the track shown; a changed name rebuilds the
    // grid in index order. False when nothing was stored.
    bool btnGleisEditClick();
    // The fill, while nothing typed is pending: the track of the grid's current row.
    void xGleisClick();

    QPushButton* btnGleis = nullptr;
    QPushButton* btnGIdx = nullptr;
    QPushButton* btnGleisCreate = nullptr;
    QPushButton* btnGleisEdit = nullptr;

private:
    void ShowCurrentRow() override { xGleisClick(); }
    void ResetPage() override { gLeerSet(); }
};

} // namespace varex::vedit
