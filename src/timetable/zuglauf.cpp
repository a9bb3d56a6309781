#include "timetable/zuglauf.h"

#include "controls/finalgrid.h"
#include "data/bildfpl_tab.h"
#include "data/block_tab.h"
#include "data/program_events.h"
#include "data/zuglaeufe_tab.h"
#include "data/zuglauf_datei.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "gui/companion_loaders.h"
#include "gui/first_use.h"
#include "gui/window_fonts.h"
#include "gui/window_links.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"
#include "timetable/fplzuege.h"
#include "timetable/window_flags.h"
#include "timetable/zuglauf_fahrplan.h"
#include "timetable/zuglauf_plan.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace varex {

namespace {

constexpr int kBreite = 584;
constexpr int kBreiteMitFahrplan = 972;
constexpr int kMindestHoehe = 404;
constexpr int kHoehe = 460;
constexpr int kButtonBreite = 100;

// Every sort of the window: automatic style, ascending, case-sensitive.
TSortOptions ZugLaufSortierung{0, 0, true};

const char* const kZlfDateien = "Varex-ESTW-ZugLauf (*.zlf)|*.zlf";

FileDialogOptions ZlfDialog() {
    return {"Zuglauf-Daten", kZlfDateien, "zlf", "", ""};
}

// Operation runs: the control thread runs or is about to.
bool BetriebLaeuft() {
    return OperationSwitch.load() || RunCount.load() > 0;
}

struct Spalte {
    const char* titel;
    int breite;
};

TFinalGrid* NeuesGrid(QWidget* parent, const char* name, const Spalte* spalten, int n) {
    auto* g = new TFinalGrid(parent);
    g->setObjectName(name);
    g->SetFixedCols(0);
    g->SetColCount(n);
    g->SetRowCount(2);
    g->SetMousewheel(false);
    g->verticalHeader()->setDefaultSectionSize(16);
    g->horizontalHeader()->setFixedHeight(18);
    for (int c = 0; c < n; ++c) {
        g->Columns()[c].Title().SetCaption(spalten[c].titel);
        g->setColumnWidth(c, spalten[c].breite);
    }
    return g;
}

void Zentriert(TFinalGrid* g, std::initializer_list<int> spalten, bool zahl) {
    for (int c : spalten) {
        g->Columns()[c].SetAlignment(TAlignment::taCenter);
        if (zahl) {
            g->Columns()[c].SetFormat(TColumnFormat::cfNumber);
        }
    }
}

template <std::size_t N>
void SetzeZeile(TFinalGrid& g, int row, const std::array<std::string, N>& z) {
    for (std::size_t c = 0; c < N && static_cast<int>(c) < g.ColCount(); ++c) {
        g.SetCell(static_cast<int>(c), row, z[c]);
    }
}

template <std::size_t N> std::array<std::string, N> Zeile(const TFinalGrid& g, int row) {
    std::array<std::string, N> z;
    for (std::size_t c = 0; c < N && static_cast<int>(c) < g.ColCount(); ++c) {
        z[c] = g.Cell(static_cast<int>(c), row);
    }
    return z;
}

// The rows of a grid from its rows (at least one row stays, empty when there are none).
void SetzeZeilen(TFinalGrid& g, const std::vector<TBhfZeile>& zeilen) {
    g.ClearRows();
    g.SetRowCount(g.FixedRows() + std::max<int>(1, static_cast<int>(zeilen.size())));
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        SetzeZeile(g, g.FixedRows() + static_cast<int>(i), zeilen[i]);
    }
}

std::vector<TBhfZeile> Zeilen(const TFinalGrid& g) {
    std::vector<TBhfZeile> out;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        out.push_back(Zeile<kBhfSpalten>(g, r));
    }
    return out;
}

// Redraws a block's symbols after its train-number text changed; a block without symbols
// (none placed, or no layout shown) has nothing to redraw.
void BlockNeuZeichnen(int b) {
    LayoutGuard guard(LayoutLock());
    const int slot = std::as_const(BlockTab)[b].Index - 1;
    if (slot >= 0 && SymHGleise.InRange(slot) && SymHGleise[slot] != nullptr &&
        SymHGleiseB.InRange(slot) && SymHGleiseB[slot] != nullptr) {
        ArToBlock(b);
    }
}

} // namespace

