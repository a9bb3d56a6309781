// The route page: its field table and its own rules (the name rule of "Neu" and the copy of the
// route shown, the three grids, the signals found from the name, the grid rebuilt after a
// rename).
#include "editor/page_route.h"

#include "data/block_tab.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <utility>

namespace varex::vedit {

namespace {

using F = TvarexStrasse;
using enum FieldRole;
using enum Hint;

// Box number used by the captions and fields below: the position of "Varex-Daten " in kGroups.
constexpr int V = 0; // "Varex-Daten "

constexpr GroupSpec kGroups[] = {
    {"gbStrasseVarex", "Varex-Daten ", 216, 4, 544, 470, 8},
};

// The field columns.
constexpr int kC1 = 128;
// The columns are 52 apart, so a field of width kW leaves a gap of 4: 128 + 48 + 4 = 180, then 180
// + 52 = 232. A change of kW needs both values changed.
constexpr int kC2 = 180;
constexpr int kC3 = 232;
constexpr int kW = 48;
// Top of the row with the three signal fields fVrStart, fVrZw and fVrZiel. Their captions S, ü and
// Z are placed relative to it, so they move along when this value changes.
constexpr int kVorsig = 400;
// The grids.
constexpr int kGridTop = 56;
constexpr int kRowHeight = 20;
// The left edges follow from the widths given to MakeGrid plus a gap of 8: 292 + 112 + 8 = 412 and
// 412 + 64 + 8 = 484. The last grid ends at 484 + 52 = 536, inside the box width of 544.
constexpr int kBlockX = 292;
constexpr int kWeicheX = 412;
constexpr int kLedX = 484;

constexpr CaptionSpec kCaptions[] = {
    {V, "S", kC1 + 18, kVorsig - 17},   {V, "ü", kC2 + 18, kVorsig - 17},
    {V, "Z", kC3 + 18, kVorsig - 17},   {V, "Über-Blöcke", kBlockX, 20, true},
    {V, "Num   Typ", kBlockX + 4, 38},  {V, "Bes.", kBlockX + 76, 38},
    {V, "Weichen", kWeicheX, 20, true}, {V, "Led", kLedX, 20, true},
};

// In the order the page stores them.
// Columns: widget, record member, role, pattern, hint; then the place (box, x, y, width,
// label).
// clang-format off
constexpr FieldSpec kFields[] = {
    {"fNum",     Field<&F::Num>(),     Display, "#",    None,
        {V, kC1, 46, kW, "Index"}},
    {"fKennung", Field<&F::Kennung>(), Input,   "",     Text0Enter,
        {V, kC1, 22, 152, "Kennung"}},
    {"fVon",     Field<&F::Von>(),     Input,   "##0",  BlockAlleEnter,
        {V, kC1, 70, kW, "von Block"}},
    {"fNach",    Field<&F::Nach>(),    Input,   "##0",  BlockAlleEnter,
        {V, kC1, 94, kW, "nach Block"}},
    {"fHp",      Field<&F::Hp>(),      Input,   "#0",   FstHpEnter,
        {V, kC1, 118, kW, "Signalbild Hp"}},
    {"fVR",      Field<&F::VR>(),      Input,   "#0",   RichtVarexEnter,
        {V, kC1, 166, kW, "Richtung Varex"}},
    {"fRS",      Field<&F::RS>(),      Input,   "#0",   RichtungEnter,
        {V, kC1, 142, kW, "Rangierstrasse"}},
    {"fTast1",   Field<&F::Tast1>(),   Input,   "###0", TastEnter,
        {V, kC1, 190, kW, "Taster 1/2"}},
    {"fTast2",   Field<&F::Tast2>(),   Input,   "###0", TastEnter,
        {V, kC2, 190, kW}},
    {"fbFrei1",  Field<&F::Bfrei1>(),  Input,   "##0",  MelderEnter,
        {V, kC1, 214, kW, "BM frei 1/2"}},
    {"fbFrei2",  Field<&F::Bfrei2>(),  Input,   "##0",  MelderEnter,
        {V, kC2, 214, kW}},
    {"fBMv",     Field<&F::BMv>(),     Input,   "##0",  MelderEnter,
        {V, kC1, 238, kW, "BM bes. V/R"}},
    {"fBMr",     Field<&F::BMr>(),     Input,   "##0",  MelderEnter,
        {V, kC2, 238, kW}},
    {"fStrecke", Field<&F::Strecke>(), Input,   "#0",   StreckeEnter,
        {V, kC1, 310, kW, "Eingl. Strecke"}},
    {"fAnBU",    Field<&F::AnBU>(),    Input,   "##0",  uMasterEnter,
        {V, kC1, 334, kW, "Anrückmeld. für BÜ"}},
    {"fTrenn",   Field<&F::Trenn>(),   Input,   "#0",   TrennEnter,
        {V, kC1, 286, kW, "Trennst./Ri.w."}},
    {"fRiWe",    Field<&F::RiWe>(),    Input,   "##0",  BlockAlleEnter,
        {V, kC2, 286, kW}},
    {"fZielS",   Field<&F::ZielS>(),   Input,   "##0",  SignalEnter,
        {V, kC2, 262, kW}},
    {"fStartS",  Field<&F::StartS>(),  Input,   "##0",  SignalEnter,
        {V, kC1, 262, kW, "Sig.Start/Ziel"}},
    {"fZug",     Field<&F::Zug>(),     RunTime, "#0",   Basis0Enter,
        {V, kC1, 358, kW, "Besitzer der Fst"}},
    {"fVrStart", Field<&F::VrStart>(), Input,   "##0",  SignalEnter,
        {V, kC1, kVorsig, kW, "Vorsig."}},
    {"fVrZw",    Field<&F::VrZw>(),    Input,   "##0",  SignalEnter,
        {V, kC2, kVorsig, kW}},
    {"fVrZiel",  Field<&F::VrZiel>(),  Input,   "##0",  SignalEnter,
        {V, kC3, kVorsig, kW}},
    {"fMelder",  Field<&F::Aktiv>(),   RunTime, "",     AnzeigeExith,
        {V, 8, 430, 200, "Fahrstrasse aktiv"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

// The grid row of route n (column 1), or -1.
std::string Cell(const QTableWidget* grid, int row, int column) {
    // A cell that was not written yet has no item and reads as empty text, so callers need no null
    // check.
    const QTableWidgetItem* item = grid->item(row, column);
    return item == nullptr ? std::string() : S(item->text());
}

// Reuses the item of the cell or gives the grid a new one, which the grid then owns. Writing a
// cell raises itemChanged, which the page connects to Mark.
void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
    if (QTableWidgetItem* item = grid->item(row, column)) {
        item->setText(Q(text));
    } else {
        grid->setItem(row, column, new QTableWidgetItem(Q(text)));
    }
}

// One of the route's grids: 20 rows, editable, no headers and no scroll bars.
QTableWidget* MakeGrid(QWidget* parent, const char* name, int columns, int x, int width) {
    auto* grid = new QTableWidget(TRoutePage::kRows, columns, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The minimum is lowered as well because a style may bring a larger one. Rows higher than
    // kRowHeight would not fit the fixed grid height, and without scroll bars the last ones could
    // not be seen.
    grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // With this policy a right click only emits customContextMenuRequested. The constructor
    // connects that signal for fuBlock and fWeiche, so fLed shows no menu.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The height holds all rows plus 2 for the frame: 20 * 20 + 2 = 402. From kGridTop that ends
    // at 458, inside the box height of 470.
    grid->setGeometry(x, kGridTop, width, TRoutePage::kRows * kRowHeight + 2);
    return grid;
}

// Runs a routine on a double click of the watched widget.
class TDoubleClick : public QObject {
public:
    // The watched widget becomes the parent and deletes this object with itself, so the page
    // creates filters with a plain new and keeps no pointer. The routine may use the page only
    // while the widget lives.
    TDoubleClick(QWidget* watched, std::function<void()> run)
        : QObject(watched), run_(std::move(run)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            run_();
        }
        // The base class lets the event pass, so the field still handles the double click itself
        // after the routine has run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> run_;
};

} // namespace

// The order of the steps matters: the base class builds the fields and their box, the box becomes
// the parent of the grids, and the grids become the parents of the menus. fLeerSet comes last
// because it writes cells in all three grids.
TRoutePage::TRoutePage(TfVedit& editor, QWidget* sheet)
    : TGridPage(editor, sheet, kPage, {EditorGrid::xStrasse, "fNum", 424, 110, 60}) {
    fields_.Widget("fVR")->setToolTip("1 = vorw./ 2 = rückw.");
    fields_.Widget("fRS")->setToolTip("Rangierstrasse = 1 / mit vorzeitigem Auflösen = 2");
    new TDoubleClick(fields_.Widget("fStartS"), [this] { fStartSDblClick(); });
    new TDoubleClick(fields_.Widget("fZielS"), [this] { fZielSDblClick(); });

    QWidget* box = fields_.Group("gbStrasseVarex");
    fuBlock = MakeGrid(box, "fuBlock", 3, kBlockX, 112);
    fuBlock->setColumnWidth(0, 40);
    fuBlock->setColumnWidth(1, 30);
    fuBlock->setColumnWidth(2, 40);
    fWeiche = MakeGrid(box, "fWeiche", 1, kWeicheX, 64);
    fWeiche->setColumnWidth(0, 62);
    fLed = MakeGrid(box, "fLed", 1, kLedX, 52);
    fLed->setColumnWidth(0, 50);
    for (QTableWidget* g : {fuBlock, fWeiche, fLed}) {
        // A click or an edit in a grid marks the page.
        QObject::connect(g, &QTableWidget::cellClicked, &fields_, [this] { Mark(); });
        // itemChanged also comes from SetCell, not just from typing. This is how InsertRow and
        // DeleteRow mark the page without calling Mark themselves.
        QObject::connect(g, &QTableWidget::itemChanged, &fields_, [this] { Mark(); });
    }

    pmBlock = new QMenu(fuBlock);
    pmBlock->setObjectName("pmBlock");
    mnuEinBIns = pmBlock->addAction(QString::fromUtf8("Einfügen"));
    mnuEinBIns->setObjectName("mnuEinBIns");
    mnuEinBDel = pmBlock->addAction("Entfernen");
    mnuEinBDel->setObjectName("mnuEinBDel");
    pmWeiche = new QMenu(fWeiche);
    pmWeiche->setObjectName("pmWeiche");
    mnuEinWIns = pmWeiche->addAction(QString::fromUtf8("Einfügen"));
    mnuEinWIns->setObjectName("mnuEinWIns");
    mnuEinWDel = pmWeiche->addAction("Entfernen");
    mnuEinWDel->setObjectName("mnuEinWDel");
    QObject::connect(mnuEinBIns, &QAction::triggered, &fields_, [this] { mnuEinBInsClick(); });
    QObject::connect(mnuEinBDel, &QAction::triggered, &fields_, [this] { mnuEinBDelClick(); });
    QObject::connect(mnuEinWIns, &QAction::triggered, &fields_, [this] { mnuEinWInsClick(); });
    QObject::connect(mnuEinWDel, &QAction::triggered, &fields_, [this] { mnuEinWDelClick(); });
    QObject::connect(fuBlock, &QWidget::customContextMenuRequested, &fields_,
                     [this](const QPoint& at) { pmBlock->popup(fuBlock->mapToGlobal(at)); });
    QObject::connect(fWeiche, &QWidget::customContextMenuRequested, &fields_,
                     [this](const QPoint& at) { pmWeiche->popup(fWeiche->mapToGlobal(at)); });

    const TButtons buttons = AddButtons(
        {"btnStrStr", "Strasse", "btnStrIdx", "btnStrCreate", EditorButton::btnStrEdit, 8, 112, 466,
         96},
        [this] { btnStrCreateClick(); }, [this] { btnStrEditClick(); });
    btnStrStr = buttons.byName;
    btnStrIdx = buttons.byIndex;
    btnStrCreate = buttons.create;
    btnStrEdit = buttons.store;

    // The state at start, as after "Alles schliessen".
    fLeerSet();
}

// Reports a change unless ClearGrids or FillGrids is writing. Without the filling_ test, merely
// showing a route would mark the page as changed through the itemChanged signals of its cells.
void TRoutePage::Mark() {
    if (!filling_) {
        editor_.DataChange();
    }
}

void TRoutePage::fLeerSet() {
    fields_.Reset();
    ClearGrids();
}

// Blanks the grids and remembers an empty text for the third column of fuBlock, so that a cell
// left blank counts as unchanged in ReadGrids.
void TRoutePage::ClearGrids() {
    filling_ = true;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 3; ++c) {
            SetCell(fuBlock, r, c, "");
        }
        SetCell(fWeiche, r, 0, "");
        SetCell(fLed, r, 0, "");
        setBes_[static_cast<std::size_t>(r)] = std::string();
    }
    filling_ = false;
}

// Grid row r shows element r of the three arrays in the record. The text put into the Bes column
// is also kept in setBes_, where ReadGrids later finds out whether the user changed it.
void TRoutePage::FillGrids(const TvarexStrasse& record) {
    filling_ = true;
    for (int r = 0; r < kRows; ++r) {
        const TvarexFstElement& e = record.Elemente[r];
        SetCell(fuBlock, r, 0, IntToStr(e.Num));
        SetCell(fuBlock, r, 1, Win1252ToUtf8(e.Typ.view()));
        const std::string bes = IntToStr(e.Bes);
        SetCell(fuBlock, r, 2, bes);
        setBes_[static_cast<std::size_t>(r)] = bes;
        SetCell(fWeiche, r, 0, Win1252ToUtf8(record.Weiche[r].view()));
        SetCell(fLed, r, 0, IntToStr(record.Led[r]));
    }
    filling_ = false;
}

// Collects the cells of all rows into a copy before a record is touched, so a refused cell cannot
// leave a route half stored. It throws RangeError after moving the focus to that cell.
TRoutePage::GridValues TRoutePage::ReadGrids() const {
    // A cell's whole number, or `none` when it holds none; one that does not fit 16 bits
    // is selected and refused.
    auto number = [](QTableWidget* grid, int row, int column, std::int16_t none) {
        int v = 0;
        if (!TryStrToInt(Cell(grid, row, column), v)) {
            return none;
        }
        // For example 40000 is a valid int but above 32767, and the cast below would turn it into
        // a negative number.
        if (!std::in_range<std::int16_t>(v)) {
            grid->setCurrentCell(row, column);
            grid->setFocus(Qt::OtherFocusReason);
            throw RangeError();
        }
        return static_cast<std::int16_t>(v);
    };
    GridValues g;
    for (int r = 0; r < kRows; ++r) {
        const auto k = static_cast<std::size_t>(r);
        // An empty or non-numeric block number becomes -1, while the Bes and Led columns fall back
        // to 0.
        g.num[k] = number(fuBlock, r, 0, -1);
        // The text is converted before it is cut: "ü" is one byte in Windows-1252 but two in
        // UTF-8, so cutting first could split a character. The same holds for the five characters
        // of a Weiche cell below.
        g.typ[k] = Copy(Utf8ToWin1252(Cell(fuBlock, r, 1)), 1, 1);
        g.bes[k] = number(fuBlock, r, 2, 0);
        // The passage state is the control thread's: stored when it was changed on the page.
        g.writeBes[k] = !setBes_[k] || *setBes_[k] != Cell(fuBlock, r, 2);
        g.weiche[k] = Copy(Utf8ToWin1252(Cell(fWeiche, r, 0)), 1, 5);
        g.led[k] = number(fLed, r, 0, 0);
    }
    return g;
}

// Makes room at the current row by moving it and the rows below down by one. The content of the
// last row is lost, and without a current row nothing happens.
void TRoutePage::InsertRow(QTableWidget* grid) {
    const int row = grid->currentRow();
    if (row < 0 || row >= kRows) {
        return;
    }
    // Runs from the bottom up so that a row is copied before it is overwritten. With row 3
    // current, row 19 takes row 18 and so on until row 4 takes row 3; then row 3 is blanked.
    for (int r = kRows - 1; r > row; --r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            SetCell(grid, r, c, Cell(grid, r - 1, c));
        }
    }
    for (int c = 0; c < grid->columnCount(); ++c) {
        SetCell(grid, row, c, "");
    }
    // Below the insertion the cells now belong to other elements, so the remembered texts no
    // longer match their rows. Clearing them makes ReadGrids store Bes from this row on, even
    // where the text happens to be equal.
    if (grid == fuBlock) {
        for (int r = row; r < kRows; ++r) {
            setBes_[static_cast<std::size_t>(r)].reset();
        }
    }
}

// Removes the current row by moving the rows below it up and blanking the last one. In fuBlock
// that blank row is stored with number -1, an empty type and Bes 0.
void TRoutePage::DeleteRow(QTableWidget* grid) {
    const int row = grid->currentRow();
    if (row < 0 || row >= kRows) {
        return;
    }
    // Runs from the top down, the opposite of InsertRow, because here a row takes its content from
    // the one below, which must not be overwritten yet.
    for (int r = row; r < kRows - 1; ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            SetCell(grid, r, c, Cell(grid, r + 1, c));
        }
    }
    for (int c = 0; c < grid->columnCount(); ++c) {
        SetCell(grid, kRows - 1, c, "");
    }
    // As in InsertRow, the remembered texts from this row on would be compared with the Bes of
    // another element.
    if (grid == fuBlock) {
        for (int r = row; r < kRows; ++r) {
            setBes_[static_cast<std::size_t>(r)].reset();
        }
    }
}

