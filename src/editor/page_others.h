#pragma once
// The others page (tab "Sonstiges"): every field of one TvarexSonst record of SonstTab
// (station and plain texts, platforms, buffer stops, arrows and numbers, direction arrows,
// uncouplers), the grid xSonst (key: area, key text and type digit; index with three digits;
// the command processor finds an uncoupler by its key) with its two sort buttons, "Neu" with
// the presets of the type and "Übernehmen"; and the group "Zugspeicher", the placement of the
// train storage list (ZugSpeicherPos) with its own "Übernehmen".
#include "data/zugspeicher_pos.h"
#include "editor/page_grid.h"

#include <functional>
#include <memory>
#include <string>

class QPushButton;

namespace varex::vedit {

class TOthersPage : public TGridPage {
public:
    TOthersPage(TfVedit& editor, QWidget* sheet);
    ~TOthersPage() override;

    // Showing the tab: the fill from the grid's current row.
    void SheetShown() override { xSonstClick(); }
    void NameTablesShown() override;
    bool StorePage() override { return btnSonstEditClick(); }

    // The page reset ("Alles schliessen").
    void oLeerSet();
    // "Neu": an element named by area, key text and type, with the presets of its type.
    void btnSonstCreateClick();
    // "Übernehmen": the page into the element shown; a changed key changes its grid row. False
    // when nothing was stored.
    bool btnSonstEditClick();
    // The fill, while nothing typed is pending: the element of the grid's current row.
    void xSonstClick();

    // The group "Zugspeicher": its fields from ZugSpeicherPos, and its "Übernehmen" (the
    // fields into ZugSpeicherPos, then the list placed). False when nothing was stored.
    void CreateZugSp();
    bool btnZspEditClick();
    TFieldPage& ZugSpeicherFields() { return *zsp_; }

    QPushButton* btnSoSonst = nullptr;
    QPushButton* btnSoIdx = nullptr;
    QPushButton* btnSonstCreate = nullptr;
    QPushButton* btnSonstEdit = nullptr;
    QPushButton* btnZspEdit = nullptr;
    // Regenerates the push-button rows of an uncoupler after it was stored (set by the
    // push-button table); runs under the layout lock.
    std::function<void(int other)> ekTasterTab;

private:
    void ShowCurrentRow() override { xSonstClick(); }
    void ResetPage() override { oLeerSet(); }
    // The key (UTF-8) of the texts shown: area and key text cut to what the record holds, then
    // the type in decimal.
    std::string KeyOfPage(long long typ) const;
    // Element i shown; the modified flag cleared.
    void Show(int i);
    // The main window places the storage list where ZugSpeicherPos says.
    void PlaceZugSpeicher(const TvarexZugSpeicher& placement);

    std::unique_ptr<TFieldPage> zsp_;
    std::string shownLen_; // oLen as the fill set it (an uncoupler's on state)
};

} // namespace varex::vedit
