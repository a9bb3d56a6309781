// The single-track line page: its field table and its own rules (the block grid, "Neu" taking
// the next free line number, area and designation set only by "Neu").
#include "editor/page_line.h"

#include "controls/numedit.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/strecken_tab.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/create.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace varex::vedit {

namespace {

using L = TvarexStrecke;
using enum FieldRole;
using enum Hint;

// Moves one line record between StreckenTab and the page. LineAt turns a list row into a line
// number, ShowLine copies that record into the fields and the block grid, and btnStreckeEditClick
// writes them back to the line whose number stands in eNum. That number, not the list row, ties a
// store to its record, so whatever shows a line must set eNum too. The line numbers in use may
// have gaps, which is why list row, line number and symbol slot are three different things and are
// converted at each use. Table and symbols are touched under the layout lock.
constexpr int V = 0; // "Varex-Daten "
constexpr int E = 1; // "ESTW "

// Grid rows count from 0 and the record's blocks from 1, so row r belongs to Block[r + 1]. The
// value must agree with the array size of 16 in the declaration of ReadBlocks.
constexpr int kBlockRows = 16;

// V and E are positions in this table; reordering the entries without changing them would put the
// fields into the wrong box.
constexpr GroupSpec kGroups[] = {
    {"gbStreckeVarex", "Varex-Daten ", 116, 4, 250, 180, 8},
    {"gbStreckeESTW", "ESTW ", 376, 4, 262, 232, 8},
};

constexpr CaptionSpec kCaptions[] = {
    {-1, "Auswahl", 8, 6},
};

// In the order the page stores them (the index first: shown only). The line's number (eNum)
// is the page's own; area and designation are stored by "Neu" alone.
// Columns: widget, record member, role, pattern, hint; then the place (box, x, y, width,
// label) and the view a number names.
// clang-format off
constexpr FieldSpec kFields[] = {
    {"eIndex",   Field<&L::Index>(),   Display,   "#",    None,
        {E, 130, 22, 54, "Index"}},
    {"eTast1",   Field<&L::Tast1>(),   Input,     "###0", TastEnter,
        {V, 130, 47, 60, "Taster vorw."}},
    {"eTast2",   Field<&L::Tast2>(),   Input,     "###0", TastEnter,
        {V, 130, 72, 60, "Taster rückw."}},
    {"eLed1",    Field<&L::Led1>(),    Input,     "###0", LedEnter,
        {V, 130, 97, 60, "Led vorw."}},
    {"eLed2",    Field<&L::Led2>(),    Input,     "###0", LedEnter,
        {V, 130, 122, 60, "Led rückw."}},
    {"eLupe",    Field<&L::Lupe>(),    Placement, "#0",   LupeEnter,
        {E, 130, 47, 54, "Lupe / Berü"}, ViewKind::Lupe},
    {"eBeru",    Field<&L::Beru>(),    Placement, "#0",   BeruEnter,
        {E, 190, 47, 54}, ViewKind::Beru},
    {"ePosX",    Field<&L::PosX>(),    Placement, "###0", PixelEnter,
        {E, 130, 72, 54, "Position X"}},
    {"ePosY",    Field<&L::PosY>(),    Placement, "###0", PixelEnter,
        {E, 130, 97, 54, "Position Y"}},
    {"ePosXB",   Field<&L::PosXB>(),   Placement, "###0", PixelEnter,
        {E, 190, 72, 54}},
    {"ePosYB",   Field<&L::PosYB>(),   Placement, "###0", PixelEnter,
        {E, 190, 97, 54}},
    {"eVoRu",    Field<&L::VoRu>(),    RunTime,   "#",    Basis0Enter,
        {E, 130, 122, 54, "Richtung"}},
    {"eInvert",  Field<&L::Invert>(),  Input,     "",     AnzeigeExith,
        {E, 8, 147, 100, "Invert"}},
    {"eLSpM",    Field<&L::LSpM>(),    Input,     "###0", LedEnter,
        {V, 130, 147, 60, "Led Sperrmel."}},
    {"eBereich", Field<&L::Bereich>(), Input,     "",     Text0Enter,
        {E, 130, 172, 54, "Bereich"}},
    {"eBez",     Field<&L::Bez>(),     Input,     "",     Text0Enter,
        {E, 130, 197, 80, "Strecke-Bez"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

// The line shown at position row of liStrecke: the lines in use in number order, as the load
// lists them; 0 when there is none.
int LineAt(int row) {
    int k = -1;
    for (int n = 1; n <= MaxStrecken; ++n) {
        if (StreckeInUse(n) && ++k == row) {
            return n;
        }
    }
    // Also the result for row -1, since k is at least 0 whenever it is compared.
    return 0;
}

} // namespace

TLinePage::TLinePage(TfVedit& editor, QWidget* sheet) : TElementPage(editor, sheet, kPage) {
    QListWidget* list = editor_.liStrecke;
    list->setGeometry(8, 24, 100, 426);
    guard_ = new TListGuard(list, [this](int row) { liStreckeClick(row); });

    eNum =
        AddDisplayNumber(fields_.Group("gbStreckeVarex"), "eNum", 8, {V, 130, 22, 60, "Str.Num"});

    eBlock = new QTableWidget(kBlockRows, 2, sheet);
    eBlock->setObjectName("eBlock");
    eBlock->setGeometry(116, 192, 136, 330);
    eBlock->setHorizontalHeaderLabels({"Block", "Richt."});
    eBlock->verticalHeader()->setDefaultSectionSize(19);
    eBlock->verticalHeader()->setMinimumWidth(24);
    eBlock->setColumnWidth(0, 56);
    eBlock->setColumnWidth(1, 48);
    eBlock->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    eBlock->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Typing into the grid is reported like a change of any field; ShowBlocks silences this signal
    // while it fills the cells itself.
    QObject::connect(eBlock, &QTableWidget::cellChanged, &fields_,
                     [this](int, int) { editor_.DataChange(); });

    btnStreckeCreate = AddButton("Neu", "btnStreckeCreate", {376, 244, 120, 26},
                                 [this] { btnStreckeCreateClick(); });
    btnStreckeEdit = PlaceButton(editor_.Button(EditorButton::btnStreckeEdit), {506, 244, 120, 26},
                                 [this] { btnStreckeEditClick(); });

    // Comes after the making of eNum and eBlock, because the reset writes to both; the flag is
    // cleared last so that the page starts unmodified.
    eLeerSet();
    EditGeaendert = 0;
}

void TLinePage::ShowBlocks(const TvarexStrecke* record) {
    // setItem emits cellChanged, so without the blocker showing a line would count as typed input.
    const QSignalBlocker quiet(eBlock);
    for (int r = 0; r < kBlockRows; ++r) {
        const QString block = record == nullptr ? QString() : Q(IntToStr(record->Block[r + 1]));
        // The table owns the new item and deletes the one it replaces, so repeated showing leaks
        // nothing.
        eBlock->setItem(r, 0, new QTableWidgetItem(block));
        eBlock->setItem(r, 1, new QTableWidgetItem(QString()));
    }
}

void TLinePage::eLeerSet() {
    fields_.Reset();
    eNum->SetText("1");
    ShowBlocks(nullptr);
}

void TLinePage::liStreckeClick(int row) {
    int n = 0;
    {
        // Held only for the search; ShowLine takes the lock again for its own copy.
        LayoutGuard guard(LayoutLock());
        n = LineAt(row);
    }
    if (n != 0) {
        ShowLine(n);
    }
}

void TLinePage::ShowLine(int n) {
    try {
        TvarexStrecke shown;
        {
            LayoutGuard guard(LayoutLock());
            // Copied whole, so the widgets are filled from one consistent state without holding
            // the lock meanwhile.
            shown = StreckenTab[n];
        }
        fields_.Fill(shown);
        eNum->SetText(IntToStr(n));
        ShowBlocks(&shown);
        {
            LayoutGuard guard(LayoutLock());
            // Test and call share one hold of the lock, so the symbols found here are still there
            // for ArToStrecke. A line without symbols is shown in the fields only.
            if (SymbolsBuilt(TLayoutTable::Strecken, n)) {
                ArToStrecke(n);
            }
        }
    } catch (const VarexError& e) {
        ShowFailure(e);
    }
    // Runs after an error as well, so a failed showing does not leave the page marked as modified.
    EditGeaendert = 0;
}

void TLinePage::SheetShown() {
    const int row = editor_.liStrecke->currentRow();
    // Without a current row (-1) the page keeps what it shows.
    if (row >= 0) {
        liStreckeClick(row);
    }
}

void TLinePage::NameTablesShown() {
    ShowFirstRow(
        editor_.liStrecke, *guard_, [this] { liStreckeClick(0); }, [this] { eLeerSet(); });
}

void TLinePage::btnStreckeCreateClick() {
    int n = 0;
    {
        LayoutGuard guard(LayoutLock());
        if (AnzStrecken < MaxStrecken) {
            // Finds the lowest free number, since the loop ends once n is set: with 1, 2 and 4 in
            // use it gives 3. When the table is full, n stays 0.
            for (int m = 1; m <= MaxStrecken && n == 0; ++m) {
                if (!StreckeInUse(m)) {
                    n = m;
                }
            }
        }
    }
    // The message comes after the lock is released, so an open dialog does not hold up other users
    // of the layout.
    if (n == 0) {
        GetPrompter().ShowMessage("Es ist keine Strecken-Nummer mehr frei");
        return;
    }
    long long lupe = 0;
    long long beru = 0;
    // Checked before anything is appended, so a refused view leaves table, symbols and list as
    // they were.
    if (!CheckViews("eLupe", lupe, "eBeru", beru)) {
        return;
    }

    int row = 0;
    try {
        LayoutGuard guard(LayoutLock());
        Append(SymStrecken, AnzStrecken, SymStreckenB);
        // Read after Append, which is handed the counter. Index takes this count, not the line
        // number n, and the two differ once a gap is filled.
        const std::int16_t count = AnzStrecken;

        TvarexStrecke& r = StreckenTab[n];
        // The page's text is UTF-8 and the record's Windows-1252. The list entry below is
        // converted back from the record, so it shows the designation as stored.
        r.Bereich = Utf8ToWin1252(fields_.Text("eBereich"));
        r.Bez = Utf8ToWin1252(fields_.Text("eBez"));
        r.Index = count;
        // The record names the views its symbols go on, so that both stay together.
        r.Lupe = static_cast<std::int16_t>(lupe);
        r.Beru = static_cast<std::int16_t>(beru);
        r.Invert = 0;
        r.VoRu = 0;
        for (auto& b : r.Block) {
            b = 0;
        }

        CreateElementSymbols(TLayoutTable::Strecken, n, LupeView(lupe), BeruView(beru));

        // The list keeps the order of the line numbers.
        for (int m = 1; m < n; ++m) {
            if (StreckeInUse(m)) {
                ++row;
            }
        }
        NameList(EditorList::liStrecke).Insert(row, Win1252ToUtf8(r.Bez.view()));
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }

    btnStreckeEdit->setEnabled(true);
    EditGeaendert = 0;
    // The list has to be shown with its new entry before row can be selected in it.
    editor_.ShowNameList(EditorList::liStrecke);
    guard_->SelectQuietly(row);
    liStreckeClick(row);
}

std::optional<std::array<std::int16_t, 16>> TLinePage::ReadBlocks() const {
    std::array<std::int16_t, kBlockRows> blocks{};
    for (int r = 0; r < kBlockRows; ++r) {
        const QTableWidgetItem* item = eBlock->item(r, 0);
        try {
            // A missing item is read as empty text. Conversion and narrowing to 16 bits both stand
            // inside the try, so a VarexError from either is reported for this very cell.
            blocks[static_cast<std::size_t>(r)] =
                Narrow<std::int16_t>(StrToInt(item == nullptr ? std::string() : S(item->text())));
        } catch (const VarexError& e) {
            GetPrompter().ShowMessage(e.what());
            // Reading stops at the first bad cell and makes it current, so the user can correct it
            // at once.
            eBlock->setCurrentCell(r, 0);
            eBlock->setFocus(Qt::OtherFocusReason);
            return std::nullopt;
        }
    }
    return blocks;
}

bool TLinePage::btnStreckeEditClick() {
    editor_.SetStatusPanel(0, "");
    // Read before the store begins, so a bad block cell leaves the record and its symbols
    // untouched.
    const std::optional<std::array<std::int16_t, kBlockRows>> blocks = ReadBlocks();
    if (!blocks) {
        return false;
    }
    long long n = 0;
    const bool stored = StoreFlow(
        [&] {
            // Text that is no number gives 0. The variable lives outside the callbacks because the
            // storing step and the final ShowLine need the same number.
            n = StrToIntDef(eNum->Text(), 0);
            return SymbolsBuilt(TLayoutTable::Strecken, n);
        },
        [](TPageValues&) {},
        [&](const TPageValues& values) {
            TvarexStrecke& r = StreckenTab[n];
            const int slot = SymbolPlace(TLayoutTable::Strecken, n);
            // Compared while r still holds the old view, so this must precede fields_.Store, which
            // overwrites it. The symbol moves to another parent only when the view has changed;
            // the same holds for eBeru below.
            if (values.Number("eLupe") != r.Lupe) {
                SymStrecken.At(slot).SetParent(LupeView(values.Number("eLupe")));
            }
            if (values.Number("eBeru") != r.Beru) {
                SymStreckenB.At(slot).SetParent(BeruView(values.Number("eBeru")));
            }
            // fields_.Store covers the whole field table, including area and designation. Both are
            // saved here and put back afterwards, because only "Neu" may set them.
            const auto bereich = r.Bereich;
            const auto bez = r.Bez;
            fields_.Store(r, values);
            r.Bereich = bereich;
            r.Bez = bez;
            for (int b = 1; b <= kBlockRows; ++b) {
                r.Block[b] = (*blocks)[static_cast<std::size_t>(b - 1)];
            }
            // Called last, when fields, restored texts and blocks are all in the record.
            ArToStrecke(static_cast<int>(n));
        });
    if (stored) {
        // the page as stored, so that a later store compares the direction state with it
        ShowLine(static_cast<int>(n));
    }
    return stored;
}

} // namespace varex::vedit