void TRoutePage::mnuEinWInsClick() {
    InsertRow(fWeiche);
}

void TRoutePage::mnuEinWDelClick() {
    DeleteRow(fWeiche);
}

void TRoutePage::mnuEinBInsClick() {
    InsertRow(fuBlock);
}

void TRoutePage::mnuEinBDelClick() {
    DeleteRow(fuBlock);
}

// ShowRecord handles the fields of kFields. The three grids are not in that table, so the callback
// fills them from the same record.
void TRoutePage::xStrasseClick() {
    FillFromGrid([this](int n) {
        ShowRecord<TvarexStrasse>(StrassenTab, n,
                                  [this](const TvarexStrasse& shown) { FillGrids(shown); });
    });
}

// Stores the page into route n in three steps: check that n is a counted route, read the grids,
// write the record. The lambdas share g and renamed, and the last step relies on g having been
// filled by the second. Returns false when nothing was stored.
bool TRoutePage::ArToStrasse(int n) {
    bool renamed = false;
    GridValues g;
    const bool stored = StoreFlow(
        [&] { return IsCounted(TLayoutTable::Strassen, n); },
        [&](TPageValues&) { g = ReadGrids(); },
        [&](const TPageValues& values) {
            TvarexStrasse& r = StrassenTab[n];
            // The names must be compared before Store overwrites the one in the record; afterwards
            // they would be equal and the grid would keep the old name.
            renamed = r.Kennung.view() != values.Text("fKennung");
            fields_.Store(r, values);
            for (int k = 0; k < kRows; ++k) {
                const auto i = static_cast<std::size_t>(k);
                TvarexFstElement& e = r.Elemente[k];
                e.Num = g.num[i];
                e.Typ = g.typ[i];
                // An unchanged Bes keeps what the record holds now, which may differ from what the
                // page showed when it was filled.
                if (g.writeBes[i]) {
                    e.Bes = g.bes[i];
                }
                r.Weiche[k] = g.weiche[i];
                r.Led[k] = g.led[i];
            }
            if (renamed) {
                // The grid again from the table, in index order.
                RebuildGrid(AnzStrassen, [](int i) {
                    // The index is padded to three digits, so route 7 appears as "007" and the
                    // texts compare in number order up to 999.
                    return TNameRow{Win1252ToUtf8(std::as_const(StrassenTab)[i].Kennung.view()),
                                    IntToStrZero(i, 3)};
                });
            }
        });
    if (stored && renamed) {
        ShowRenamed();
        // Signals refer to routes by index; their names are not adjusted.
        editor_.SetStatusPanel(0, "ACHTUNG - Abhängige Signale anpassen !!!");
    }
    return stored;
}

