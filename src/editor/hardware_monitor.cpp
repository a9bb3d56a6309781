#include "editor/hardware_monitor.h"

#include "controls/numedit.h"
#include "data/varexhard.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/prompter.h"
#include "symbols/framework.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace varex::vedit {

namespace {

constexpr int kSimuIntervalMs = 500;
constexpr int kSimuPollMs = 25;

// A list with its caption above it.
QListWidget* AddList(QWidget* sheet, const char* name, const char* caption, int x, int y, int h) {
    AddLabel(sheet, caption, x, y);
    auto* list = new QListWidget(sheet);
    list->setObjectName(name);
    list->setGeometry(x, y + 18, 86, h);
    return list;
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                       int w) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, 25);
    return b;
}

QCheckBox* AddCheck(QWidget* parent, const char* name, const char* caption, int x, int y,
                    bool* engineCopy) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    c->move(x, y);
    c->adjustSize();
    if (engineCopy != nullptr) {
        QObject::connect(c, &QCheckBox::toggled, c, [engineCopy](bool on) { *engineCopy = on; });
    }
    return c;
}

// Channels 1 .. count of an image as entries; the channel number listed is offset + channel.
template <typename Image>
void Fill(QListWidget* list, const Image& image, int count, int offset,
          std::string (*entry)(int, int)) {
    list->clear();
    const int n = std::min(count, Image::high);
    for (int i = 1; i <= n; ++i) {
        list->addItem(Q(entry(offset + i, image[i].load())));
    }
}

// Entry k of an occupancy list occupied or freed: image byte k + 1 and the entry's text.
template <typename Image>
void SetOccupancy(QListWidget* list, Image& image, int offset, int k, bool occupied) {
    QListWidgetItem* item = list->item(k);
    if (item == nullptr || !image.InRange(k + 1)) {
        return;
    }
    image[k + 1] = occupied ? 1 : 0;
    item->setText(Q(OccupancyEntry(offset + k + 1, occupied ? 1 : 0)));
}

void ConnectOccupancy(QListWidget* list, THardwareMonitor* monitor,
                      void (THardwareMonitor::*click)(int),
                      void (THardwareMonitor::*dblClick)(int)) {
    QObject::connect(list, &QListWidget::itemClicked, monitor,
                     [=](QListWidgetItem* item) { (monitor->*click)(list->row(item)); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, monitor,
                     [=](QListWidgetItem* item) { (monitor->*dblClick)(list->row(item)); });
}

} // namespace

std::string ByteEntry(int n, int v) {
    return IntToStrZero(n, 3) + (v != 0 ? "/ " + IntToStr(v) : "/ -");
}

std::string LedEntry(int n, int v) {
    return IntToStrZero(n, 4) + (v != 0 ? "X" : "o");
}

std::string OccupancyEntry(int n, int v) {
    return IntToStrZero(n, 3) + (v != 0 ? "/ X" : "/ -");
}

THardwareMonitor::THardwareMonitor(TfVedit& editor, QWidget* varex1, QWidget* varex2)
    : editor_(editor), varex1_(varex1), varex2_(varex2) {
    BuildVarex1(varex1);
    BuildVarex2(varex2);
    timerZugSimu = new QTimer(this);
    timerZugSimu->setObjectName("timerZugSimu");
    timerZugSimu->setInterval(kSimuPollMs);
    connect(timerZugSimu, &QTimer::timeout, this, [this] { ZugSimuTick(); });
    varex1->installEventFilter(this);
    varex2->installEventFilter(this);
}

THardwareMonitor::~THardwareMonitor() = default;

void THardwareMonitor::BuildVarex1(QWidget* sheet) {
    constexpr int y = 8;
    constexpr int h = 470;
    LBox1 = AddList(sheet, "LBox1", "BlockDat", 8, y, h);
    LBox2 = AddList(sheet, "LBox2", "BlockEin", 102, y, h);
    LBox3 = AddList(sheet, "LBox3", "HBlockEin", 196, y, h);
    LBox4 = AddList(sheet, "LBox4", "Weichen", 290, y, h);
    LBox6 = AddList(sheet, "LBox6", "Signale", 384, y, h);
    Lled1 = AddList(sheet, "Lled1", "LED1", 478, y, h);
    Lled2 = AddList(sheet, "Lled2", "LED2", 572, y, h);
    Lled3 = AddList(sheet, "Lled3", "LED3", 666, y, h);
    btnRefresh1 = AddButton(sheet, "btnRefresh1", "Refresh", 8, 502, 86);
    connect(btnRefresh1, &QPushButton::clicked, this, [this] { shVarexShow(); });
}

