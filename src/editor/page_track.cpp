// The track page: its field table and its own rules ("Neu" without a question at the fixed
// geometry, the symbols of a track); the grid's routines are the grid pages' (page_grid.h).
#include "editor/page_track.h"

#include "data/gleis_tab.h"
#include "data/layoutdefaults.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/create.h"
#include "symbols/gleis.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"

#include <QPushButton>
#include <QTableWidget>
#include <utility>

namespace varex::vedit {

namespace {

using G = TvarexGleis;
using enum FieldRole;
using enum Hint;

constexpr int V = 0; // "Varex-Daten "
constexpr int E = 1; // "ESTW "

constexpr GroupSpec kGroups[] = {
    {"gbGleisVarex", "Varex-Daten ", 216, 4, 250, 80, 8},
    {"gbGleisESTW", "ESTW ", 216, 90, 250, 330, 8},
};

constexpr std::span<const CaptionSpec> kCaptions{};

// In the order the page stores them.
// Columns: widget, record member, role, pattern, hint; then the place (box, x, y, width,
// label) and the view a number names.
// clang-format off
constexpr FieldSpec kFields[] = {
    {"gIndex",   Field<&G::Index>(),   Display,   "#",    None,
        {E, 120, 36, 56, "Index"}},
    {"gBereich", Field<&G::Bereich>(), Input,     "",     Text0Enter,
        {E, 120, 261, 56, "Bereich"}},
    {"gBez",     Field<&G::Bez>(),     Input,     "",     Text0Enter,
        {E, 120, 286, 56, "Gleis-Bez."}},
    {"gLupe",    Field<&G::Lupe>(),    Placement, "#0",   LupeEnter,
        {E, 120, 61, 56, "Lupe / Berü"}, ViewKind::Lupe},
    {"gBeru",    Field<&G::Beru>(),    Placement, "#0",   BeruEnter,
        {E, 182, 61, 56}, ViewKind::Beru},
    {"gPosX",    Field<&G::PosX>(),    Placement, "###0", PixelEnter,
        {E, 120, 86, 56, "Position X"}},
    {"gPosY1",   Field<&G::PosY1>(),   Placement, "###0", PixelEnter,
        {E, 120, 111, 56, "Position Y1"}},
    {"gPosY2",   Field<&G::PosY2>(),   Placement, "###0", PixelEnter,
        {E, 120, 136, 56, "Position Y2"}},
    {"gLen",     Field<&G::Len>(),     Placement, "###0", PixelEnter,
        {E, 120, 161, 56, "Länge"}},
    {"gLen1",    Field<&G::Len1>(),    Placement, "###0", PixelEnter,
        {E, 120, 186, 56, "Länge total"}},
    {"gPosXB",   Field<&G::PosXB>(),   Placement, "###0", PixelEnter,
        {E, 182, 86, 56}},
    {"gPosY1B",  Field<&G::PosY1B>(),  Placement, "###0", PixelEnter,
        {E, 182, 111, 56}},
    {"gPosY2B",  Field<&G::PosY2B>(),  Placement, "###0", PixelEnter,
        {E, 182, 136, 56}},
    {"gLenB",    Field<&G::LenB>(),    Placement, "###0", PixelEnter,
        {E, 182, 161, 56}},
    {"gLen1B",   Field<&G::Len1B>(),   Placement, "###0", PixelEnter,
        {E, 182, 186, 56}},
    {"gTyp",     Field<&G::Typ>(),     Input,     "#0",   gTypEnter,
        {E, 120, 211, 56, "Typ"}},
    {"gStatus",  Field<&G::Status>(),  RunTime,   "#",    Basis0Enter,
        {E, 120, 236, 56, "Status"}},
    {"gBlock",   Field<&G::Block>(),   Input,     "##0",  BlockLinkEnter,
        {V, 120, 22, 56, "Block-Link"}},
    {"gMelder",  Field<&G::Melder>(),  Input,     "##0",  MelderMEnter,
        {V, 120, 47, 56, "Melder-Link"}},
    {"gVsM",     Field<&G::VsM>(),     Input,     "",     AnzeigeExith,
        {E, 8, 306, 100, "VsM"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

// The name of a track in its grid: area, "G", designation.
std::string TrackName(std::string_view bereich, std::string_view bez) {
    std::string name(bereich);
    name += "G";
    name += bez;
    return Win1252ToUtf8(name);
}

// A track in the table, with both its symbols.
} // namespace

TTrackPage::TTrackPage(TfVedit& editor, QWidget* sheet)
    : TGridPage(editor, sheet, kPage, {EditorGrid::xGleis, "gIndex", 384, 110, 60}) {
    const TButtons buttons = AddButtons(
        {"btnGleis", "Gleis", "btnGIdx", "btnGleisCreate", EditorButton::btnGleisEdit, 216, 346,
         428, 120},
        [this] { btnGleisCreateClick(); }, [this] { btnGleisEditClick(); });
    btnGleis = buttons.byName;
    btnGIdx = buttons.byIndex;
    btnGleisCreate = buttons.create;
    btnGleisEdit = buttons.store;

    gLeerSet();
}

void TTrackPage::gLeerSet() {
    fields_.Reset();
}

void TTrackPage::xGleisClick() {
    FillFromGrid([this](int i) {
        if (i >= 0) {
            ShowRecord(GleisTab, i);
        }
    });
}

void TTrackPage::btnGleisCreateClick() {
    const std::string bereich = Utf8ToWin1252(fields_.Text("gBereich"));
    const std::string bez = Utf8ToWin1252(fields_.Text("gBez"));
    if (bereich.size() < 2 || bez.empty()) {
        GetPrompter().ShowMessage("Ungültiger Wert oder Bezeichnungen ...");
        return;
    }
    // The name as the record will hold it (each text cut to 3 characters).
    const std::string name = TrackName(Copy(bereich, 1, 3), Copy(bez, 1, 3));
    if (NameTaken(name)) {
        GetPrompter().ShowMessage("Dieses Element gibt es bereits ...");
        return;
    }
    long long lupe = 0;
    long long beru = 0;
    if (!CheckViews("gLupe", lupe, "gBeru", beru)) {
        return;
    }

    int i = 0;
    try {
        LayoutGuard guard(LayoutLock());
        i = Append(GleisTab, AnzGleise, SymGleise, SymGleiseB);

        TvarexGleis& r = GleisTab[i];
        InitGleisNew(r, static_cast<std::int16_t>(i));
        r.Bereich = bereich;
        r.Bez = bez;
        r.Lupe = static_cast<std::int16_t>(lupe);
        r.Beru = static_cast<std::int16_t>(beru);

        CreateElementSymbols(TLayoutTable::Gleise, i, LupeView(lupe), BeruView(beru));

        AddGridRow(i, name);
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }

    fields_.SetText("gIndex", IntToStr(i));
    btnGleisEdit->setEnabled(true);
    EditGeaendert = 0;
    ShowGridRow(i);
    xGleisClick();
}

bool TTrackPage::btnGleisEditClick() {
    long long i = -1;
    bool renamed = false;
    const bool stored = StoreFlow(
        [&] {
            i = StrToIntDef(fields_.Text("gIndex"), -1);
            return SymbolsBuilt(TLayoutTable::Gleise, i);
        },
        [](TPageValues&) {},
        [&](const TPageValues& values) {
            TvarexGleis& r = GleisTab[i];
            SymGleise.At(i).SetParent(LupeView(values.Number("gLupe")));
            SymGleiseB.At(i).SetParent(BeruView(values.Number("gBeru")));
            renamed =
                r.Bereich.view() != values.Text("gBereich") || r.Bez.view() != values.Text("gBez");
            fields_.Store(r, values);
            ArToGleis(static_cast<int>(i));
            if (renamed) {
                // The grid again from the table, in index order.
                RebuildGrid(AnzGleise, [](int n) {
                    const TvarexGleis& g = std::as_const(GleisTab)[n];
                    return TNameRow{TrackName(g.Bereich.view(), g.Bez.view()),
                                    IntToStrZero(g.Index, 3)};
                });
            }
        });
    if (stored && renamed) {
        ShowRenamed();
    }
    return stored;
}

} // namespace varex::vedit