// The target is the index shown in fNum. If that field holds no number, n is -1.
bool TRoutePage::btnStrEditClick() {
    const int n = StrToIntDef(fields_.Text("fNum"), -1);
    if (!ArToStrasse(n)) {
        return false;
    }
    // fTasterTab is optional and runs only after a successful store. If it fails, the error is
    // shown but the result stays true, because the route itself has been stored.
    if (fTasterTab) {
        try {
            fTasterTab(n);
        } catch (const VarexError& e) {
            ShowFailure(e);
        }
    }
    return true;
}

// Makes a new route from the page: check the name, fields and grids, append an initialized record,
// then let ArToStrasse write the page into it. The early returns before the append leave the table
// as it was.
void TRoutePage::btnStrCreateClick() {
    // The name as the record will hold it.
    const std::string kennung = Copy(Utf8ToWin1252(fields_.Text("fKennung")), 1, 18);
    // The name needs at least 7 characters and a first "-" or first "." at position 4 or later;
    // Pos counts from 1 and gives 0 when there is none. "101-202" passes with the dash at 4, while
    // "A1-B234" has it at 3 and is refused.
    if (kennung.size() < 7 || (Pos("-", kennung) < 4 && Pos(".", kennung) < 4)) {
        GetPrompter().ShowMessage("Ungültige Bezeichnung");
        return;
    }
    // Every field and cell is checked before the route is made.
    TPageValues values;
    if (std::optional<FieldError> error = fields_.Check(values)) {
        fields_.ShowError(*error);
        return;
    }
    int n = 0;
    try {
        (void)ReadGrids();
        // Append, initialization and the new grid row happen under one lock, so another holder of
        // the lock does not meet a counted route without its row. The row has an empty name for
        // now; ArToStrasse supplies it when it rebuilds the grid after the name change.
        LayoutGuard guard(LayoutLock());
        n = Append(StrassenTab, AnzStrassen);
        InitStrasseNew(StrassenTab[n], static_cast<std::int16_t>(n));
        AddGridRow(n, "");
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }

    // The new route takes the rest of the page from the route shown, its buttons, blocks,
    // train, signals and mark those of a new route.
    fields_.SetText("fNum", IntToStr(n));
    // This must come before ArToStrasse, which stores what the page shows; otherwise the new route
    // would take over the buttons, blocks and train of the one it was copied from.
    fields_.ShowNew({"fTast1", "fTast2", "fVon", "fNach", "fZug", "fStartS", "fZielS", "fMelder"});
    EditGeaendert = 0;
    btnStrEdit->setEnabled(true);
    // The grids still show the route copied from, so its elements, Weiche and Led entries go into
    // the new record. Bes is written only in rows changed on the page; the others keep the value
    // from InitStrasseNew. If the store fails, the new route and its grid row still exist, and
    // ShowGrid brings that row into view.
    if (!ArToStrasse(n)) {
        ShowGrid();
    }
}

