#pragma once
// The level-crossing page (tab "Bahnübg."): every field of one TvarexBahnUG record of
// BahnUGTab, the list liBahnUG of the crossings (area, "U", designation; its position is the
// crossing's table index, by which the command processor finds a crossing), "Neu" and
// "Übernehmen".
#include "editor/page_fields.h"

#include <functional>
#include <string>

class QPushButton;

namespace varex::vedit {

class TCrossingPage : public TElementPage {
public:
    TCrossingPage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the crossing of the list's current row again.
    void SheetShown() override;
    void NameTablesShown() override;
    bool StorePage() override { return btnBahnUGeditClick(); }

    // The page reset ("Alles schliessen").
    void uLeerSet();
    // "Neu": a crossing named by uBereich and uBez, with the fixed defaults, shown at once.
    void btnBahnUGCreateClick();
    // "Übernehmen": the page into the crossing shown; a changed name changes its list entry.
    // False when nothing was stored.
    bool btnBahnUGeditClick();
    // A row of liBahnUG chosen (after the question): the crossing of that index shown.
    void liBahnUGClick(int row);

    QPushButton* btnBahnUGCreate = nullptr;
    QPushButton* btnBahnUGedit = nullptr;
    // Regenerates the push-button rows of a crossing after it was stored (set by the
    // push-button table); runs under the layout lock.
    std::function<void(int crossing)> uTasterTab;

private:
    // The list entry (UTF-8) of the texts shown in uBereich and uBez, each cut to what the
    // record holds (3 characters).
    std::string EntryOfPage() const;
    TListGuard* guard_ = nullptr;
};

} // namespace varex::vedit
