// The separation-point half of the tab "Melder": its field table, "Neu" with the next point's
// symbol, and its store.
#include "editor/page_separation.h"

#include "controls/numedit.h"
#include "data/trenn_tab.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "symbols/create.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"
#include "symbols/trenn.h"

#include <QListWidget>
#include <QPushButton>

namespace varex::vedit {

namespace {

using T = TvarexTrenn;
using enum FieldRole;
using enum Hint;

// Position of the box in kGroups, which the field places use to name it; reordering the groups
// must change it too.
constexpr int V = 0; // "Varex-Daten "

constexpr GroupSpec kGroups[] = {
    {"gbTrennVarex", "Varex-Daten ", 388, 36, 210, 232, 8},
};

constexpr CaptionSpec kCaptions[] = {
    {-1, "Trennstellen", 320, 4, true},
    {-1, "Auswahl", 320, 24},
};

// In the order the page stores them. The point's number (mtNum) is the page's own.
// clang-format off
constexpr FieldSpec kFields[] = {
    {"mtVBlock", Field<&T::VBlock>(), Input,     "##0",  BlockAlleEnter,
        {V, 110, 47, 56, "von Block"}},
    {"mtNBlock", Field<&T::NBlock>(), Input,     "##0",  BlockAlleEnter,
        {V, 110, 72, 56, "nach Block"}},
    {"mtTyp",    Field<&T::Typ>(),    Input,     "#0",   mtTypEnter,
        {V, 110, 97, 56, "Typ"}},
    {"mtLupe",   Field<&T::Lupe>(),   Placement, "#0",   LupeEnter,
        {V, 110, 122, 56, "Lupe"}, ViewKind::Lupe},
    {"mtPosX",   Field<&T::PosX>(),   Placement, "###0", PixelEnter,
        {V, 110, 147, 56, "Position X"}},
    {"mtPosY",   Field<&T::PosY>(),   Placement, "###0", PixelEnter,
        {V, 110, 172, 56, "Position Y"}},
    {"mtStatus", Field<&T::Status>(), RunTime,   "#",    Basis0Enter,
        {V, 110, 197, 56, "Status"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

} // namespace

TSeparationPage::TSeparationPage(TfVedit& editor, QWidget* sheet)
    : TElementPage(editor, sheet, kPage) {
    QListWidget* list = editor_.liTrenn;
    list->setGeometry(320, 42, 60, 390);
    guard_ = new TListGuard(list, [this](int row) { liTrennClick(row); });

    // Stands outside kFields, so filling or storing a record leaves it alone; its text alone
    // decides which record the page works on.
    mtNum = AddDisplayNumber(fields_.Group("gbTrennVarex"), "mtNum", 8,
                             {V, 110, 22, 56, "Trennst.-Num"});
    // Gives the first showing of the tab a point to select and fill from.
    mtNum->SetText("1");

    btnTrennNeu =
        AddButton("Neu", "btnTrennNeu", {388, 276, 100, 26}, [this] { btnTrennNeuClick(); });
    btnTrennEdit = AddButton(QString::fromUtf8("Übernehmen"), "btnTrennEdit", {498, 276, 100, 26},
                             [this] { btnTrennEditClick(); });
}

// The list selection and the fill both start from mtNum, so neither step changes the point shown.
void TSeparationPage::SheetShown() {
    NameTablesShown();
    mtNumExit();
}

// The record is copied under the layout lock and the widgets are filled from the copy once the
// lock is released. Text that is no number counts as 0.
void TSeparationPage::mtNumExit() {
    const int p = StrToIntDef(mtNum->Text(), 0);
    if (TTrennTab::InRange(p)) {
        TvarexTrenn shown;
        {
            LayoutGuard guard(LayoutLock());
            shown = TrennTab[p];
        }
        fields_.Fill(shown);
    }
    EditGeaendert = 0;
}

void TSeparationPage::liTrennClick(int row) {
    QListWidgetItem* item = editor_.liTrenn->item(row);
    if (item == nullptr) {
        return;
    }
    // Drops the list's leading zero: "07" becomes 7 and is shown as "7".
    mtNum->SetText(IntToStr(StrToIntDef(S(item->text()), 0)));
    mtNumExit();
}

void TSeparationPage::NameTablesShown() {
    int row = -1;
    {
        LayoutGuard guard(LayoutLock());
        // Names are held with two digits, so point 7 is looked up as "07". The position found
        // serves as the widget's row, which requires the widget to show the name list in the same
        // order.
        row = NameList(EditorList::liTrenn).Find(IntToStrZero(StrToIntDef(mtNum->Text(), 0), 2));
    }
    guard_->SelectQuietly(row);
}

// Only the view number is taken from the page; the final fill replaces the other fields with what
// the new point's record holds.
void TSeparationPage::btnTrennNeuClick() {
    int rows = 0;
    {
        LayoutGuard guard(LayoutLock());
        rows = NameList(EditorList::liTrenn).Count();
    }
    if (rows >= MaxTrenn) {
        GetPrompter().ShowMessage("Mehr Trennstellen sind nicht erlaubt!");
        return;
    }
    // The view the symbol goes on must exist before anything is created.
    long long lupe = 0;
    if (std::optional<FieldError> error = fields_.CheckNumber("mtLupe", lupe)) {
        fields_.ShowError(*error);
        return;
    }
    // Relies on the points in use having no gap: with 4 names listed, the next point is 5 and its
    // name "05".
    const int p = rows + 1;
    const std::string row = IntToStrZero(p, 2);
    try {
        // One lock spans count, name, record and symbol, so that other holders of the lock don't
        // meet a half-added point. It is released before the handler below shows a failure.
        LayoutGuard guard(LayoutLock());
        TvarexTrenn& r = TrennTab[p];
        AnzTrenn = static_cast<std::int16_t>(p);
        NameList(EditorList::liTrenn).AddSorted(row);
        r.Lupe = static_cast<std::int16_t>(lupe);
        // Typ is the value already in the record, not the one on the page.
        r.Status = r.Typ != 0 ? 2 : 1;
        CreateElementSymbols(TLayoutTable::Trenn, p, LupeView(lupe), nullptr);
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }
    // The widget must have the new row before it can be selected.
    editor_.ShowNameList(EditorList::liTrenn);
    EditGeaendert = 0;
    int shown = -1;
    {
        LayoutGuard guard(LayoutLock());
        shown = NameList(EditorList::liTrenn).Find(row);
    }
    guard_->SelectQuietly(shown);
    // The quiet selection doesn't fill the page, so the click handler is called directly; with row
    // -1 it finds no item and returns.
    liTrennClick(shown);
}

bool TSeparationPage::btnTrennEditClick() {
    int p = 0;
    return StoreFlow(
        [&] {
            // Sets p for the storing step below, which indexes both the record and the symbol with
            // it.
            p = StrToIntDef(mtNum->Text(), 0);
            return SymbolsBuilt(TLayoutTable::Trenn, p);
        },
        [](TPageValues&) {},
        [&](const TPageValues& values) {
            TvarexTrenn& r = TrennTab[p];
            // Must precede Store, which overwrites r.Lupe; afterwards the comparison would find no
            // difference and the symbol would stay on its old view.
            if (values.Number("mtLupe") != r.Lupe) {
                SymTrenn.At(p).SetParent(LupeView(values.Number("mtLupe")));
            }
            fields_.Store(r, values);
            ArToTrenn(p);
        });
}

} // namespace varex::vedit
