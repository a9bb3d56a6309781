// The train page: its field table (speeds shown divided by 10) and its own rules: the list of
// named trains kept by number, "Neu" choosing a number, the properties stored during operation,
// the renumbering, the operating-hours counter and the photograph.
#include "editor/page_train.h"

#include "controls/numedit.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/layoutdefaults.h"
#include "data/zug_tab.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "engine/cab_show.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace varex::vedit {

namespace {

using Z = TvarexZug;
using enum FieldRole;
using enum Hint;

// A speed member that the page shows divided by 10 and stores times 10.
template <auto M> constexpr FieldAccess Tenfold() {
    using T = typename detail::MemberOf<M>::Type;
    // Start from the plain accessor and replace the three functions that touch the number, so the
    // page works in tens while the record keeps units. A stored 850 shows as 85, and 85 typed is
    // stored as 850.
    FieldAccess a = Field<M>();
    a.scale = 10;
    // Integer division drops the last digit: a stored 855 shows as 85, like 850.
    a.number = [](const void* r) -> long long { return (static_cast<const Z*>(r)->*M) / 10; };
    // The range is tested on the value to be stored, not on the one typed. For an int16_t member
    // 3276 passes, because 32760 fits, and 3277 is refused, because 32770 does not.
    a.fits = [](long long v) { return std::in_range<T>(v * 10); };
    a.setNumber = [](void* r, long long v) { static_cast<Z*>(r)->*M = Narrow<T>(v * 10); };
    return a;
}

// D, R and P are positions in kGroups, and the captions and fields below name their box by them.
// Reordering kGroups without changing these three would move each field into another box.
constexpr int D = 0; // "Varex-Daten  (incl. Fahren)  "
constexpr int R = 1; // the run-time state
constexpr int P = 2; // "Vorzugsgleise"

constexpr GroupSpec kGroups[] = {
    {"gbZugVarex", "Varex-Daten  (incl. Fahren)  ", 126, 4, 222, 382, 8},
    {"gbZugLauf", "", 356, 4, 246, 382, 8},
    {"gbZugVorzug", "Vorzugsgleise", 126, 392, 222, 80, 8},
};

// The first value is the box the caption sits in, with coordinates inside that box; -1 puts it on
// the sheet itself, as for the captions above the list and the grids.
constexpr CaptionSpec kCaptions[] = {
    {-1, "Auswahl ( 1 .. 400)", 8, 6},
    {R, "Pos", 128, 179},
    {R, "Vs-Korr.", 128, 204},
    {R, "Vs-Ran.", 128, 229},
    {R, "Ri-Ist", 128, 254},
    {R, "Halt V", 128, 279},
    {R, "Halt R", 128, 304},
    {R, "Halt BR", 128, 329},
    {R, "TimerV", 128, 354},
    {-1, "Blöcke", 610, 6},
    {-1, "Korr", 676, 6},
    {-1, "Strassen", 610, 344},
};

// In the order "Übernehmen" stores them. The train's number (zNum) and its operating time
// (zBetr) are the page's own.
// Columns: widget, record member, role, pattern, hint; then the place (box, x, y, width,
// label).
// clang-format off
constexpr FieldSpec kFields[] = {
    {"zName",   Field<&Z::Name>(),     Input,   "",    Text0Enter,
        {D, 92, 47, 122, "Name"}},
    {"zNrFpl",  Field<&Z::NrFpl>(),    Input,   "",    Text0Enter,
        {D, 152, 72, 62, "Zug.-Nummer (Fahrpl.)"}},
    {"zA",      Field<&Z::A>(),        Input,   "#0",  SpezialEnter,
        {D, 152, 97, 62, "a"}},
    {"zB",      Field<&Z::B>(),        Input,   "#",   SpezialEnter,
        {D, 152, 122, 62, "b"}},
    {"zC",      Field<&Z::C>(),        Input,   "#0",  SpezialEnter,
        {D, 152, 147, 62, "c"}},
    {"zSch",    Field<&Z::Sch>(),      Input,   "#0",  SpezialEnter,
        {D, 152, 172, 62, "sch"}},
    {"zHp2",    Field<&Z::Hp2>(),      Input,   "#0",  SpezialEnter,
        {D, 152, 197, 62, "hp2"}},
    {"zHp3",    Field<&Z::Hp3>(),      Input,   "#0",  SpezialEnter,
        {D, 152, 222, 62, "hp3"}},
    {"zMin",    Tenfold<&Z::Min>(),    Input,   "#0",  SpezialEnter,
        {D, 152, 247, 62, "min"}},
    {"zMax",    Tenfold<&Z::Max>(),    Input,   "##0", SpezialEnter,
        {D, 152, 272, 62, "max"}},
    {"zInAkt",  Field<&Z::InAkt>(),    RunTime, "",    AnzeigeExith,
        {R, 8, 16, 110, "InAktiv"}},
    {"zbHalt",  Field<&Z::bHalt>(),    RunTime, "",    AnzeigeExith,
        {R, 8, 38, 110, "Halt"}},
    {"zbKU",    Field<&Z::bKU>(),      RunTime, "",    AnzeigeExith,
        {R, 8, 126, 110, "KU"}},
    {"zbRng",   Field<&Z::bRng>(),     RunTime, "",    AnzeigeExith,
        {R, 8, 104, 110, "R-Mo."}},
    {"zbHp2",   Field<&Z::bHp2>(),     RunTime, "",    AnzeigeExith,
        {R, 8, 148, 110, "Hp2"}},
    {"zbHp3",   Field<&Z::bHp3>(),     RunTime, "",    AnzeigeExith,
        {R, 128, 16, 110, "Hp3"}},
    {"zbBrems", Field<&Z::bBrems>(),   RunTime, "",    AnzeigeExith,
        {R, 8, 82, 110, "BP"}},
    {"zbStop",  Field<&Z::bStop>(),    RunTime, "",    AnzeigeExith,
        {R, 8, 60, 110, "HP"}},
    {"zbRiWe",  Field<&Z::bRiWe>(),    RunTime, "",    AnzeigeExith,
        {R, 128, 38, 110, "RiWe"}},
    {"zbNoth",  Field<&Z::bNoth>(),    RunTime, "",    AnzeigeExith,
        {R, 128, 60, 110, "Noth."}},
    {"zbFstH",  Field<&Z::bFstH>(),    RunTime, "",    AnzeigeExith,
        {R, 128, 126, 110, "Fst-h."}},
    {"zOrt",    Field<&Z::Ort>(),      RunTime, "#",   Basis0Enter,
        {R, 66, 176, 54, "Ort"}},
    {"zVsollR", Tenfold<&Z::VsollR>(), RunTime, "#",   Basis0Enter,
        {R, 186, 226, 54}},
    {"zVsoll",  Tenfold<&Z::Vsoll>(),  RunTime, "#",   Basis0Enter,
        {R, 66, 201, 54, "V-Soll"}},
    {"zVSollK", Tenfold<&Z::VSollK>(), RunTime, "#",   Basis0Enter,
        {R, 186, 201, 54}},
    {"zVist",   Tenfold<&Z::Vist>(),   RunTime, "#",   Basis0Enter,
        {R, 66, 226, 54, "V-Ist"}},
    {"zRiSoll", Field<&Z::RiSoll>(),   RunTime, "#",   Basis0Enter,
        {R, 66, 251, 54, "Ri-Soll"}},
    {"zRiIst",  Field<&Z::RiIst>(),    RunTime, "#",   Basis0Enter,
        {R, 186, 251, 54}},
    {"zBremsV", Field<&Z::BremsV>(),   RunTime, "#",   Basis0Enter,
        {R, 66, 276, 54, "BremsV"}},
    {"zHaltV",  Field<&Z::HaltV>(),    RunTime, "#",   Basis0Enter,
        {R, 186, 276, 54}},
    {"zBremsR", Field<&Z::BremsR>(),   RunTime, "#",   Basis0Enter,
        {R, 66, 301, 54, "BremsR"}},
    {"zHaltR",  Field<&Z::HaltR>(),    RunTime, "#",   Basis0Enter,
        {R, 186, 301, 54}},
    {"zHaltBV", Field<&Z::HaltBV>(),   RunTime, "#",   Basis0Enter,
        {R, 66, 326, 54, "Halt BV"}},
    {"zHaltBR", Field<&Z::HaltBR>(),   RunTime, "#",   Basis0Enter,
        {R, 186, 326, 54}},
    {"zTimerR", Field<&Z::TimerR>(),   RunTime, "#",   Basis0Enter,
        {R, 66, 351, 54, "TimerR"}},
    {"zTimerV", Field<&Z::TimerV>(),   RunTime, "#",   Basis0Enter,
        {R, 186, 351, 54}},
    {"zLen",    Field<&Z::Len>(),      Input,   "#0",  SpezialEnter,
        {D, 152, 297, 62, "len"}},
    {"zVRk",    Field<&Z::VRk>(),      Input,   "##0", SpezialEnter,
        {D, 152, 322, 62, "vrKorr."}},
    {"zbFpl",   Field<&Z::bFpl>(),     RunTime, "",    AnzeigeExith,
        {R, 128, 82, 110, "Fpl."}},
    {"zbRoute", Field<&Z::bRoute>(),   RunTime, "",    AnzeigeExith,
        {R, 128, 104, 110, "Route"}},
    {"zPos",    Field<&Z::Pos>(),      RunTime, "#",   Basis0Enter,
        {R, 186, 176, 54}},
    {"zSB1sig", Field<&Z::SB1sig>(),   Input,   "##0", SignalEnter,
        {P, 92, 22, 58, "Sig1 / Fst1"}},
    {"zSB1str", Field<&Z::SB1str>(),   Input,   "##0", FstEnter,
        {P, 156, 22, 58}},
    {"zSB2sig", Field<&Z::SB2sig>(),   Input,   "##0", SignalEnter,
        {P, 92, 47, 58, "Sig2 / Fst2"}},
    {"zSB2str", Field<&Z::SB2str>(),   Input,   "##0", FstEnter,
        {P, 156, 47, 58}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

// The grids' row counts: the route queue, the blocks and their corrections.
constexpr std::array<int, 3> kGridRows{5, 20, 20};

// The first three characters of a list entry: the train's number with three digits.
std::string Key(int n) {
    // The fixed width makes text order equal to number order: "009" sorts before "012", whereas
    // "9" would sort after "12". UpdateEntry relies on this when it looks for the place of a new
    // entry.
    return IntToStrZero(n, 3);
}

// The list entry of train n with a name (UTF-8).
std::string EntryText(int n, std::string_view name) {
    // The record holds the name in Windows-1252 and the list holds UTF-8, so the name is converted
    // here. The three digits of the key come first, where EntryOf and liZugClick cut them off
    // again.
    return Key(n) + "  " + Win1252ToUtf8(name);
}

// The position of the first entry of train n, or -1.
int EntryOf(int n) {
    // The name list is shared, so the caller must hold the layout lock during the search and for
    // as long as it uses the position, which any insertion or removal can make stale.
    const TNameList& list = NameList(EditorList::liZug);
    const std::string key = Key(n);
    for (int i = 0; i < list.Count(); ++i) {
        // Copy counts characters from 1, so this takes the three digits at the front of the entry
        // and leaves out the name.
        if (Copy(list.Item(i), 1, 3) == key) {
            return i;
        }
    }
    return -1;
}

// The grid is a child of the given parent, which deletes it. It is a bare column of cells without
// headers or scroll bars, so its geometry alone decides how many rows can be seen.
QTableWidget* MakeGrid(QWidget* parent, const char* name, int rows, int x, int y, int w) {
    auto* grid = new QTableWidget(rows, 1, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(19);
    // Four pixels less than the widget leave room for the frame, as the extra 4 in the height
    // below does: 5 rows give 5 * 19 + 4 = 99 pixels, and 20 rows are cut to 16 and give 308.
    grid->setColumnWidth(0, w - 4);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 16 rows visible at most; the others are reached with the keys.
    grid->setGeometry(x, y, w, std::min(rows, 16) * 19 + 4);
    return grid;
}

} // namespace

// Builds the widgets that the field table cannot describe: the number, the operating time, the
// three grids and the buttons. The list itself belongs to the editor and is only placed here. The
// page is emptied at the very end, because zLeerSet writes to zNum, zBetr and all three grids,
// which must exist by then.
TTrainPage::TTrainPage(TfVedit& editor, QWidget* sheet) : TElementPage(editor, sheet, kPage) {
    QListWidget* list = editor_.liZug;
    list->setGeometry(8, 24, 110, 448);
    guard_ = new TListGuard(list, [this](int row) { liZugClick(row); });

    QWidget* data = fields_.Group("gbZugVarex");
    zNum = new TNumEdit(data);
    zNum->setObjectName("zNum");
    zNum->setGeometry(152, 22, 62, 22);
    zNum->SetMaskEdit("##0");
    // The limits match the train table. The handlers still test TZugTab::InRange themselves, since
    // they read the field's text and turn anything that is no number into 0.
    zNum->SetMin(1);
    zNum->SetMax(400);
    zNum->OnExit = [this](QObject*) { zNumExit(); };
    fields_.AddHint(zNum, zNumEnter);
    AddLabel(data, "Lok-Nr. (Varex)", 8, 25);

    zBetr = AddDisplayNumber(data, "zBetr", 8, {D, 152, 350, 62, ""});
    lBetrStd = AddLabel(data, "B-Std", 8, 353);
    lBetrStd->setObjectName("lBetrStd");
    // With this policy Qt sends customContextMenuRequested instead of opening a menu itself. The
    // signal gives the position within the label, so it has to be mapped to the screen before the
    // menu can pop up there.
    lBetrStd->setContextMenuPolicy(Qt::CustomContextMenu);
    pmBetrStd = new QMenu(lBetrStd);
    pmBetrStd->setObjectName("pmBetrStd");
    mnuZbReset = pmBetrStd->addAction(QString::fromUtf8("Zähler zurücksetzen"));
    mnuZbReset->setObjectName("mnuZbReset");
    mnuZbSet = pmBetrStd->addAction(QString::fromUtf8("Zähler einstellen"));
    mnuZbSet->setObjectName("mnuZbSet");
    QObject::connect(lBetrStd, &QLabel::customContextMenuRequested, pmBetrStd,
                     [this](const QPoint& at) { pmBetrStd->popup(lBetrStd->mapToGlobal(at)); });
    // fields_ is the context object of these connections: Qt drops them when it is destroyed, so
    // the lambdas with their captured this are not called after that.
    QObject::connect(mnuZbReset, &QAction::triggered, &fields_, [this] { mnuZbResetClick(); });
    QObject::connect(mnuZbSet, &QAction::triggered, &fields_, [this] { mnuZbSetClick(); });

    // The index into kGridRows is the grid number used throughout the page: 0 zStr, 1 zBlock, 2
    // zKorr. The grids are created in another order, so the index has to be given with care.
    zBlock = MakeGrid(sheet, "zBlock", kGridRows[1], 610, 24, 60);
    zKorr = MakeGrid(sheet, "zKorr", kGridRows[2], 676, 24, 60);
    zStr = MakeGrid(sheet, "zStr", kGridRows[0], 610, 362, 60);

    btnZugCreate =
        AddButton("Neu", "btnZugCreate", {356, 400, 110, 26}, [this] { btnZugCreateClick(); });
    btnZugEdit = AddButton(QString::fromUtf8("Übernehmen"), "btnZugEdit", {474, 400, 110, 26},
                           [this] { btnZugEditClick(); });
    btnZugEig = new QToolButton(sheet);
    btnZugEig->setObjectName("btnZugEig");
    btnZugEig->setIcon(sheet->style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnZugEig->setGeometry(356, 436, 36, 30);
    QObject::connect(btnZugEig, &QToolButton::clicked, &fields_, [this] { btnZugEigClick(); });

    nmuZNr = new QAction(QString::fromUtf8("&Zugnummer wechseln"), &editor_);
    nmuZNr->setObjectName("nmuZNr");
    QObject::connect(nmuZNr, &QAction::triggered, &fields_, [this] { nmuZNrClick(); });

    // Besides emptying the page this fills shownCells_ for the first time; ReadGrids indexes into
    // it and needs it at full size.
    zLeerSet();
    EditGeaendert = 0;
}

// The one place that ties a grid number to its widget. kGridRows, shownCells_ and GridCell::grid
// use the same numbers, so a new grid needs an entry in each of them.
QTableWidget* TTrainPage::GridAt(int grid) const {
    switch (grid) {
    case 0:
        return zStr;
    case 1:
        return zBlock;
    case 2:
        return zKorr;
    default:
        throw RangeError();
    }
}

// Fills the three grids from the record, or with empty cells when record is null, and keeps each
// text in shownCells_. ReadGrids later compares against these texts to find the typed cells, so
// every fill of the grids has to go through here.
void TTrainPage::ShowGrids(const TvarexZug* record) {
    for (int g = 0; g < 3; ++g) {
        QTableWidget* grid = GridAt(g);
        std::vector<std::string>& shown = shownCells_[static_cast<std::size_t>(g)];
        // Sized afresh for each grid, so that the assignments by row below stay within the vector.
        shown.assign(static_cast<std::size_t>(kGridRows[static_cast<std::size_t>(g)]), {});
        for (int r = 0; r < kGridRows[static_cast<std::size_t>(g)]; ++r) {
            std::string text;
            if (record != nullptr) {
                // Grid rows count from 0 and the record's entries from 1: row 0 of zBlock shows
                // Block[1], row 19 shows Block[20]. The two store paths back into the record add
                // the same 1.
                const int i = r + 1;
                text = IntToStr(g == 0   ? record->Str[i]
                                : g == 1 ? record->Block[i]
                                         : record->Korr[i]);
            }
            // The table takes ownership of the new item and deletes the one that was in the cell,
            // so repeated fills leave nothing behind.
            grid->setItem(r, 0, new QTableWidgetItem(Q(text)));
            shown[static_cast<std::size_t>(r)] = text;
        }
    }
}

// zNum, zBetr and the grids are not in kFields, so Reset does not reach them and they are set one
// by one. The number becomes 1 rather than empty, which keeps it a valid train for zNumExit when
// the tab is shown.
void TTrainPage::zLeerSet() {
    fields_.Reset();
    zNum->SetText("1");
    zBetr->SetText("0");
    ShowGrids(nullptr);
}

// The position in the name list is used as the row of the widget. This holds only while both have
// the same entries, so after a change to the list call ShowNameList first, as the callers here do.
void TTrainPage::SelectEntry(int n) {
    int row = -1;
    {
        // The lock covers the search alone and is released before the widget is touched. Without
        // an entry the row stays -1, which selects nothing.
        LayoutGuard guard(LayoutLock());
        row = EntryOf(n);
    }
    guard_->SelectQuietly(row);
}

// Loads the number, the fields, the operating time and the grids from one copy of the record. It
// changes neither the list selection nor the photograph; callers that want those do it themselves.
void TTrainPage::ZugDatShow(int n) {
    if (!TZugTab::InRange(n)) {
        return;
    }
    // A copy taken under the lock gives one consistent state of a record that the control thread
    // also writes, and lets the slow filling of widgets run without holding that thread up.
    TvarexZug shown;
    {
        LayoutGuard guard(LayoutLock());
        shown = std::as_const(ZugTab)[n];
    }
    zNum->SetText(IntToStr(n));
    fields_.Fill(shown);
    zBetr->SetText(HoursMinutesSeconds(shown.Betr));
    ShowGrids(&shown);
    // Cleared after the last widget is filled, so that the page counts as unmodified once it shows
    // the stored record.
    EditGeaendert = 0;
}

// Runs both on leaving the field and, through SheetShown, whenever the tab appears. Text that is
// no number becomes 0, which is out of range, so the page then stays as it is.
void TTrainPage::zNumExit() {
    const int n = StrToIntDef(zNum->Text(), 0);
    if (!TZugTab::InRange(n)) {
        return;
    }
    SelectEntry(n);
    ZugDatShow(n);
}

// Sends a path to the main window, or an empty one to clear its photo box. With photographs
// switched off nothing is sent at all, not even the empty path.
void TTrainPage::ShowPhoto(int n) {
    if (FotosEin.load() == 0) {
        return;
    }
    std::string path;
    if (n > 0) {
        path = TrainPhotoPath(n);
        // This overload reports a failure through the error code instead of throwing, so an
        // unreadable folder is treated like a photograph that does not exist.
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            path.clear();
        }
    }
    GetPanelSink().ShowPhoto(path);
}

// The number is taken from the entry's text, not from the row: "007  BR 218" gives 7. The rows
// hold only the trains in the list, so row and number generally differ.
void TTrainPage::liZugClick(int row) {
    const QListWidgetItem* item = editor_.liZug->item(row);
    // QListWidget returns null for a row outside the list, such as -1 when nothing is selected.
    if (item == nullptr) {
        return;
    }
    EditGeaendert = 0;
    const int n = StrToIntDef(Copy(S(item->text()), 1, 3), 0);
    if (!TZugTab::InRange(n)) {
        return;
    }
    ZugDatShow(n);
    ShowPhoto(n);
}

void TTrainPage::shZugHide() {
    // The main window shows the photograph of its own train again (none without one).
    ShowPhoto(CabTrain.load());
}

void TTrainPage::NameTablesShown() {
    // The first callback reads row 0 and so is meant for a list with entries; the second leaves
    // the empty page. It calls ZugDatShow and not liZugClick, so opening the tables does not
    // change the photograph in the main window.
    ShowFirstRow(
        editor_.liZug, *guard_,
        [this] { ZugDatShow(StrToIntDef(Copy(S(editor_.liZug->item(0)->text()), 1, 3), 0)); },
        [this] { zLeerSet(); });
}

// Brings the list in line with the name now in the record, so the record has to be written first.
// There are three outcomes: no name removes the entry, an existing entry is replaced in place, and
// a missing one is inserted by number.
void TTrainPage::UpdateEntry(int n) {
    TNameList& list = NameList(EditorList::liZug);
    const TvarexZug& z = std::as_const(ZugTab)[n];
    const int at = EntryOf(n);
    if (z.Name.empty()) {
        // a train without a name is not listed, as a load shows it
        if (at >= 0) {
            list.Remove(at);
        }
        return;
    }
    const std::string entry = EntryText(n, z.Name.view());
    if (at >= 0) {
        list.Set(at, entry);
        return;
    }
    const std::string key = Key(n);
    // Starts at the end and moves to the first entry with a greater key. For train 9 in a list of
    // 003, 007 and 012 the loop stops at 012 and inserts at position 2; for train 20 it finds none
    // and appends.
    int before = list.Count();
    for (int i = 0; i < list.Count(); ++i) {
        if (Copy(list.Item(i), 1, 3) > key) {
            before = i;
            break;
        }
    }
    list.Insert(before, entry);
}

// Writes nothing into ZugTab. It loads the record of the chosen number, proposes a name and gives
// the list an entry; the train itself is stored only by one of the two store buttons.
void TTrainPage::btnZugCreateClick() {
    const std::optional<int> asked =
        AskNumber("Neue Zugnummer anlegen", "Welche Zug-Nummer soll zugeordnet werden?",
                  TZugTab::low, TZugTab::high, "Falsche oder unzulässige Zugnummer");
    if (!asked) {
        return;
    }
    const int n = *asked;
    ZugDatShow(n);
    QLineEdit* name = fields_.TextField("zName");
    name->setFocus(Qt::OtherFocusReason);
    // Counted in Windows-1252, where one character is one byte. In UTF-8 a single umlaut would
    // already count as 2 and pass as a name.
    if (Utf8ToWin1252(fields_.Text("zName")).size() < 2) {
        fields_.SetText("zName", "Name");
    }
    // A number already listed keeps its one entry.
    {
        LayoutGuard guard(LayoutLock());
        TNameList& list = NameList(EditorList::liZug);
        // The entry is made from the stored name, not from the proposed one. A train without a
        // name is therefore listed by its number alone until a store lets UpdateEntry rewrite the
        // entry.
        const std::string entry = EntryText(n, std::as_const(ZugTab)[n].Name.view());
        if (const int at = EntryOf(n); at >= 0) {
            list.Set(at, entry);
        } else {
            list.AddSorted(entry);
        }
    }
    // The widget is rebuilt before the selection, because SelectEntry takes the position in the
    // name list as the widget's row.
    editor_.ShowNameList(EditorList::liZug);
    SelectEntry(n);
}

// Collects only the cells that differ from the last fill. An empty vector means that nothing was
// typed and the store may go on; nullopt means that a cell was refused and the store must stop.
std::optional<std::vector<TTrainPage::GridCell>> TTrainPage::ReadGrids() const {
    std::vector<GridCell> cells;
    for (int g = 0; g < 3; ++g) {
        QTableWidget* grid = GridAt(g);
        for (int r = 0; r < kGridRows[static_cast<std::size_t>(g)]; ++r) {
            const QTableWidgetItem* item = grid->item(r, 0);
            const std::string text = item == nullptr ? std::string() : S(item->text());
            // run-time state: left as the control thread keeps it unless typed
            if (text == shownCells_[static_cast<std::size_t>(g)][static_cast<std::size_t>(r)]) {
                continue;
            }
            try {
                cells.push_back({g, r, Narrow<std::int16_t>(StrToInt(text))});
            } catch (const VarexError& e) {
                GetPrompter().ShowMessage(e.what());
                // Puts the cursor on the refused cell. The cells read before it are dropped with
                // the vector, so nothing of the grids has reached the record.
                grid->setCurrentCell(r, 0);
                grid->setFocus(Qt::OtherFocusReason);
                return std::nullopt;
            }
        }
    }
    return cells;
}

bool TTrainPage::btnZugEditClick() {
    editor_.SetStatusPanel(0, "");
    // While operation runs only the properties may be stored (btnZugEig).
    if (RunCount.load() > 0) {
        return false;
    }
    // The grids are read before StoreFlow begins, so a bad cell stops the store while the record
    // is still unchanged.
    const std::optional<std::vector<GridCell>> cells = ReadGrids();
    if (!cells) {
        return false;
    }
    return StoreShownTrain(
        [&](TvarexZug& r, const TPageValues& values) {
            fields_.Store(r, values);
            // Both store buttons set NrFplAlt to the number just stored, so the two members agree
            // after every store from this page.
            r.NrFplAlt.assign(r.NrFpl.view());
            for (const GridCell& c : *cells) {
                // Back from the grid row to the record's entry, the reverse of ShowGrids: row 4 of
                // zStr goes to Str[5].
                const int i = c.row + 1;
                (c.grid == 0 ? r.Str[i] : c.grid == 1 ? r.Block[i] : r.Korr[i]) = c.value;
            }
        },
        true);
}

// The shared frame of both store buttons; they differ in what write puts into the record and in
// whether the page is filled again. StoreFlow gets the test of the target, an empty middle step
// and the actual write.
bool TTrainPage::StoreShownTrain(const std::function<void(TvarexZug&, const TPageValues&)>& write,
                                 bool reshow) {
    int n = 0;
    const bool stored = StoreFlow(
        [&] {
            // The number is kept in the outer n, because the write step and the follow-up after
            // StoreFlow need the same train that was tested here.
            n = StrToIntDef(zNum->Text(), 0);
            return TZugTab::InRange(n);
        },
        [](TPageValues&) {},
        [&](const TPageValues& values) {
            // The record comes first and the entry second, since UpdateEntry reads the name back
            // from the record.
            write(ZugTab[n], values);
            UpdateEntry(n);
        });
    // Runs after StoreFlow has returned, because ZugDatShow and SelectEntry each take the layout
    // lock for themselves.
    if (stored) {
        if (reshow) {
            ZugDatShow(n);
        }
        editor_.ShowNameList(EditorList::liZug);
        SelectEntry(n);
    }
    return stored;
}

// Has no test of RunCount, so it also works during operation. The grids are not read, and the page
// is not filled again afterwards: a reshow would replace texts typed into the grids that this
// button does not store.
bool TTrainPage::btnZugEigClick() {
    return StoreShownTrain(
        [&](TvarexZug& r, const TPageValues& values) {
            // The page stored into a copy; the properties alone go into the record, so that
            // the control thread's run-time state stays as it keeps it.
            TvarexZug page = r;
            // The shared field store writes every field it handles into the copy. A field added to
            // kFields is therefore not stored by this button until it also gets a line in the list
            // below.
            fields_.Store(page, values);
            r.Name = page.Name;
            r.NrFpl = page.NrFpl;
            r.NrFplAlt.assign(r.NrFpl.view());
            r.A = page.A;
            r.B = page.B;
            r.C = page.C;
            r.Sch = page.Sch;
            r.Hp2 = page.Hp2;
            r.Hp3 = page.Hp3;
            r.Min = page.Min;
            r.Max = page.Max;
            r.Len = page.Len;
            r.VRk = page.VRk;
            r.SB1sig = page.SB1sig;
            r.SB1str = page.SB1str;
            r.SB2sig = page.SB2sig;
            r.SB2str = page.SB2str;
            // The one member copied here that the field table marks as run-time state; it belongs
            // to the properties that may be set while trains run.
            r.bKU = page.bKU;
        },
        false);
}

void TTrainPage::nmuZNrClick() {
    // Nothing is renumbered during operation or from another page; the operator is told why
    // the item did nothing.
    if (RunCount.load() > 0) {
        GetPrompter().ShowMessage("Nicht möglich, solange der Zugbetrieb aktiv ist!");
        return;
    }
    // The old number is read from this page's zNum, so the page must be the one in view for the
    // operator to see which train is moved.
    if (editor_.cPage->currentWidget() != Sheet()) {
        GetPrompter().ShowMessage(
            "Zugnummer wechseln: zuerst die Seite \"Zug\" mit dem Zug öffnen.");
        return;
    }
    const std::optional<int> asked =
        AskNumber("Neue Zugnummer zuordnen",
                  "ACTUNG! Alle Züge müssen in einem Block stehen!!! "
                  "Neue Zug-Nummer für aktuellen Datensatz?",
                  TZugTab::low, TZugTab::high, "Falsche oder unzulässige Zugnummer");
    if (!asked) {
        return;
    }
    // t is the new number and o the old one. They are tested in a lock block of their own, which
    // ends before the message is shown, so no dialog is open while the lock is held.
    const int t = *asked;
    const int o = StrToIntDef(zNum->Text(), 0);
    if (!TZugTab::InRange(o)) {
        return;
    }
    bool taken = false;
    {
        LayoutGuard guard(LayoutLock());
        taken = t == o || ZugDefined(t);
    }
    if (taken) {
        GetPrompter().ShowMessage("Zugnummer ist bereits belegt, Übertragung nicht möglich");
        return;
    }

    {
        LayoutGuard guard(LayoutLock());
        TvarexZug& from = ZugTab[o];
        TvarexZug& to = ZugTab[t];
        // The copy brings along the old number, so Num has to be corrected right after it.
        // Operating time and run-time state move with the train.
        to = from;
        to.Num = static_cast<std::int16_t>(t);
        // The list: train o's entry goes, train t's comes.
        if (const int at = EntryOf(o); at >= 0) {
            NameList(EditorList::liZug).Remove(at);
        }
        UpdateEntry(t);
        // The block the train stands in follows the number.
        if (TBlockTab::InRange(to.Ort)) {
            // Zug and ZugVor are tested separately, since either may name another train. Moving
            // train 7 to 12 turns a 7 into 12 in each of them and leaves a 9 alone.
            TvarexBlock& b = BlockTab[to.Ort];
            if (b.Zug == o) {
                b.Zug = static_cast<std::int16_t>(t);
            }
            if (b.ZugVor == o) {
                b.ZugVor = static_cast<std::int16_t>(t);
            }
        }
        // An empty name keeps the old number out of the list. This has to come after the copy, or
        // the moved train would lose its name too.
        from.Name.assign("");
        from.NrFpl.assign("");
    }

    // Asked between two lock blocks, because the answer may take any length of time and the
    // control thread needs the lock meanwhile. Either answer leads on to the reset of the run-time
    // state; only the properties depend on it.
    const bool resetProperties =
        GetPrompter().MessageDlg("Sollen die Zugeigenschaften zurückgesetzt werden ... ?",
                                 MsgKind::Warning, MsgButtons::YesNo) == MsgResult::Yes;
    {
        LayoutGuard guard(LayoutLock());
        TvarexZug& z = ZugTab[o];
        if (resetProperties) {
            z.A = 10;
            z.B = 10;
            z.C = 5;
            z.Sch = 30;
            z.Hp2 = 50;
            z.Hp3 = 60;
            // Set in the record directly, so in stored units: the page shows these two as 20 and
            // 80.
            z.Min = 200;
            z.Max = 800;
            z.Len = 0;
            z.VRk = 0;
            z.Betr = 0;
        }
        z.InAkt = 0;
        // The vacated number is left halted, with its three stopping flags set and the remaining
        // flags, speeds and positions cleared, whatever was answered above.
        z.bHalt = 1;
        z.bStop = 1;
        z.bBrems = 1;
        for (std::uint8_t* flag :
             {&z.bRng, &z.bKU, &z.bHp2, &z.bHp3, &z.bRiWe, &z.bNoth, &z.bFpl, &z.bRoute}) {
            *flag = 0;
        }
        for (std::int16_t* field : {&z.Ort, &z.Vsoll, &z.VSollK, &z.Vist, &z.VsollR, &z.RiSoll,
                                    &z.RiIst, &z.BremsV, &z.HaltV, &z.BremsR, &z.HaltR, &z.HaltBV,
                                    &z.HaltBR, &z.TimerR, &z.TimerV, &z.Pos, &z.LaufFst}) {
            *field = 0;
        }
        // These four and the route queue are reset to -1, while the blocks and their corrections
        // are reset to 0.
        for (std::int16_t* field : {&z.SB1sig, &z.SB1str, &z.SB2sig, &z.SB2str}) {
            *field = -1;
        }
        for (auto& s : z.Str) {
            s = -1;
        }
        for (auto& b : z.Block) {
            b = 0;
        }
        for (auto& k : z.Korr) {
            k = 0;
        }
    }
    editor_.ShowNameList(EditorList::liZug);
    SelectEntry(t);
    ZugDatShow(t);
}

void TTrainPage::mnuZbResetClick() {
    const int n = StrToIntDef(zNum->Text(), 0);
    if (!TZugTab::InRange(n)) {
        return;
    }
    if (GetPrompter().MessageDlg("Soll der Betriebsstundenzähler auf Null setzt werden?",
                                 MsgKind::Warning, MsgButtons::YesNo) == MsgResult::Yes) {
        LayoutGuard guard(LayoutLock());
        // The guard lives only inside this branch, so the lock is free again when ZugDatShow takes
        // it below. The page is reloaded after either answer.
        ZugTab[n].Betr = 0;
    }
    ZugDatShow(n);
}

void TTrainPage::mnuZbSetClick() {
    const int n = StrToIntDef(zNum->Text(), 0);
    if (!TZugTab::InRange(n)) {
        return;
    }
    // The dialog starts with 0 and not with the present counter, so confirming it unchanged sets
    // the counter to zero.
    std::string answer = "0";
    // Cancel leaves the counter as it is.
    if (!GetPrompter().InputQuery("Betriebsstunden setzten", "Eingabe in Minuten", answer)) {
        return;
    }
    long long minutes = 0;
    try {
        minutes = StrToInt(answer);
    } catch (const EConvertError& e) {
        ShowFailure(e);
        return;
    }
    // Multiplied as long long, so the product cannot overflow before the test. 90 minutes become
    // 5400 seconds; the largest accepted entry is 35791394 minutes, or 2147483640 seconds, and one
    // minute more is refused.
    const long long seconds = minutes * 60;
    if (seconds < 0 || seconds > std::numeric_limits<std::int32_t>::max()) {
        ShowFailure(RangeError());
        return;
    }
    {
        LayoutGuard guard(LayoutLock());
        ZugTab[n].Betr = static_cast<std::int32_t>(seconds);
    }
    ZugDatShow(n);
}

} // namespace varex::vedit