TfZugLauf::TfZugLauf(QWidget* parent) : QWidget(parent, Qt::Window | kOnTopCloseOnly) {
    setObjectName("fZugLauf");
    setWindowTitle("Zuglauf");
    setFont(TahomaFont(11));
    fZugLauf = this;

    const Spalte laufSpalten[kLaufSpalten] = {{"Num", 65},   {"Kz", 46},    {"von", 138},
                                              {"nach", 137}, {"Name", 135}, {"St", 17}};
    NgrdZNum = NeuesGrid(this, "NgrdZNum", laufSpalten, kLaufSpalten);
    NgrdZNum->SetClickSorting(false);
    Zentriert(NgrdZNum, {lsNum}, true);
    NgrdZNum->Columns()[lsKz].SetPickList({"ICE", "EC", "D",   "IC", "E",  "IRE", "IR",  "R",
                                           "RE",  "RB", "S",   "CB", "KC", "Lr",  "Tfz", "THA",
                                           "AZ",  "EN", "CNL", "NZ", "CS", "TEE", "TGV", "Fbz"});

    const Spalte schrittSpalten[kSchrittSpalten] = {
        {"Typ", 40}, {"Bezeichnung", 74}, {"Code", 42}, {"Gleis", 40}, {"Block", 43},
        {"Ri", 33},  {"Tempo", 39},       {"Zeit", 45}, {"Halt", 44},  {"Fpl", 31}};
    NgrdZLauf = NeuesGrid(this, "NgrdZLauf", schrittSpalten, kSchrittSpalten);
    NgrdZLauf->SetClickSorting(false);
    Zentriert(NgrdZLauf, {ssCode, ssBlock, ssTempo, ssHalt}, true);
    Zentriert(NgrdZLauf, {ssGleis, ssRi, ssZeit, ssFpl}, false);
    NgrdZLauf->Columns()[ssTyp].SetPickList(
        {"Bhf", "Bh2", "Fst", "FsU", "Fs2", "FsA", "ZN", "ZB", "RfA", "RfE", "EK", "End"});
    NgrdZLauf->Columns()[ssTyp].DropDownRows = 6;
    NgrdZLauf->Columns()[ssRi].SetPickList({" ", "V", "R"});

    NgrdZNum->OnSelectCell = [this](QObject*, int col, int row, bool& can) {
        NgrdZNumSelectCell(col, row, can);
    };
    NgrdZNum->OnUserChanged = [this](QObject*) { NgrdZNumUserChanged(); };
    connect(NgrdZNum, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        NgrdZNumDblClick(i.column(), i.row() + NgrdZNum->FixedRows());
    });
    NgrdZLauf->OnSelectCell = [this](QObject*, int col, int row, bool& can) {
        NgrdZLaufSelectCell(col, row, can);
    };
    NgrdZLauf->OnChange = [this](QObject*) { NgrdZLaufChange(); };

    // Popup menus, shown while the grid has them.
    mnuZNum = new QMenu(this);
    mnuZNum->setObjectName("mnuZNum");
    mZAdd = mnuZNum->addAction("Zug anhängen");
    mZIns = mnuZNum->addAction("Zug einfügen");
    mnuZNum->addSeparator();
    mZDel = mnuZNum->addAction("Zug löschen");
    mnuZLauf = new QMenu(this);
    mnuZLauf->setObjectName("mnuZLauf");
    mAdd = mnuZLauf->addAction("Zeile hinzufügen");
    mIns = mnuZLauf->addAction("Zeile einfügen");
    mnuZLauf->addSeparator();
    mDel = mnuZLauf->addAction("Zeile löschen");
    connect(mZAdd, &QAction::triggered, this, [this] { mZAddClick(); });
    connect(mZIns, &QAction::triggered, this, [this] { mZInsClick(); });
    connect(mZDel, &QAction::triggered, this, [this] { mZDelClick(); });
    connect(mAdd, &QAction::triggered, this, [this] { mAddClick(); });
    connect(mIns, &QAction::triggered, this, [this] { mInsClick(); });
    connect(mDel, &QAction::triggered, this, [this] { mDelClick(); });
    for (TFinalGrid* g : {NgrdZNum, NgrdZLauf}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& pos) {
            QMenu* menu = g == NgrdZNum ? NgrdZNumPopup : NgrdZLaufPopup;
            if (menu != nullptr) {
                menu->popup(g->viewport()->mapToGlobal(pos));
            }
        });
    }

    auto button = [this](const char* name, const char* caption, bool enabled) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setEnabled(enabled);
        return b;
    };
    btnSort = button("btnSort", "Sortieren", true);
    btnOk = button("btnOk", "Übernehmen", false);
    btnEsc = button("btnEsc", "Verwerfen", false);
    btnLoad = button("btnLoad", "Laden", true);
    btnSave = button("btnSave", "Speichern", false);
    btnNeuK = button("btnNeuK", "Kopieren/Neu", false);
    btnFpl = button("btnFpl", "Fahrplan", false);
    btnFpl->setCheckable(true);
    btnStartInit = button("btnStartInit", "Init Start Fpl", false);
    connect(btnSort, &QPushButton::clicked, this, [this] { btnSortClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnEsc, &QPushButton::clicked, this, [this] { btnEscClick(); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { btnLoadClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnNeuK, &QPushButton::clicked, this, [this] { btnNeuKClick(); });
    connect(btnFpl, &QPushButton::clicked, this, [this] { btnFplClick(); });
    connect(btnStartInit, &QPushButton::clicked, this, [this] { btnStartInitClick(); });

    // The station view.
    pFpl = new QWidget(this);
    pFpl->setObjectName("pFpl");
    const Spalte fplSpalten[kBhfSpalten] = {{"Code", 29},   {"Bahnhof", 55}, {"Abfahrt", 38},
                                            {"An", 19},     {"Ziel", 54},    {"Gleis", 30},
                                            {"Nummer", 44}, {"Kz", 30},      {"Name", 53}};
    grdFpl = NeuesGrid(pFpl, "grdFpl", fplSpalten, kBhfSpalten);
    grdFpl->SetOptions(grdFpl->Options() & ~goEditing);
    grdFpl->Columns()[bsCode].SetFormat(TColumnFormat::cfNumber);
    grdFpl->Columns()[bsNummer].SetFormat(TColumnFormat::cfNumber);
    connect(grdFpl, &QAbstractItemView::clicked, this, [this] { grdFplClick(); });
    const Spalte bhfSpalten[kBhfSpalten] = {{"Code", 30},   {"Bahnhof", 54}, {"Abfahrt", 39},
                                            {"An", 18},     {"Ziel", 55},    {"Gleis", 30},
                                            {"Nummer", 44}, {"Kz", 30},      {"Name", 52}};
    grdBhf = NeuesGrid(pFpl, "grdBhf", bhfSpalten, kBhfSpalten);
    // the narrow columns of the station view take their titles a size smaller
    for (TFinalGrid* g : {grdFpl, grdBhf}) {
        for (int c = 0; c < kBhfSpalten; ++c) {
            g->Columns()[c].Title().SetFont(TahomaFont(10));
        }
    }

    SetZugLaufLoadedHandler([this] { ZugLaufGeladen(); });
    SetCompanionSaver(".zlf", [this](const std::string& path) {
        if (!HaeltEigeneDaten()) {
            return false;
        }
        SaveZugLauf(path);
        return true;
    });
    SetCompanionEmptier(".zlf", [this] { Leeren(); });
    setMinimumHeight(kMindestHoehe);
    resize(kBreite, kHoehe);
    move(5, 330);
    FensterZuruecksetzen();
}

TfZugLauf::~TfZugLauf() {
    if (fZugLauf == this) {
        SetZugLaufLoadedHandler(nullptr);
        SetCompanionSaver(".zlf", {});
        SetCompanionEmptier(".zlf", {});
        fZugLauf = nullptr;
    }
}

// ---- window

void ZugLaufZuruecksetzen() {
    AktZugLauf = 0;
    AktZeile = 0;
    ZugLaufEingabe = 0;
    ZugLaufGeaendert = 0;
    // One empty run, whatever the table held: no run of another layout lives on in it.
    ChangeZugLaeufe([](GrowTable<TvarexZNummer>& runs) {
        runs.Clear();
        runs.SetLength(1);
        runs[0].ZLauf.SetLength(1);
        runs[0].ZLaufAnzahl = 1;
    });
    ZugLaufSortierung = TSortOptions{0, 0, true};
}

void TfZugLauf::FormCreate() {
    ZugLaufZuruecksetzen();
    eigeneDaten_ = false;
    move(5, 330);
    FensterZuruecksetzen();
}

void TfZugLauf::Leeren() {
    if (ZugLaufGeaendert != 0) {
        return;
    }
    ZugLaufZuruecksetzen();
    eigeneDaten_ = false;
    FensterZuruecksetzen();
}

void TfZugLauf::FensterZuruecksetzen() {
    NgrdZNumPopup = mnuZNum;
    NgrdZLaufPopup = mnuZLauf;
    pFpl->hide();
    btnFpl->setChecked(false);
    SetzeBreite();

    btnSort->setEnabled(true);
    btnLoad->setEnabled(true);
    for (QPushButton* b : {btnOk, btnEsc, btnSave, btnNeuK, btnFpl, btnStartInit}) {
        b->setEnabled(false);
    }
    setWindowTitle("Zuglauf");
    ZeigeLaeufe();
    ZeigeSchritte(0);
}

void TfZugLauf::FormActivate() {
    const bool editieren = !BetriebLaeuft();
    for (TFinalGrid* g : {NgrdZNum, NgrdZLauf}) {
        const std::uint32_t o = g->Options();
        g->SetOptions(editieren ? (o | goEditing) : (o & ~goEditing));
    }
}

bool TfZugLauf::FormCloseQuery() {
    if (ZugLaufGeaendert == 0) {
        return true;
    }
    return GetPrompter().MessageDlg(kZugLaufNichtGesichert, MsgKind::Warning, MsgButtons::YesNo) ==
           MsgResult::Yes;
}

void TfZugLauf::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

void TfZugLauf::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TfZugLauf::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceControls();
}

void TfZugLauf::SetzeBreite() {
    setFixedWidth(pFpl->isHidden() ? kBreite : kBreiteMitFahrplan);
}

void TfZugLauf::PlaceControls() {
    const int h = std::max(height(), kMindestHoehe);
    const int unten = h * 48 / 100;
    const int oben = h - unten;
    NgrdZNum->setGeometry(0, 0, kBreite, oben);
    NgrdZLauf->setGeometry(0, oben, kBreite - kButtonBreite - 8, unten);
    const QList<QPushButton*> buttons = {btnSort, btnOk,   btnEsc, btnLoad,
                                         btnSave, btnNeuK, btnFpl, btnStartInit};
    const int abstand = 2;
    const int anzahl = static_cast<int>(buttons.size());
    const int bh = std::min(25, (unten - 8 - abstand * (anzahl - 1)) / anzahl);
    int y = oben + 4;
    for (QPushButton* b : buttons) {
        b->setGeometry(kBreite - kButtonBreite - 4, y, kButtonBreite, bh);
        y += bh + abstand;
    }
    pFpl->setGeometry(kBreite, 0, kBreiteMitFahrplan - kBreite, h);
    grdFpl->setGeometry(4, 0, pFpl->width() - 8, oben);
    grdBhf->setGeometry(4, oben, pFpl->width() - 8, unten);
}

// ---- showing the table

void TfZugLauf::ZeigeLaeufe() {
    std::vector<TLaufZellen> zeilen;
    {
        LayoutGuard guard(LayoutLock());
        const int n = std::min<int>(AnzZugLaeufe, ZugLaeufe.Length());
        for (int i = 0; i < n; ++i) {
            zeilen.push_back(LaufZellen(std::as_const(ZugLaeufe)[i]));
        }
    }
    NgrdZNum->ClearRows();
    NgrdZNum->SetRowCount(1 + std::max<int>(1, static_cast<int>(zeilen.size())));
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        SetzeZeile(*NgrdZNum, static_cast<int>(i) + 1, zeilen[i]);
    }
}

