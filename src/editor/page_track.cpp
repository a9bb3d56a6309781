// The track page: its field table and its own rules (the grid instead of a list, "Neu" without
// a question at the fixed geometry, the grid rebuilt after a rename).
#include "editor/page_track.h"

#include "data/layoutdefaults.h"
#include "data/varexallg.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/gleis.h"
#include "symbols/symbol_arrays.h"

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
// Columns: widget, record member, role, pattern, min, max, reset (nullptr: kept), hint; then
// the place (box, x, y, width, label) and the view a number names.
// clang-format off
constexpr FieldSpec kFields[] = {
    {"gIndex",   Field<&G::Index>(),   Display,   "#",    0,  0,   "0",  None,
        {E, 120, 36, 56, "Index"}},
    {"gBereich", Field<&G::Bereich>(), Input,     "",     0,  0,   "10", Text0Enter,
        {E, 120, 261, 56, "Bereich"}},
    {"gBez",     Field<&G::Bez>(),     Input,     "",     0,  0,   "",   Text0Enter,
        {E, 120, 286, 56, "Gleis-Bez."}},
    {"gLupe",    Field<&G::Lupe>(),    Placement, "#0",   0,  8,   "1",  LupeEnter,
        {E, 120, 61, 56, "Lupe / Berü"}, ViewKind::Lupe},
    {"gBeru",    Field<&G::Beru>(),    Placement, "#0",   0,  8,   "1",  BeruEnter,
        {E, 182, 61, 56}, ViewKind::Beru},
    {"gPosX",    Field<&G::PosX>(),    Placement, "###0", 0,  0,   "10", PixelEnter,
        {E, 120, 86, 56, "Position X"}},
    {"gPosY1",   Field<&G::PosY1>(),   Placement, "###0", 0,  0,   "50", PixelEnter,
        {E, 120, 111, 56, "Position Y1"}},
    {"gPosY2",   Field<&G::PosY2>(),   Placement, "###0", 0,  0,   "10", PixelEnter,
        {E, 120, 136, 56, "Position Y2"}},
    {"gLen",     Field<&G::Len>(),     Placement, "###0", 0,  0,   "20", PixelEnter,
        {E, 120, 161, 56, "Länge"}},
    {"gLen1",    Field<&G::Len1>(),    Placement, "###0", 0,  0,   "80", PixelEnter,
        {E, 120, 186, 56, "Länge total"}},
    {"gPosXB",   Field<&G::PosXB>(),   Placement, "###0", 0,  0,   "10", PixelEnter,
        {E, 182, 86, 56}},
    {"gPosY1B",  Field<&G::PosY1B>(),  Placement, "###0", 0,  0,   "50", PixelEnter,
        {E, 182, 111, 56}},
    {"gPosY2B",  Field<&G::PosY2B>(),  Placement, "###0", 0,  0,   "10", PixelEnter,
        {E, 182, 136, 56}},
    {"gLenB",    Field<&G::LenB>(),    Placement, "###0", 0,  0,   "20", PixelEnter,
        {E, 182, 161, 56}},
    {"gLen1B",   Field<&G::Len1B>(),   Placement, "###0", 0,  0,   "80", PixelEnter,
        {E, 182, 186, 56}},
    {"gTyp",     Field<&G::Typ>(),     Input,     "#0",   0,  8,   "0",  gTypEnter,
        {E, 120, 211, 56, "Typ"}},
    {"gStatus",  Field<&G::Status>(),  RunTime,   "#",    0,  0,   "0",  Basis0Enter,
        {E, 120, 236, 56, "Status"}},
    {"gBlock",   Field<&G::Block>(),   Input,     "##0",  -1, 600, "0",  BlockLinkEnter,
        {V, 120, 22, 56, "Block-Link"}},
    {"gMelder",  Field<&G::Melder>(),  Input,     "##0",  -1, 512, "0",  MelderMEnter,
        {V, 120, 47, 56, "Melder-Link"}},
    {"gVsM",     Field<&G::VsM>(),     Input,     "",     0,  0,   "0",  AnzeigeExith,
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
bool TrackExists(long long i) {
    return i >= 0 && i < AnzGleise && GleisTab.InRange(i) && SymGleise.InRange(i) &&
           SymGleiseB.InRange(i) && SymGleise[i] != nullptr && SymGleiseB[i] != nullptr;
}

// The grid row of track i (column 1), or -1.
} // namespace

TTrackPage::TTrackPage(TfVedit& editor, QWidget* sheet) : TElementPage(editor, sheet, kPage) {
    QTableWidget* grid = editor_.xGleis;
    grid->setGeometry(8, 36, 200, 384);
    grid->setColumnWidth(0, 110);
    grid->setColumnWidth(1, 60);
    guard_ = new TGridGuard(grid, [this](int) { xGleisClick(); });

    auto button = [&](const char* name, const QString& caption, int x, int y, int w) {
        auto* b = new QPushButton(caption, sheet);
        b->setObjectName(name);
        b->setGeometry(x, y, w, 26);
        return b;
    };
    btnGleis = button("btnGleis", "Gleis", 8, 6, 96);
    btnGIdx = button("btnGIdx", "Index", 112, 6, 96);
    btnGleisCreate = button("btnGleisCreate", "Neu", 216, 428, 120);
    btnGleisEdit = editor_.Button(EditorButton::btnGleisEdit);
    btnGleisEdit->setGeometry(346, 428, 120, 26);
    QObject::connect(btnGleis, &QPushButton::clicked, &fields_, [this] { btnGleisClick(); });
    QObject::connect(btnGIdx, &QPushButton::clicked, &fields_, [this] { btnGIdxClick(); });
    QObject::connect(btnGleisCreate, &QPushButton::clicked, &fields_,
                     [this] { btnGleisCreateClick(); });
    QObject::connect(btnGleisEdit, &QPushButton::clicked, &fields_,
                     [this] { btnGleisEditClick(); });

    gLeerSet();
}

void TTrackPage::gLeerSet() {
    fields_.Reset();
}

void TTrackPage::xGleisClick() {
    QTableWidget* grid = editor_.xGleis;
    if (EditGeaendert != 0 || grid->rowCount() == 0 || grid->currentRow() < 0) {
        return;
    }
    const QTableWidgetItem* cell = grid->item(grid->currentRow(), 1);
    const std::string text = cell == nullptr ? std::string() : S(cell->text());
    if (text.empty()) {
        return;
    }
    int i = -1;
    if (TryStrToInt(text, i) && i >= 0) {
        try {
            TvarexGleis shown;
            {
                LayoutGuard guard(LayoutLock());
                shown = std::as_const(GleisTab)[i];
            }
            fields_.Fill(shown);
            fields_.SetText("gIndex", IntToStr(i));
        } catch (const VarexError& e) {
            ShowFailure(e);
        }
    }
    EditGeaendert = 0;
}

void TTrackPage::NameTablesShown() {
    ShowFirstRow(
        editor_.xGleis, *guard_, [this] { xGleisClick(); }, [this] { gLeerSet(); });
}

void TTrackPage::ShowGrid() {
    ShowGridAt(EditorGrid::xGleis, "gIndex", *guard_);
}

void TTrackPage::btnGleisClick() {
    SortGrid(EditorGrid::xGleis, true);
    ShowGrid();
}

void TTrackPage::btnGIdxClick() {
    SortGrid(EditorGrid::xGleis, false);
    ShowGrid();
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
    bool exists = false;
    {
        LayoutGuard guard(LayoutLock());
        exists = NameGrid(EditorGrid::xGleis).Find(name) >= 0;
    }
    if (exists) {
        GetPrompter().ShowMessage("Dieses Element gibt es bereits ...");
        return;
    }
    // The views the symbols go on must exist before anything is created.
    long long lupe = 0;
    long long beru = 0;
    for (auto [control, value] : {std::pair{"gLupe", &lupe}, std::pair{"gBeru", &beru}}) {
        if (std::optional<FieldError> error = fields_.CheckNumber(control, *value)) {
            fields_.ShowError(*error);
            return;
        }
    }

    int i = 0;
    try {
        LayoutGuard guard(LayoutLock());
        i = AnzGleise;
        const auto count = Narrow<std::int16_t>(i + 1);
        GleisTab.SetLength(count);
        SymGleise.SetLength(count);
        SymGleiseB.SetLength(count);
        AnzGleise = count;

        TvarexGleis& r = GleisTab[i];
        InitGleisNew(r, static_cast<std::int16_t>(i));
        r.Bereich = bereich;
        r.Bez = bez;
        r.Lupe = static_cast<std::int16_t>(lupe);
        r.Beru = static_cast<std::int16_t>(beru);

        TGleis& d = SymGleise.Emplace(i);
        d.SetParent(LupeView(lupe));
        d.Index = i;
        TGleisB& o = SymGleiseB.Emplace(i);
        o.SetParent(BeruView(beru));
        ArToGleis(i);

        TNameGrid& grid = NameGrid(EditorGrid::xGleis);
        grid.SetCount(count);
        grid.Set(i, name, IntToStrZero(i, 3));
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }

    fields_.SetText("gIndex", IntToStr(i));
    btnGleisEdit->setEnabled(true);
    EditGeaendert = 0;
    editor_.ShowNameGrid(EditorGrid::xGleis);
    guard_->SelectQuietly(i);
    xGleisClick();
}

bool TTrackPage::btnGleisEditClick() {
    long long i = -1;
    bool renamed = false;
    const bool stored = StoreFlow(
        [&] {
            i = StrToIntDef(fields_.Text("gIndex"), -1);
            return TrackExists(i);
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
                TNameGrid& grid = NameGrid(EditorGrid::xGleis);
                grid.SetCount(AnzGleise);
                for (int n = 0; n < AnzGleise; ++n) {
                    const TvarexGleis& g = std::as_const(GleisTab)[n];
                    grid.Set(n, TrackName(g.Bereich.view(), g.Bez.view()),
                             IntToStrZero(g.Index, 3));
                }
                grid.SortByIndex();
            }
        });
    if (stored && renamed) {
        ShowGrid();
        xGleisClick();
    }
    return stored;
}

} // namespace varex::vedit