void THardwareMonitor::BuildVarex2(QWidget* sheet) {
    constexpr int y = 44;
    constexpr int h = 434;
    LBox7 = AddList(sheet, "LBox7", "BlockMel", 8, y, h);
    LBox8 = AddList(sheet, "LBox8", "HBlockMel", 102, y, h);
    LBox9 = AddList(sheet, "LBox9", "Melder", 196, y, h);
    ConnectOccupancy(LBox7, this, &THardwareMonitor::LBox7Click, &THardwareMonitor::LBox7DblClick);
    ConnectOccupancy(LBox8, this, &THardwareMonitor::LBox8Click, &THardwareMonitor::LBox8DblClick);
    ConnectOccupancy(LBox9, this, &THardwareMonitor::LBox9Click, &THardwareMonitor::LBox9DblClick);
    btnRefresh2 = AddButton(sheet, "btnRefresh2", "Refresh", 8, 502, 86);
    connect(btnRefresh2, &QPushButton::clicked, this, [this] { shVarex2Show(); });

    constexpr int x = 310;
    AddLabel(sheet, "Bei abgeschalteter Hardware und Varex ein:", x, 62);
    AddLabel(sheet, "- Mausclick simuliert eine Belegtmeldung", x, 80);
    AddLabel(sheet, "- Doppelclick hebt die Belegtmeldung wieder auf", x, 98);
    AddLabel(sheet, QString::fromUtf8("- Der Schalter löscht alle Belegtmeldungen"), x, 116);

    auto* simu = new QGroupBox("Zugbewegung simulieren", sheet);
    simu->setObjectName("gbZugSimu");
    simu->setGeometry(x, 150, 330, 64);
    AddLabel(simu, "Zug", 10, 30);
    NrZugSimu = new TNumEdit(simu);
    NrZugSimu->setObjectName("NrZugSimu");
    NrZugSimu->setGeometry(40, 27, 50, 22);
    NrZugSimu->SetMaskEdit("###0");
    NrZugSimu->SetMax(400);
    NrZugSimu->SetText("0");
    NrZugSimu->setToolTip(QString::fromUtf8(kZugSimuHint));
    btnZugSimuSet = AddButton(simu, "btnZugSimuSet", "Setzen", 100, 26, 70);
    btnZugSimu = AddButton(simu, "btnZugSimu", "Auto", 176, 26, 70);
    btnZugSimu->setCheckable(true);
    btnZugSimu->setEnabled(false);
    btnZugStep = AddButton(simu, "btnZugStep", "Step", 252, 26, 70);
    btnZugStep->setEnabled(false);
    connect(btnZugSimuSet, &QPushButton::clicked, this, [this] { btnZugSimuSetClick(); });
    connect(btnZugSimu, &QPushButton::clicked, this, [this] { btnZugSimuClick(); });
    connect(btnZugStep, &QPushButton::clicked, this, [this] { timerZugSimuTimer(); });

    auto* info = new QGroupBox("Zusatzinformationen", sheet);
    info->setObjectName("gbZusatzinfo");
    info->setGeometry(x, 230, 330, 52);
    cbAnzeigen = AddCheck(info, "cbAnzeigen", "Anzeigen", 10, 24, nullptr);

    auto* areas = new QGroupBox(QString::fromUtf8("Bedienflächen anzeigen"), sheet);
    areas->setObjectName("gbBedienflaechen");
    areas->setGeometry(x, 298, 330, 80);
    cbShowBlock = AddCheck(areas, "ShowBlock", "Block", 10, 24, &ShowBlock);
    cbShowGleis = AddCheck(areas, "ShowGleis", "Gleis", 110, 24, &ShowGleis);
    cbShowWeiche = AddCheck(areas, "ShowWeiche", "Weiche", 210, 24, &ShowWeiche);
    cbShowSignal = AddCheck(areas, "ShowSignal", "Signal", 10, 50, &ShowSignal);
    cbShowSonst = AddCheck(areas, "ShowSonst", "Sonstige", 110, 50, &ShowSonst);
}