void TfZugLauf::ZeigeSchritte(int i) {
    std::vector<TSchrittZellen> zeilen;
    {
        LayoutGuard guard(LayoutLock());
        if (i >= 0 && i < AnzZugLaeufe && ZugLaeufe.InRange(i)) {
            const TvarexZNummer& z = std::as_const(ZugLaeufe)[i];
            const int n = std::clamp<int>(z.ZLaufAnzahl, 0, z.ZLauf.Length());
            for (int s = 0; s < n; ++s) {
                zeilen.push_back(SchrittZellen(z.ZLauf[s]));
            }
        }
    }
    SchritteLeeren();
    if (zeilen.empty()) {
        return;
    }
    NgrdZLauf->SetRowCount(1 + static_cast<int>(zeilen.size()));
    for (std::size_t s = 0; s < zeilen.size(); ++s) {
        SetzeZeile(*NgrdZLauf, static_cast<int>(s) + 1, zeilen[s]);
        schrittHerkunft_.push_back(static_cast<int>(s));
    }
}

void TfZugLauf::SchritteLeeren() {
    NgrdZLauf->ClearRows();
    schrittHerkunft_.clear();
}

void TfZugLauf::PopupsZurueck() {
    NgrdZNumPopup = mnuZNum;
    NgrdZLaufPopup = mnuZLauf;
}