// Position of the character between start and target name, counted from 1, or 0 when there is no
// usable one. "101-202" gives 4 and so does "101.202", where the missing dash leads to the dot. In
// "A-101.2" the dash at 2 is too early, so the dot at 6 is taken.
int TRoutePage::Separator(const std::string& kennung) {
    int p = Pos("-", kennung);
    if (p < 3) {
        p = Pos(".", kennung);
    }
    return p > 3 ? p : 0;
}

// Looks up a signal by name in the signal grid and returns its table index. If there is none, the
// user is told and the result is empty.
std::optional<int> TRoutePage::SignalIndex(const std::string& name) const {
    int index = -1;
    bool found = false;
    {
        LayoutGuard guard(LayoutLock());
        const TNameGrid& grid = NameGrid(EditorGrid::xSignal);
        const int row = name.empty() ? -1 : grid.Find(name);
        // The order of the tests matters: the row must exist before its index text is read, and
        // the number counts only if it lies below AnzSignale and inside the table. Callers can
        // therefore index SignalTab with the result.
        found = row >= 0 && TryStrToInt(grid.Row(row).Index, index) && index >= 0 &&
                index < AnzSignale && SignalTab.InRange(index);
    }
    // The message waits until the lock is released, so the layout is not held while the user reads
    // it.
    if (!found) {
        GetPrompter().ShowMessage("Fehler: Signal \"" + name + "\" existiert nicht ...");
        return std::nullopt;
    }
    return index;
}