bool THardwareMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (watched == varex1_) {
            shVarexShow();
        } else if (watched == varex2_) {
            shVarex2Show();
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- the lists

void THardwareMonitor::shVarexShow() {
    TvarexHard& h = Varex();
    Fill(LBox1, h.BlockDat, h.BlockAnzahl.load(), 0, ByteEntry);
    Fill(LBox2, h.BlockEin, h.BlockAnzahl.load(), 0, ByteEntry);
    Fill(LBox3, h.HBlockEin, h.HBlockAnzahl.load(), 200, ByteEntry);
    Fill(LBox4, h.WeichenLage, h.WeichenAnzahl.load(), 0, ByteEntry);
    Fill(LBox6, h.SignalDat, h.SignalAnzahl.load(), 0, ByteEntry);
    Fill(Lled1, h.Led1Dat, h.Led1Anzahl.load(), 0, LedEntry);
    Fill(Lled2, h.Led2Dat, h.Led2Anzahl.load(), 1000, LedEntry);
    Fill(Lled3, h.Led3Dat, h.Led3Anzahl.load(), 2000, LedEntry);
}

void THardwareMonitor::shVarex2Show() {
    TvarexHard& h = Varex();
    Fill(LBox7, h.BlockMel, h.BlockAnzahl.load(), 0, OccupancyEntry);
    Fill(LBox8, h.HBlockMel, h.HBlockAnzahl.load(), 200, OccupancyEntry);
    Fill(LBox9, h.MelderBelegt, h.MelderAnzahl.load(), 0, OccupancyEntry);
}

void THardwareMonitor::LBox7Click(int k) {
    SetOccupancy(LBox7, Varex().BlockMel, 0, k, true);
}

void THardwareMonitor::LBox7DblClick(int k) {
    SetOccupancy(LBox7, Varex().BlockMel, 0, k, false);
}

void THardwareMonitor::LBox8Click(int k) {
    SetOccupancy(LBox8, Varex().HBlockMel, 200, k, true);
}

void THardwareMonitor::LBox8DblClick(int k) {
    SetOccupancy(LBox8, Varex().HBlockMel, 200, k, false);
}

void THardwareMonitor::LBox9Click(int k) {
    SetOccupancy(LBox9, Varex().MelderBelegt, 0, k, true);
}

void THardwareMonitor::LBox9DblClick(int k) {
    SetOccupancy(LBox9, Varex().MelderBelegt, 0, k, false);
}

void THardwareMonitor::btnAlleMelderAusClick() {
    TvarexHard& h = Varex();
    for (auto& b : h.BlockMel) {
        b = 0;
    }
    for (auto& b : h.HBlockMel) {
        b = 0;
    }
    for (int n = 1; n <= h.MelderBelegt.high; ++n) {
        h.MelderBelegt[n] = 0;
    }
    for (auto& b : h.TasterEin) {
        b = 0;
    }
    shVarex2Show();
}

// ---- the train-movement simulation

void THardwareMonitor::btnZugSimuSetClick() {
    const std::string text = NrZugSimu->Text();
    int zug = 0;
    if (!TryStrToInt(text, zug) || zug < 1 || zug > MaxZuege) {
        GetPrompter().ShowMessage("'" + text + "' ist kein Zug. Einzugeben ist der " +
                                  kZugSimuHint + ".");
        return;
    }
    sim_.Start(zug);
    btnZugSimu->setEnabled(true);
    btnZugStep->setEnabled(true);
}

void THardwareMonitor::btnZugSimuClick() {
    if (running_) {
        StopSimulation();
        return;
    }
    running_ = true;
    lastStepMs_ = GetClock().TimeOfDayMs();
    btnZugSimu->setChecked(true);
    timerZugSimu->start();
}

void THardwareMonitor::StopSimulation() {
    running_ = false;
    timerZugSimu->stop();
    btnZugSimu->setChecked(false);
    btnZugSimu->setEnabled(false);
    btnZugStep->setEnabled(false);
    NrZugSimu->SetText("0");
    sim_.Stop();
}

void THardwareMonitor::ZugSimuTick() {
    if (!running_) {
        return;
    }
    const std::int64_t now = GetClock().TimeOfDayMs();
    if (ElapsedMs(lastStepMs_, now) < kSimuIntervalMs) {
        return;
    }
    lastStepMs_ = now;
    timerZugSimuTimer();
}

void THardwareMonitor::timerZugSimuTimer() {
    if (sim_.Step() == SimStepResult::Stopped) {
        StopSimulation();
        editor_.SetStatusPanel(0, sim_.Message());
    }
}

} // namespace varex::vedit