void TfZugLauf::ZugLaufGeladen() {
    eigeneDaten_ = true;
    AktZugLauf = 0;
    AktZeile = 0;
    ZeigeLaeufe();
    ZeigeSchritte(0);
    NgrdZNum->GotoCell(0, 1);
    NgrdZLauf->GotoCell(0, 1);
    btnOk->setEnabled(false);
    btnEsc->setEnabled(false);
    for (QPushButton* b : {btnNeuK, btnFpl, btnSave, btnStartInit}) {
        b->setEnabled(true);
    }
}

// ---- the grids

void TfZugLauf::NgrdZNumSelectCell(int col, int row, bool&) {
    if (row != AktZugLauf + 1) {
        NgrdZNumSelCell(col, row);
    }
}

void TfZugLauf::NgrdZNumSelCell(int, int row) {
    AktZugLauf = row - 1;
    int schritte = 0;
    {
        LayoutGuard guard(LayoutLock());
        if (AktZugLauf >= 0 && AktZugLauf < AnzZugLaeufe && ZugLaeufe.InRange(AktZugLauf)) {
            schritte = std::as_const(ZugLaeufe)[AktZugLauf].ZLaufAnzahl;
        }
    }
    ZeigeSchritte(AktZugLauf);
    if (schritte < 1) {
        return; // a run without steps (or none): the caption stays
    }
    if (row >= 1 && row < NgrdZNum->RowCount()) {
        setWindowTitle(QString::fromStdString("Zuglauf - Zug " + NgrdZNum->Cell(lsNum, row)));
    }
}