// Fills the start signal from the part of the name before the separator. Without a separator, or
// with an unknown signal, the field stays as it is.
void TRoutePage::fStartSDblClick() {
    const std::string kennung = Utf8ToWin1252(fields_.Text("fKennung"));
    const int p = Separator(kennung);
    if (p == 0) {
        return;
    }
    const int comma = Pos(",", kennung);
    // A prefix ending in a comma is skipped. In "12,101-202" the comma is at 3 and the separator
    // at 7, so 3 characters from position 4 give "101". Without a comma the name starts at
    // position 1.
    const int from = comma >= 2 ? comma + 1 : 1;
    const std::string name = Win1252ToUtf8(Copy(kennung, from, p - from));
    if (std::optional<int> index = SignalIndex(name)) {
        fields_.SetText("fStartS", IntToStr(*index));
    }
}

// Fills the target signal from the part of the name after the separator: "101-202" gives "202".
// For a signal of type 7 the field gets a signal of the target block instead, which needs fNach
// and fVR to be filled.
void TRoutePage::fZielSDblClick() {
    const std::string kennung = Utf8ToWin1252(fields_.Text("fKennung"));
    const int p = Separator(kennung);
    if (p == 0) {
        return;
    }
    const std::string name =
        Win1252ToUtf8(Copy(kennung, p + 1, static_cast<long long>(kennung.size())));
    const std::optional<int> index = SignalIndex(name);
    if (!index) {
        return;
    }
    int typ = 0;
    {
        LayoutGuard guard(LayoutLock());
        typ = std::as_const(SignalTab)[*index].Typ;
    }
    if (typ != 7) {
        fields_.SetText("fZielS", IntToStr(*index));
        return;
    }
    // A target of type 7: the signal of the target block at its end in the route's direction.
    const int nach = StrToIntDef(fields_.Text("fNach"), 0);
    int direction = StrToIntDef(fields_.Text("fVR"), 0);
    // An empty field reads as 0, and without a target block or a direction there is nothing to
    // look up, so the field stays unchanged.
    if (nach == 0 || direction == 0) {
        return;
    }
    // A block number in fRiWe turns the direction around for the lookup. With fVR 1 and fRiWe 12
    // the direction becomes 2, so SigR of the target block is taken instead of SigV. A value other
    // than 1 or 2 passes through and finds no signal below.
    if (StrToIntDef(fields_.Text("fRiWe"), 0) > 0) {
        direction = direction == 1 ? 2 : direction == 2 ? 1 : direction;
    }
    // Must precede the access to BlockTab, since fNach is free text on the page and may hold a
    // number outside the table.
    if (!TBlockTab::InRange(nach)) {
        GetPrompter().ShowMessage("Falsche oder unzulässige Blocknummer");
        return;
    }
    int signal = -1;
    {
        LayoutGuard guard(LayoutLock());
        const TvarexBlock& b = std::as_const(BlockTab)[nach];
        signal = direction == 1 ? b.SigV : direction == 2 ? b.SigR : -1;
    }
    // Signal 0 is a signal; a block without one (-1) leaves the field as it is.
    if (signal >= 0) {
        fields_.SetText("fZielS", IntToStr(signal));
    }
}

} // namespace varex::vedit
