#include "timetable/bildfpl.h"
#include "data/program_events.h"

#include "data/bildfpl_tab.h"
#include "data/datafile.h"
#include "data/zeilendatei.h"
#include "data/zuglaeufe_tab.h"
#include "engine/engine_state.h"
#include "gui/companion_loaders.h"
#include "gui/qt_canvas.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "timetable/bildfpl_plan.h"
#include "timetable/bildfpledit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace varex {

namespace {

const char* const kFplDateien = "Varex-ESTW-Fahrplan (*.fpl)|*.fpl";
const char* const kFplDialogTitel = "Bildfahrplan-Basisdaten";
const char* const kFplDatenName = "Bildfahrplan-Daten";
constexpr char kTrenner = ';';

FileDialogOptions FplDialog() {
    return {kFplDialogTitel, kFplDateien, "fpl", "", ""};
}

} // namespace

TFplBox::TFplBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFplBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (OnPaint) {
        OnPaint(p);
    }
}

TfBildfpl::TfBildfpl(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName("fBildfpl");
    setWindowTitle("Bildfahrplan");
    resize(900, 600);
    fBildfpl = this;

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        ToolBar1->addWidget(b);
        return b;
    };
    btnNew = button("btnNew", "Neu", "Neu Konfigurieren");
    btnLoad = button("btnLoad", "Laden", "Konfiguratione laden");
    btnSave = button("btnSave", "Sichern", "Konfiguration sichen");
    ToolBar1->addSeparator();
    btnEdit = button("btnEdit", "Bearbeiten", "Konfiguratione bearbeiten");
    btnEdit->setCheckable(true);
    btnRefresh = button("btnRefresh", "Refresh", "Plan neu zeichnen");
    btnIns = button("btnIns", "+", "Zeile einfügen / anhängen");
    btnDel = button("btnDel", "-", "Zeile löschen");
    btnSort = button("btnSort", "Sortieren", "Zeilen sortieren");
    for (QToolButton* b : {btnNew, btnSave, btnIns, btnDel, btnSort}) {
        b->setEnabled(false);
    }
    connect(btnLoad, &QToolButton::clicked, this, [this] { btnLoadClick(); });
    connect(btnSave, &QToolButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnEdit, &QToolButton::clicked, this, [this] { btnEditClick(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { btnRefreshClick(); });
    connect(btnIns, &QToolButton::clicked, this, [this] { btnInsClick(); });
    connect(btnDel, &QToolButton::clicked, this, [this] { btnDelClick(); });
    connect(btnSort, &QToolButton::clicked, this, [this] { btnSortClick(); });

    boxTop = new TFplBox(this);
    boxTop->setObjectName("boxTop");
    boxTop->setFixedHeight(kFplKopfHoehe);
    boxTop->OnPaint = [this](QPainter& p) { boxTopPaint(p); };

    scrFpl = new QScrollArea(this);
    scrFpl->setObjectName("scrFpl");
    scrFpl->setWidgetResizable(true);
    scrFpl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    boxFpl = new TFplBox;
    boxFpl->setObjectName("boxFpl");
    boxFpl->OnPaint = [this](QPainter& p) { boxFplPaint(p); };
    scrFpl->setWidget(boxFpl);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(boxTop);
    layout->addWidget(scrFpl, 1);
    layout->addWidget(StatusBar1);

    SetCompanionLoader(".fpl", [this](const std::string& path) { LoadFpl(path); });
    SetCompanionSaver(".fpl", [this](const std::string& path) {
        if (!HaeltEigeneDaten()) {
            return false;
        }
        SaveFpl(path);
        return true;
    });
    // A layout loaded without its timetable: what another layout left here goes, changes not
    // saved stay.
    SetCompanionEmptier(".fpl", [this] {
        if (BfplGeaendert == 0) {
            AllesSchliessen();
        }
    });
    FormCreate();
}

TfBildfpl::~TfBildfpl() {
    // The layout editor lies inside this window but belongs to whoever created it.
    if (fBfpl != nullptr && fBfpl->parentWidget() == this) {
        fBfpl->hide();
        fBfpl->setParent(nullptr);
    }
    if (fBildfpl == this) {
        SetCompanionLoader(".fpl", {});
        SetCompanionSaver(".fpl", {});
        SetCompanionEmptier(".fpl", {});
        fBildfpl = nullptr;
    }
}

void TfBildfpl::FormCreate() {
    if (const QScreen* s = screen(); s != nullptr) {
        move(s->geometry().width() - width() - 1, 52);
    }
    BfplGeaendert = 0;
}

void TfBildfpl::btnLoadClick() {
    std::string path;
    if (!GetPrompter().OpenFileName(FplDialog(), path) || !FileExists(path)) {
        return;
    }
    LoadFpl(path);
}

void TfBildfpl::LoadFpl(const std::string& path) {
    if (!FileExists(path) || fBfpl == nullptr) {
        return;
    }
    TZeilen rows;
    try {
        rows = ReadZeilenDatei(ReadWholeFile(path), kFplSpalten, kTrenner, kFplDatenName);
        BuildFplTabelle(rows); // every "Position" fits its field
    } catch (const RangeError& e) {
        GetPrompter().ShowMessage(ZeilenDateiBeschaedigt(kFplDatenName) + e.what());
        return;
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
        return;
    }
    fBfpl->SetZeilen(rows);
    btnRefreshClick();
    btnSave->setEnabled(true);
    btnRefresh->setEnabled(true);
    eigeneDaten_ = true;
    NoteProgramEvent(ProgramEvent::TimetableLoaded, path);
}

void TfBildfpl::btnSaveClick() {
    if (fBfpl == nullptr) {
        return;
    }
    std::string path;
    if (!GetPrompter().SaveFileName(AtLayoutFile(FplDialog()), path)) {
        return;
    }
    try {
        SaveFpl(path);
    } catch (const VarexError& e) {
        // A file that could not be written is a fault the journal keeps.
        TellFault(e.what());
    }
}

void TfBildfpl::SaveFpl(const std::string& path) {
    if (fBfpl == nullptr) {
        return;
    }
    ReplaceFile(path, BuildZeilenDatei(fBfpl->Zeilen(), kFplSpalten, kTrenner), ".fpb");
    NoteProgramEvent(ProgramEvent::Saved, path);
    BfplGeaendert = 0;
    eigeneDaten_ = true;
}

bool TfBildfpl::HaeltEigeneDaten() const {
    return fBfpl != nullptr && (eigeneDaten_ || BfplGeaendert != 0);
}

void TfBildfpl::btnRefreshClick() {
    if (fBfpl == nullptr) {
        return;
    }
    TFplTabelle t;
    try {
        t = BuildFplTabelle(fBfpl->Zeilen());
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
        return;
    }
    {
        LayoutGuard guard(LayoutLock());
        std::swap(BildfplZeilen, t.Zeilen);
        AnzBildfplZeilen = static_cast<std::int16_t>(BildfplZeilen.Length());
    }
    FplStartStunde = t.Stunden.Start;
    FplEndStunde = t.Stunden.Ende;
    boxFpl->setFixedHeight(FplPlanHoehe(t.Stunden));
    boxTop->update();
    boxFpl->update();
}

void TfBildfpl::btnEditClick() {
    if (fBfpl == nullptr) {
        return;
    }
    const bool down = btnEdit->isChecked();
    if (down) {
        if (!fBfpl->isWindow()) {
            fBfpl->move(width() - 350, height() - 290);
        }
        fBfpl->show();
        fBfpl->raise();
        for (QToolButton* b : {btnNew, btnSave, btnRefresh, btnIns, btnDel, btnSort}) {
            b->setEnabled(true);
        }
    } else {
        fBfpl->hide();
        for (QToolButton* b : {btnNew, btnIns, btnDel, btnSort}) {
            b->setEnabled(false);
        }
    }
}

void TfBildfpl::btnInsClick() {
    if (fBfpl != nullptr) {
        fBfpl->ZeileEinfuegen();
    }
}

void TfBildfpl::btnDelClick() {
    if (fBfpl != nullptr) {
        fBfpl->ZeileLoeschen();
    }
}

void TfBildfpl::btnSortClick() {
    if (fBfpl != nullptr) {
        fBfpl->Sort(spGruppe);
    }
}

void TfBildfpl::AllesSchliessen() {
    if (fBfpl != nullptr) {
        fBfpl->SetZeilen({});
    }
    BfplGeaendert = 0;
    eigeneDaten_ = false;
    {
        LayoutGuard guard(LayoutLock());
        BildfplZeilen.Clear();
        AnzBildfplZeilen = 0;
    }
    for (QToolButton* b : {btnNew, btnSave, btnRefresh, btnIns, btnDel}) {
        b->setEnabled(false);
    }
    boxTop->update();
    boxFpl->update();
}

void TfBildfpl::boxTopPaint(QPainter& painter) {
    QtCanvas canvas(painter);
    LayoutGuard guard(LayoutLock());
    PaintFplKopf(canvas, boxTop->width(), boxTop->height(), BildfplZeilen, AnzBildfplZeilen);
}

void TfBildfpl::boxFplPaint(QPainter& painter) {
    const std::vector<std::string> gruppe =
        fBfpl != nullptr ? fBfpl->Gruppen(AnzBildfplZeilen) : std::vector<std::string>{};
    QtCanvas canvas(painter);
    // The runs' slanted lines smooth, as a diagram is drawn.
    canvas.SetSmoothLines(true);
    LayoutGuard guard(LayoutLock());
    int h = 0;
    int m = 0;
    int s = 0;
    int ms = 0;
    DecodeTime(Modellzeit, h, m, s, ms);
    const TFplPlanDaten daten{
        BildfplZeilen, AnzBildfplZeilen, gruppe, TFplStunden{FplStartStunde, FplEndStunde},
        ZugLaeufe,     AnzZugLaeufe,     h,      m};
    PaintFplPlan(canvas, boxFpl->width(), boxFpl->height(), daten);
}

} // namespace varex