void TfZugLauf::NgrdZNumDblClick(int col, int row) {
    if (col != lsSt || row < 1 || row >= NgrdZNum->RowCount()) {
        return;
    }
    NgrdZNum->SetCell(lsSt, row, NgrdZNum->Cell(lsSt, row) == "F" ? "" : "F");
    btnOkClick();
}

void TfZugLauf::NgrdZNumUserChanged() {
    btnOk->setEnabled(true);
    NgrdZNumPopup = nullptr;
    NgrdZLaufPopup = nullptr;
}

void TfZugLauf::NgrdZLaufSelectCell(int col, int row, bool&) {
    AktZeile = row;
    if (col != ssCode || row < 1 || row >= NgrdZLauf->RowCount() ||
        NgrdZLauf->Cell(ssTyp, row) != "Fst") {
        return;
    }
    const int code = FstCode(NgrdZLauf->Cell(ssBezeichnung, row));
    if (code >= 0) {
        NgrdZLauf->SetCell(ssCode, row, IntToStr(code));
    }
}

void TfZugLauf::NgrdZLaufChange() {
    ZugLaufEingabe = 1;
    ZugLaufGeaendert = 1;
    btnOk->setEnabled(true);
    btnEsc->setEnabled(true);
}

// ---- buttons

void TfZugLauf::btnSortClick() {
    std::vector<int> ordnung;
    ChangeZugLaeufe([&](GrowTable<TvarexZNummer>& runs) {
        ordnung = LaufOrdnung(runs);
        LaeufeOrdnen(runs, ordnung);
    });
    const int n = static_cast<int>(ordnung.size());
    if (NgrdZNum->RowCount() - 1 == n) {
        // The grid's rows follow their runs, pending edits with them.
        std::vector<TLaufZellen> alt;
        for (int r = 1; r <= n; ++r) {
            alt.push_back(Zeile<kLaufSpalten>(*NgrdZNum, r));
        }
        for (int k = 0; k < n; ++k) {
            SetzeZeile(*NgrdZNum, k + 1, alt[static_cast<std::size_t>(ordnung[k])]);
        }
    } else {
        ZeigeLaeufe();
    }
    // The selected run stays the selected run, at its new place.
    const auto pos = std::find(ordnung.begin(), ordnung.end(), AktZugLauf);
    if (pos != ordnung.end()) {
        AktZugLauf = static_cast<std::int32_t>(pos - ordnung.begin());
    }
    NgrdZNum->GotoCell(0, 1);
    NgrdZNum->setFocus();
    ZugLaufGeaendert = 1;
    btnSave->setEnabled(true);
}

