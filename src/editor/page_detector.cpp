// The detector half of the tab "Melder": its field table, its list of the configured detectors
// and its store.
#include "editor/page_detector.h"
#include "data/program_events.h"

#include "controls/numedit.h"
#include "data/melder_tab.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"

#include <QListWidget>
#include <QPushButton>

namespace varex::vedit {

namespace {

using M = TvarexMelder;
using enum FieldRole;
using enum Hint;

// Position of the box in kGroups, used as the box number of the fields below.
constexpr int V = 0; // "Varex-Daten "

constexpr GroupSpec kGroups[] = {
    {"gbMelderVarex", "Varex-Daten ", 88, 36, 200, 132, 8},
};

constexpr CaptionSpec kCaptions[] = {
    {-1, "Belegtmelder", 8, 4, true},
    {-1, "Auswahl", 8, 24},
};

// In the order the page stores them. The detector's number (mNum) is the page's own.
// clang-format off
constexpr FieldSpec kFields[] = {
    {"mLedan",  Field<&M::Ledan>(),  Input,   "###0", LedEnter,
        {V, 100, 47, 56, "Led an"}},
    {"mLedaus", Field<&M::Ledaus>(), Input,   "###0", LedEnter,
        {V, 100, 72, 56, "Led aus"}},
    {"mBelegt", Field<&M::Belegt>(), RunTime, "",     AnzeigeExith,
        {V, 8, 99, 120, "Belegt"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

} // namespace

// The list comes from the editor and is only placed here. The number field is built by hand,
// outside kFields, so check, store and reset do not touch it.
TDetectorPage::TDetectorPage(TfVedit& editor, QWidget* sheet) : TElementPage(editor, sheet, kPage) {
    QListWidget* list = editor_.liMelder;
    list->setGeometry(8, 42, 72, 390);
    // The guard makes itself a child of the list and is deleted with it.
    guard_ = new TListGuard(list, [this](int row) { liMelderClick(row); });

    // The group name has to match the entry in kGroups, otherwise Group returns null.
    mNum =
        AddDisplayNumber(fields_.Group("gbMelderVarex"), "mNum", 8, {V, 100, 22, 56, "Melder-Num"});
    mNum->SetText("1");

    btnMelderEdit = AddButton(QString::fromUtf8("Übernehmen"), "btnMelderEdit", {88, 176, 112, 26},
                              [this] { btnMelderEditClick(); });
}

void TDetectorPage::SheetShown() {
    const int d = StrToIntDef(mNum->Text(), 0);
    // Detector 5 is row 4. A number beyond the list, or text that is no number, selects nothing.
    guard_->SelectQuietly(d >= 1 && d <= editor_.liMelder->count() ? d - 1 : -1);
    mNumExit();
}

void TDetectorPage::mNumExit() {
    const int d = StrToIntDef(mNum->Text(), 0);
    // Tests the table's range, not the list's length: a detector without a list row can still be
    // shown.
    if (TMelderTab::InRange(d)) {
        TvarexMelder shown;
        {
            LayoutGuard guard(LayoutLock());
            // Copied under the lock, shown after it is released.
            shown = MelderTab[d];
        }
        fields_.Fill(shown);
    }
    EditGeaendert = 0;
}

void TDetectorPage::liMelderClick(int row) {
    if (row < 0 || row >= editor_.liMelder->count()) {
        return;
    }
    // The number goes first, because mNumExit reads the detector from it.
    mNum->SetText(IntToStr(row + 1));
    mNumExit();
}

bool TDetectorPage::btnMelderEditClick() {
    editor_.SetStatusPanel(0, "");
    const int d = StrToIntDef(mNum->Text(), 0);
    if (!TMelderTab::InRange(d)) {
        EditGeaendert = 0;
        return false;
    }
    TPageValues values;
    // All fields are checked before the lock is taken, so a refused field leaves the record as it
    // was.
    if (std::optional<FieldError> error = fields_.Check(values)) {
        fields_.ShowError(*error);
        return false;
    }
    {
        // Held for the write alone; no message or focus change happens under it.
        LayoutGuard guard(LayoutLock());
        fields_.Store(MelderTab[d], values);
    }
    fields_.Widget("mLedan")->setFocus(Qt::OtherFocusReason);
    EditGeaendert = 0;
    NoteProgramEvent(ProgramEvent::ElementStored, "Melder " + IntToStr(d));
    return true;
}

} // namespace varex::vedit
