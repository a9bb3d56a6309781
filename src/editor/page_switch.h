#pragma once
// The switch page: the group "Schalter:" on the tab "Tasten" with the fields of one
// TvarexSchalter record of SchalterTab (index = switch number 1..2512), the list liSchalter of
// the switches in use ("0017"), "Neu" and "Übernehmen".
#include "editor/page_fields.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace varex::vedit {

class TSwitchPage : public TElementPage {
public:
    TSwitchPage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the switch of the list's current row.
    void SheetShown() override;
    void NameTablesShown() override;
    bool StorePage() override { return btnSchEditClick(); }

    // "Neu": asks for the number and defines the switch.
    void btnSchCreateClick();
    // "Übernehmen": the page into the switch shown, then its push-button rows; false when
    // nothing was stored.
    bool btnSchEditClick();
    // A row of liSchalter chosen (after the question): its switch shown; an empty list shows
    // "0" in every field.
    void liSchalterClick(int row);

    QLineEdit* tNum = nullptr; // the switch number, shown only
    QPushButton* btnSchCreate = nullptr;
    QPushButton* btnSchEdit = nullptr;
    // Regenerates the push-button rows of a switch after it was stored (set by the push-button
    // table); runs under the layout lock.
    std::function<void(int schalter)> tTasterTab;

private:
    // The fields from switch n's record (0: every field "0").
    void Show(int n);
    TListGuard* guard_ = nullptr;
};

} // namespace varex::vedit