bool TfZugLauf::Uebernehmen() {
    const int i = AktZugLauf;
    const int row = i + 1;
    if (i < 0 || row >= NgrdZNum->RowCount()) {
        return false;
    }
    const TLaufZellen lauf = Zeile<kLaufSpalten>(*NgrdZNum, row);
    std::vector<TSchrittZellen> schritte;
    for (int r = 1; r < NgrdZLauf->RowCount(); ++r) {
        schritte.push_back(Zeile<kSchrittSpalten>(*NgrdZLauf, r));
    }
    try {
        ChangeZugLaeufe([&](GrowTable<TvarexZNummer>& runs) {
            if (runs.InRange(i)) {
                runs[i] = LaufAusZellen(lauf, schritte, &runs[i], schrittHerkunft_);
            } else if (i == runs.Length()) {
                // the empty row of an empty table becomes its first run
                runs.Append(LaufAusZellen(lauf, schritte, nullptr, {}));
            } else {
                throw RangeError();
            }
        });
    } catch (const RangeError& e) {
        GetPrompter().ShowMessage(e.what());
        return false;
    }
    return true;
}

void TfZugLauf::btnOkClick() {
    if (!Uebernehmen()) {
        return;
    }
    btnOk->setEnabled(false);
    btnEsc->setEnabled(false);
    ZugLaufEingabe = 0;
    ZugLaufGeaendert = 1;
    btnSave->setEnabled(true);
    btnNeuK->setEnabled(true);
    PopupsZurueck();
}

void TfZugLauf::btnEscClick() {
    const int row = AktZugLauf + 1;
    if (row >= 1 && row < NgrdZNum->RowCount()) {
        TLaufZellen zellen{};
        {
            LayoutGuard guard(LayoutLock());
            if (AktZugLauf < AnzZugLaeufe && ZugLaeufe.InRange(AktZugLauf)) {
                zellen = LaufZellen(std::as_const(ZugLaeufe)[AktZugLauf]);
            }
        }
        SetzeZeile(*NgrdZNum, row, zellen);
    }
    ZeigeSchritte(AktZugLauf);
    btnOk->setEnabled(false);
    btnEsc->setEnabled(false);
    ZugLaufEingabe = 0;
    btnNeuK->setEnabled(true);
    NgrdZNumPopup = mnuZNum;
}

void TfZugLauf::btnLoadClick() {
    std::string path;
    if (!GetPrompter().OpenFileName(ZlfDialog(), path) || !FileExists(path)) {
        return;
    }
    LoadZlf(path);
}

void TfZugLauf::btnSaveClick() {
    std::string path;
    if (!GetPrompter().SaveFileName(AtLayoutFile(ZlfDialog()), path)) {
        return;
    }
    try {
        SaveZugLauf(path);
    } catch (const VarexError& e) {
        // A file that could not be written is a fault the journal keeps.
        TellFault(e.what());
    }
}

void TfZugLauf::SaveZugLauf(const std::string& path) {
    SaveZlf(path);
    ZugLaufEingabe = 0;
    ZugLaufGeaendert = 0;
    NgrdZNumPopup = mnuZNum;
    eigeneDaten_ = true;
}

bool TfZugLauf::HaeltEigeneDaten() const {
    return eigeneDaten_ || ZugLaufGeaendert != 0;
}

