#include "timetable/autoroute.h"
#include "data/program_events.h"

#include "controls/finalgrid.h"
#include "data/autoroute_tab.h"
#include "data/zeilendatei.h"
#include "gui/companion_loaders.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/prompter.h"

#include <QAbstractItemModel>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPushButton>

#include <algorithm>

namespace varex {

namespace {

constexpr int kSpalten = 4;
constexpr char kTrenner = ';';
const char* const kDateien = "Varex-ESTW-Fahrplan (*.aur)|*.aur";
const char* const kDatenName = "Autoroute-Daten";

} // namespace

TfAutoRoute::TfAutoRoute(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName("fAutoRoute");
    setWindowTitle("Automatische Routenfindung");
    setFixedSize(345, 378);
    move(850, 330);
    fAutoRoute = this;

    grdAuto = new TFinalGrid(this);
    grdAuto->setObjectName("grdAuto");
    grdAuto->setGeometry(0, 0, 257, 378);
    grdAuto->SetFixedCols(0);
    grdAuto->SetColCount(kSpalten);
    grdAuto->SetRowCount(2);
    grdAuto->SetMousewheel(false);
    grdAuto->SetFinalGridOptions(dgoAppendRow | dgoInsertRow | dgoDeleteRow);
    grdAuto->SetOptions(grdAuto->Options() | goTabs);
    grdAuto->verticalHeader()->setDefaultSectionSize(16);
    struct Spalte {
        const char* titel;
        int breite;
    };
    const Spalte spalten[kSpalten] = {{"Zug", 49}, {"Block", 51}, {"Route V", 65}, {"Route R", 67}};
    for (int c = 0; c < kSpalten; ++c) {
        TColumn& col = grdAuto->Columns()[c];
        col.Title().SetCaption(spalten[c].titel);
        col.SetFormat(TColumnFormat::cfNumber);
        col.SetAlignment(TAlignment::taCenter);
        grdAuto->setColumnWidth(c, spalten[c].breite);
    }
    grdAuto->OnChange = [this](QObject*) { grdAutoChange(); };
    // Every change of the grid (cells, rows, sorting, loading) reaches the lookup table.
    QAbstractItemModel* model = grdAuto->model();
    connect(model, &QAbstractItemModel::modelReset, this, [this] { TabelleNachziehen(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { TabelleNachziehen(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { TabelleNachziehen(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { TabelleNachziehen(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { TabelleNachziehen(); });

    btnSave = new QPushButton("Sichern", this);
    btnSave->setObjectName("btnSave");
    btnSave->setGeometry(266, 16, 71, 25);
    btnSave->setEnabled(false);
    btnLoad = new QPushButton("Laden", this);
    btnLoad->setObjectName("btnLoad");
    btnLoad->setGeometry(266, 48, 71, 25);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { btnLoadClick(); });

    SetCompanionLoader(".aur", [this](const std::string& path) { LoadARouten(path); });
    SetCompanionSaver(".aur", [this](const std::string& path) {
        if (!HaeltEigeneDaten()) {
            return false;
        }
        SaveARouten(path);
        return true;
    });
    // A layout loaded without its table: what another layout left here goes, changes not saved
    // stay.
    SetCompanionEmptier(".aur", [this] {
        if (ARouteGeaendert == 0) {
            AllesSchliessen();
        }
    });
    ARouteGeaendert = 0;
    TabelleNachziehen();
}

TfAutoRoute::~TfAutoRoute() {
    if (fAutoRoute == this) {
        SetCompanionLoader(".aur", {});
        SetCompanionSaver(".aur", {});
        SetCompanionEmptier(".aur", {});
        SetAutoRouteZeilen({});
        fAutoRoute = nullptr;
    }
}

void TfAutoRoute::TabelleNachziehen() {
    if (filling_) {
        return;
    }
    std::vector<TAutoRouteZeile> rows;
    for (int r = grdAuto->FixedRows(); r < grdAuto->RowCount(); ++r) {
        rows.push_back(
            {grdAuto->Cell(0, r), grdAuto->Cell(1, r), grdAuto->Cell(2, r), grdAuto->Cell(3, r)});
    }
    SetAutoRouteZeilen(std::move(rows));
}

void TfAutoRoute::btnLoadClick() {
    std::string path;
    if (!GetPrompter().OpenFileName({"Autoroute-Daten lesen", kDateien, "aur", "", ""}, path) ||
        !FileExists(path)) {
        return;
    }
    LoadARouten(path);
}

void TfAutoRoute::LoadARouten(const std::string& path) {
    if (!FileExists(path)) {
        return;
    }
    TZeilen rows;
    try {
        rows = ReadZeilenDatei(ReadWholeFile(path), kSpalten, kTrenner, kDatenName);
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
        return;
    }
    filling_ = true;
    const int first = grdAuto->FixedRows();
    grdAuto->SetRowCount(first + static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < kSpalten; ++c) {
            grdAuto->SetCell(c, first + static_cast<int>(i), rows[i][static_cast<std::size_t>(c)]);
        }
    }
    filling_ = false;
    TabelleNachziehen();
    ARouteGeaendert = 0;
    btnSave->setEnabled(false);
    eigeneDaten_ = true;
    NoteProgramEvent(ProgramEvent::RouteTableLoaded, path);
}

void TfAutoRoute::btnSaveClick() {
    std::string path;
    if (!GetPrompter().SaveFileName(
            AtLayoutFile({"Autoroute-Daten schreiben", kDateien, "aur", "", ""}), path)) {
        return;
    }
    try {
        SaveARouten(path);
    } catch (const VarexError& e) {
        // A file that could not be written is a fault the journal keeps.
        TellFault(e.what());
    }
}

void TfAutoRoute::SaveARouten(const std::string& path) {
    // From the table, which follows every change of the grid (the cab looks up the same rows).
    TZeilen rows;
    for (TAutoRouteZeile& z : AutoRouteZeilen()) {
        rows.push_back(
            {std::move(z.Zug), std::move(z.Block), std::move(z.RouteV), std::move(z.RouteR)});
    }
    ReplaceFile(path, BuildZeilenDatei(rows, kSpalten, kTrenner), ".aub");
    NoteProgramEvent(ProgramEvent::Saved, path);
    ARouteGeaendert = 0;
    btnSave->setEnabled(false);
    eigeneDaten_ = true;
}

bool TfAutoRoute::HaeltEigeneDaten() const {
    return eigeneDaten_ || ARouteGeaendert != 0;
}

void TfAutoRoute::grdAutoChange() {
    ARouteGeaendert = 1;
    btnSave->setEnabled(true);
}

bool TfAutoRoute::FormCloseQuery() {
    if (ARouteGeaendert == 0) {
        return true;
    }
    return GetPrompter().MessageDlg(kARouteNichtGesichert, MsgKind::Warning, MsgButtons::YesNo) ==
           MsgResult::Yes;
}

void TfAutoRoute::AllesSchliessen() {
    filling_ = true;
    const int first = grdAuto->FixedRows();
    grdAuto->SetRowCount(first + 1);
    for (int c = 0; c < kSpalten; ++c) {
        grdAuto->SetCell(c, first, "");
    }
    filling_ = false;
    TabelleNachziehen();
    ARouteGeaendert = 0;
    btnSave->setEnabled(false);
    eigeneDaten_ = false;
}

void TfAutoRoute::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace varex