void TfZugLauf::btnNeuKClick() {
    const int quelle = AktZugLauf;
    {
        LayoutGuard guard(LayoutLock());
        if (!(quelle >= 0 && quelle < AnzZugLaeufe && ZugLaeufe.InRange(quelle))) {
            return;
        }
    }
    btnOk->setEnabled(true);
    TvarexZNummer kopie;
    ChangeZugLaeufe([&](GrowTable<TvarexZNummer>& runs) {
        kopie = LaufKopie(runs[quelle]);
        runs.Append(kopie);
    });
    int neu = 0;
    {
        LayoutGuard guard(LayoutLock());
        neu = AnzZugLaeufe - 1;
    }
    ZugLaufGeaendert = 1;
    // The copy becomes the selected run before its row exists, so that the new row does not
    // show the copy's table steps over the step grid.
    AktZugLauf = neu;
    NgrdZNum->AppendRow();
    SetzeZeile(*NgrdZNum, neu + 1, LaufZellen(kopie));
    NgrdZNum->GotoCell(0, neu + 1);

    std::string antwort = "0";
    if (!GetPrompter().InputQuery("Zeitversatz", "Soll ein Zeitversatz erfolgen? (Min)", antwort)) {
        antwort = "0";
    }
    try {
        const int minuten = Zeitversatz(antwort);
        if (minuten > 0) {
            for (int r = 1; r < NgrdZLauf->RowCount(); ++r) {
                const std::string& zeit = NgrdZLauf->Cell(ssZeit, r);
                if (!zeit.empty()) {
                    NgrdZLauf->SetCell(ssZeit, r, ZeitPlusMinuten(zeit, minuten));
                }
            }
        }
    } catch (const EConvertError& e) {
        GetPrompter().ShowMessage(e.what());
        return;
    }
    btnNeuK->setEnabled(false);
}

// ---- popup menus

void TfZugLauf::mZAddClick() {
    btnOk->setEnabled(true);
    int vorher = 0;
    ChangeZugLaeufe([&](GrowTable<TvarexZNummer>& runs) {
        vorher = runs.Length();
        LaufAnhaengen(runs, LeererLauf());
    });
    ZugLaufGeaendert = 1;
    SchritteLeeren();
    const int row = vorher + 1;
    if (vorher == 0) {
        // the grid's empty row stands for the new run
        NgrdZNumSelCell(0, row);
    } else {
        NgrdZNum->AppendRow(); // its cell-select query shows the new run
        if (AktZugLauf != vorher) {
            NgrdZNumSelCell(0, row);
        }
    }
    NgrdZNum->GotoCell(0, row);
}

void TfZugLauf::mZInsClick() {
    const int i = AktZugLauf;
    {
        LayoutGuard guard(LayoutLock());
        if (ZugLaufEingabe != 0 || AnzZugLaeufe <= 0 || i < 0 || i >= AnzZugLaeufe) {
            return;
        }
    }
    ChangeZugLaeufe([&](GrowTable<TvarexZNummer>& runs) { LaufEinfuegen(runs, i, LeererLauf()); });
    NgrdZNum->InsertRow(i + 1);
    SchritteLeeren();
    ZugLaufEingabe = 1;
    ZugLaufGeaendert = 1;
    NgrdZNumPopup = nullptr;
}

void TfZugLauf::mZDelClick() {
    const int i = AktZugLauf;
    {
        LayoutGuard guard(LayoutLock());
        if (i < 0 || i >= AnzZugLaeufe || AnzZugLaeufe <= 1) {
            return;
        }
    }
    ChangeZugLaeufe([&](GrowTable<TvarexZNummer>& runs) { LaufLoeschen(runs, i); });
    NgrdZNum->DeleteRow(i + 1);
    // The run above becomes the selected run; after the first run, the new first run.
    const int neu = std::max(i - 1, 0);
    AktZugLauf = neu;
    NgrdZNum->GotoCell(0, neu + 1);
    NgrdZNumSelCell(0, neu + 1);
    ZugLaufEingabe = 0;
    ZugLaufGeaendert = 1;
    btnSave->setEnabled(true);
    NgrdZNumPopup = mnuZNum;
}

void TfZugLauf::mAddClick() {
    btnOk->setEnabled(true);
    NgrdZLauf->AppendRow();
    NgrdZLauf->GotoCell(0, NgrdZLauf->RowCount() - 1);
    // the new row shows no stored step
    schrittHerkunft_.resize(static_cast<std::size_t>(NgrdZLauf->RowCount() - 1), -1);
}

void TfZugLauf::mInsClick() {
    const int row = std::clamp(AktZeile, 1, NgrdZLauf->RowCount() - 1);
    NgrdZLauf->InsertRow(row);
    if (static_cast<std::size_t>(row - 1) <= schrittHerkunft_.size()) {
        schrittHerkunft_.insert(schrittHerkunft_.begin() + (row - 1), -1);
    }
    ZugLaufEingabe = 1;
    btnOk->setEnabled(true);
    btnEsc->setEnabled(true);
    NgrdZNumPopup = nullptr;
}

void TfZugLauf::mDelClick() {
    if (NgrdZLauf->RowCount() > 2 && AktZeile >= 1 && AktZeile < NgrdZLauf->RowCount()) {
        NgrdZLauf->DeleteRow(AktZeile);
        if (static_cast<std::size_t>(AktZeile - 1) < schrittHerkunft_.size()) {
            schrittHerkunft_.erase(schrittHerkunft_.begin() + (AktZeile - 1));
        }
        if (AktZeile > 1) {
            --AktZeile;
        }
        // the cursor on the row the next delete acts on
        NgrdZLauf->GotoCell(NgrdZLauf->Col(), std::min(AktZeile, NgrdZLauf->RowCount() - 1));
    }
    ZugLaufEingabe = 1;
    btnOk->setEnabled(true);
    btnEsc->setEnabled(true);
    NgrdZNumPopup = nullptr;
}

// ---- station view and timetable start

void TfZugLauf::btnFplClick() {
    if (!pFpl->isHidden()) {
        NgrdZNum->setFocus();
        pFpl->hide();
        btnFpl->setChecked(false);
        SetzeBreite();
        return;
    }
    pFpl->show();
    btnFpl->setChecked(true);
    SetzeBreite();
    PlaceControls();
    std::vector<TBhfZeile> zeilen;
    {
        LayoutGuard guard(LayoutLock());
        zeilen = FahrplanZeilen(ZugLaeufe, AnzZugLaeufe);
    }
    grdBhf->ClearRows();
    SetzeZeilen(*grdFpl, zeilen);
    grdFpl->SortByColumn(bsCode, ZugLaufSortierung);
    SetzeZeilen(*grdBhf, BahnhofZeilen(Zeilen(*grdFpl), grdFpl->Cell(bsCode, 1)));
    grdBhf->SortByColumn(bsAbfahrt, ZugLaufSortierung);
    grdFpl->GotoCell(0, 1);
    grdFpl->setFocus();
}

void TfZugLauf::grdFplClick() {
    const int row = grdFpl->Row();
    if (row < 1 || row >= grdFpl->RowCount()) {
        return;
    }
    SetzeZeilen(*grdBhf, BahnhofZeilen(Zeilen(*grdFpl), grdFpl->Cell(bsCode, row)));
}

void TfZugLauf::btnStartInitClick() {
    if (BetriebLaeuft()) {
        return;
    }
    if (FirstUse(fFplZuege) == nullptr || !fFplZuege->Bestaetigt()) {
        return;
    }
    if (MainLink == nullptr || !MainLink->TrainListHasTrain()) {
        GetPrompter().ShowMessage("Es gibt keine aktiven Züge auf der Anlage!");
        return;
    }
    std::vector<TFplStartZug> zuege;
    {
        LayoutGuard guard(LayoutLock());
        zuege = FahrplanZuegeStarten(ZugLaeufe, AnzZugLaeufe);
    }
    for (const TFplStartZug& z : zuege) {
        BlockNeuZeichnen(z.Block);
        MainLink->CabTimetableStarted(z.Zug, Win1252ToUtf8(z.Nummer));
    }
    int stunde = 6;
    bool plan = false;
    {
        LayoutGuard guard(LayoutLock());
        plan = FahrplanStartStunde(BildfplZeilen, AnzBildfplZeilen, stunde);
    }
    if (!plan) {
        GetPrompter().ShowMessage("Startzeit setzten nicht möglich, Bildfahrplan fehlt!");
        return;
    }
    const TDateTime zeit = FahrplanStartzeit(stunde);
    {
        LayoutGuard guard(LayoutLock());
        Modellzeit = zeit;
    }
    MainLink->ShowModelClock(FormatTimeHMS(zeit));
}

} // namespace varex
