#include "editor/hardware_monitor.h"

#include "controls/numedit.h"
#include "data/config.h"
#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/keys.h"
#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "symbols/framework.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

namespace varex::vedit {

namespace {

// The outputs a wiring test has switched on, switched off again when the page is left.
void NoteTestOutput(std::set<int>& switchedOn, int output, bool on) {
    if (on) {
        switchedOn.insert(output);
    } else {
        switchedOn.erase(output);
    }
}

constexpr int kSimuIntervalMs = 500;
constexpr int kSimuPollMs = 25;
constexpr int kLesenIntervalMs = 100;
constexpr int kTestStepDefault = 4;
constexpr const char* kBetriebAktiv = "Nicht möglich, solange der Zugbetrieb aktiv ist!";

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

// The list's entries as the texts say; a list that has as many entries keeps them (and where
// it stands), only their texts change.
void Show(QListWidget* list, const std::vector<std::string>& texts) {
    if (list->count() != static_cast<int>(texts.size())) {
        list->clear();
        for (const std::string& text : texts) {
            list->addItem(Q(text));
        }
        return;
    }
    for (int i = 0; i < list->count(); ++i) {
        const QString text = Q(texts[static_cast<std::size_t>(i)]);
        if (list->item(i)->text() != text) {
            list->item(i)->setText(text);
        }
    }
}

// Channels 1 .. count of an image as entries; the channel number listed is offset + channel.
template <typename Image>
void Fill(QListWidget* list, const Image& image, int count, int offset,
          std::string (*entry)(int, int)) {
    const int n = std::min(count, Image::high);
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i) {
        texts.push_back(entry(offset + i, image[i].load()));
    }
    Show(list, texts);
}

// A double click on an entry of an output list: the entry's index.
void ConnectOutput(QListWidget* list, THardwareMonitor* monitor,
                   const std::function<void(int)>& dblClick) {
    QObject::connect(list, &QListWidget::itemDoubleClicked, monitor,
                     [=](QListWidgetItem* item) { dblClick(list->row(item)); });
}

// A coil pulse of the test: ms within the pulse fields' range.
int PulseMs(int ms) {
    return std::clamp(ms, kImpulsMin, kImpulsMax);
}

// One coil pulse of the test for ms on the program's clock. The window waits meanwhile, so
// that nothing else reaches the ports before the coil has no power again; should anything fail
// on the way, the pulse is ended all the same, and the failure reported.
void Pulse(TvarexHard& h, const std::function<void()>& start, bool signal, int ms) {
    const auto end = [&h, signal] {
        if (signal) {
            h.EndSignalPulse();
        } else {
            h.EndTurnoutPulse();
        }
    };
    try {
        start();
        GetClock().Sleep(ms);
    } catch (...) {
        try {
            end();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
    end();
}

// Entry k of an occupancy list occupied or freed: image byte k + 1 and the entry's text.
template <typename Image>
void SetOccupancy(QListWidget* list, Image& image, int offset, int k, bool occupied) {
    QListWidgetItem* item = list->item(k);
    if (item == nullptr || !image.InRange(k + 1)) {
        return;
    }
    {
        // Between two cycles, where the flight recorder takes the window's changes: never
        // within a cycle's scan.
        LayoutGuard guard(LayoutLock());
        image[k + 1] = occupied ? 1 : 0;
    }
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

std::string ButtonEntry(int n, int v) {
    return IntToStrZero(n, 4) + (v != 0 ? "/ X" : "/ -");
}

THardwareMonitor::THardwareMonitor(TfVedit& editor, QWidget* varex1, QWidget* varex2)
    : editor_(editor), varex1_(varex1), varex2_(varex2) {
    BuildVarex1(varex1);
    BuildVarex2(varex2);
    timerZugSimu = new QTimer(this);
    timerZugSimu->setObjectName("timerZugSimu");
    timerZugSimu->setInterval(kSimuPollMs);
    connect(timerZugSimu, &QTimer::timeout, this, [this] { ZugSimuTick(); });
    timerLesen = new QTimer(this);
    timerLesen->setObjectName("timerLesen");
    timerLesen->setInterval(kSimuPollMs);
    connect(timerLesen, &QTimer::timeout, this, [this] { LesenTick(); });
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

    // The card's outputs, one at a time.
    ConnectOutput(LBox1, this, [this](int k) { BlockDblClick(k); });
    ConnectOutput(LBox2, this, [this](int k) { BlockDblClick(k); });
    ConnectOutput(LBox3, this, [this](int k) { LBox3DblClick(k); });
    ConnectOutput(LBox4, this, [this](int k) { LBox4DblClick(k); });
    ConnectOutput(LBox6, this, [this](int k) { LBox6DblClick(k); });
    ConnectOutput(Lled1, this, [this](int k) { LedDblClick(1, k); });
    ConnectOutput(Lled2, this, [this](int k) { LedDblClick(2, k); });
    ConnectOutput(Lled3, this, [this](int k) { LedDblClick(3, k); });
    AddLabel(sheet,
             QString::fromUtf8("Karte prüfen bei „Varex aus“: ein Doppelclick schaltet den "
                               "Ausgang an der Karte"),
             104, 500);
    QLabel* step = AddLabel(sheet, QString::fromUtf8("Blöcke mit Fahrstufe"), 104, 525);
    eStufe = new TNumEdit(sheet);
    eStufe->setObjectName("eStufe");
    eStufe->setGeometry(step->x() + step->width() + 4, 521, 32, 22);
    eStufe->SetMaskEdit("#0");
    eStufe->SetMin(0);
    eStufe->SetMax(15);
    eStufe->SetText(IntToStr(kTestStepDefault));
    AddLabel(sheet,
             QString::fromUtf8(", Weichen auf die andere Spule; die Seite verlassen schaltet "
                               "alles ab."),
             eStufe->x() + eStufe->width() + 2, 525);
    eStufe->setToolTip(QString::fromUtf8("Fahrstufe des Tests, 0 bis 15"));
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

    LBox10 = AddList(sheet, "LBox10", "Taster", 290, y, h);
    btnLesen = AddButton(sheet, "btnLesen", "Karte lesen", 304, 8, 140);
    btnLesen->setCheckable(true);
    connect(btnLesen, &QPushButton::clicked, this, [this] { btnLesenClick(); });

    constexpr int x = 392;
    AddLabel(sheet, "Bei abgeschalteter Hardware und Varex ein:", x, 62);
    AddLabel(sheet, "- Mausclick simuliert eine Belegtmeldung", x, 80);
    AddLabel(sheet, "- Doppelclick hebt die Belegtmeldung wieder auf", x, 98);
    AddLabel(sheet, QString::fromUtf8("- Der Schalter löscht alle Belegtmeldungen"), x, 116);
    AddLabel(sheet, QString::fromUtf8("Bei „Varex aus“ liest „Karte lesen“ die Eingänge"), x, 140);
    AddLabel(sheet, QString::fromUtf8("der Karte alle 0,1 s in die Listen."), x, 158);

    auto* simu = new QGroupBox("Zugbewegung simulieren", sheet);
    simu->setObjectName("gbZugSimu");
    simu->setGeometry(x, 186, 330, 64);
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
    info->setGeometry(x, 262, 330, 52);
    // "Anzeigen": the control thread announces every command it queues in the main window's
    // info line and the last deferred one in the status bar (ShowErr).
    cbAnzeigen = AddCheck(info, "ShowErr", "Anzeigen", 10, 24, nullptr);
    cbAnzeigen->setChecked(ShowErr.load());
    connect(cbAnzeigen, &QCheckBox::toggled, this, [](bool on) { ShowErr = on; });

    auto* areas = new QGroupBox(QString::fromUtf8("Bedienflächen anzeigen"), sheet);
    areas->setObjectName("gbBedienflaechen");
    areas->setGeometry(x, 326, 330, 80);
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
    } else if (event->type() == QEvent::Hide) {
        // A test of the card lasts while its page shows.
        if (watched == varex1_) {
            EndOutputTest();
        } else if (watched == varex2_) {
            StopReading();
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
    FillButtons();
}

void THardwareMonitor::FillButtons() {
    // By the numbers of the layout data (ButtonNumber): the block cards' buttons 1 .., the
    // auxiliary cards' 257 .., button chain 1 1001 .., chain 2 2001 ..
    TvarexHard& h = Varex();
    std::vector<std::string> texts;
    auto add = [&](int first, int count) {
        for (int index = first; index < first + count && h.TasterEin.InRange(index); ++index) {
            texts.push_back(ButtonEntry(ButtonNumber(index), h.TasterEin[index].load()));
        }
    };
    add(1, std::min(2 * h.BlockAnzahl.load(), 256));
    add(257, std::min<int>(h.HBlockAnzahl.load(), 256));
    add(513, std::min<int>(h.Taster1Anzahl.load(), 512));
    add(1025, std::min<int>(h.Taster2Anzahl.load(), 512));
    Show(LBox10, texts);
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
    {
        LayoutGuard guard(LayoutLock()); // between two cycles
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
    }
    shVarex2Show();
}

// ---- the card's wiring, one thing at a time

bool THardwareMonitor::CardTestAllowed() const {
    if (RunCount.load() > 0 || editor_.OperationLocked()) {
        GetPrompter().ShowMessage(kBetriebAktiv);
        return false;
    }
    if (Varex().PortSimulation() != 0) {
        GetPrompter().ShowMessage(PortAccessInfo(Varex()));
        return false;
    }
    return true;
}

int THardwareMonitor::TestStep() const {
    int step = kTestStepDefault;
    if (!TryStrToInt(eStufe->Text(), step)) {
        step = kTestStepDefault;
    }
    return std::clamp(step, 0, 15);
}

void THardwareMonitor::BlockDblClick(int k) {
    TvarexHard& h = Varex();
    const int block = k + 1;
    if (block < 1 || block > std::min<int>(h.BlockAnzahl, h.BlockDat.high) || !CardTestAllowed()) {
        return;
    }
    const bool on = h.BlockEin[block] == 0;
    h.SetBlockDrive(block, on, 0, on ? TestStep() : 0);
    NoteTestOutput(testBlocks_, block, on);
    h.WriteBlocks();
    shVarexShow();
}

void THardwareMonitor::LBox3DblClick(int k) {
    TvarexHard& h = Varex();
    const int aux = k + 1;
    const int blocks = std::min<int>(h.BlockAnzahl, h.BlockDat.high);
    if (aux < 1 || aux > std::min<int>(h.HBlockAnzahl, h.HBlockEin.high) || !CardTestAllowed()) {
        return;
    }
    // Auxiliary block n draws its power through the block card of block (n + 1) div 2.
    if ((aux + 1) / 2 > blocks) {
        GetPrompter().ShowMessage("Hilfsblock " + IntToStr(200 + aux) +
                                  " erhält seinen Strom über Block " + IntToStr((aux + 1) / 2) +
                                  "; die Blockkarten reichen bis Block " + IntToStr(blocks) + ".");
        return;
    }
    const bool on = h.HBlockEin[aux] == 0;
    h.SetBlockSection(aux, on);
    NoteTestOutput(testAux_, aux, on);
    h.WriteBlocks();
    shVarexShow();
}

void THardwareMonitor::LBox4DblClick(int k) {
    TvarexHard& h = Varex();
    const int weiche = k + 1;
    if (weiche < 1 || weiche > std::min<int>(h.WeichenAnzahl, h.WeichenLage.high) ||
        !CardTestAllowed()) {
        return;
    }
    // The other coil than the one pulsed last: the turnout throws over at every double click.
    const int lage = h.WeichenLage[weiche] == 1 ? 2 : 1;
    const int ms = PulseMs(KartenImpulse[(weiche + 7) / 8].load());
    Pulse(
        h, [&h, weiche, lage] { h.StartTurnoutPulse(weiche, lage); }, false, ms);
    shVarexShow();
}

void THardwareMonitor::LBox6DblClick(int k) {
    TvarexHard& h = Varex();
    const int ausgang = k + 1;
    if (ausgang < 1 || ausgang > std::min<int>(h.SignalAnzahl, h.SignalDat.high) ||
        !CardTestAllowed()) {
        return;
    }
    const int ms = PulseMs(ImpulsStandard.load());
    Pulse(
        h, [&h, ausgang] { h.StartSignalPulse(ausgang - 1); }, true, ms);
}

void THardwareMonitor::LedDblClick(int chain, int k) {
    TvarexHard& h = Varex();
    const int counts[] = {0, h.Led1Anzahl, h.Led2Anzahl, h.Led3Anzahl};
    const int led = k + 1;
    if (chain < 1 || chain > 3 || led < 1 || led > std::min(counts[chain], 800) ||
        !CardTestAllowed()) {
        return;
    }
    const int nummer = 1000 * (chain - 1) + led;
    ImageByte* image = h.LedImage(nummer);
    const bool on = image != nullptr && *image == 0;
    h.SetLed(nummer, on ? 1 : 0);
    NoteTestOutput(testLeds_, nummer, on);
    h.WriteLeds();
    shVarexShow();
}

void THardwareMonitor::EndOutputTest() {
    if (testBlocks_.empty() && testAux_.empty() && testLeds_.empty()) {
        return;
    }
    TvarexHard& h = Varex();
    const bool blocks = !testBlocks_.empty() || !testAux_.empty();
    const bool leds = !testLeds_.empty();
    for (const int block : testBlocks_) {
        h.SetBlockDrive(block, false, 0, 0);
    }
    for (const int aux : testAux_) {
        h.SetBlockSection(aux, false);
    }
    for (const int nummer : testLeds_) {
        h.SetLed(nummer, 0);
    }
    testBlocks_.clear();
    testAux_.clear();
    testLeds_.clear();
    if (RunCount.load() == 0 && h.PortSimulation() == 0) {
        try {
            if (blocks) {
                h.WriteBlocks();
            }
            if (leds) {
                h.WriteLeds();
            }
        } catch (const std::exception& e) {
            GetPrompter().ShowMessage(e.what());
        }
    }
    if (varex1_->isVisible()) {
        shVarexShow();
    }
}

void THardwareMonitor::btnLesenClick() {
    if (reading_) {
        StopReading();
        return;
    }
    if (!CardTestAllowed()) {
        btnLesen->setChecked(false);
        return;
    }
    reading_ = true;
    btnLesen->setChecked(true);
    // The first reading at once, the next ones every 100 ms.
    lastReadMs_ = GetClock().TimeOfDayMs() - kLesenIntervalMs;
    LesenTick();
    if (reading_) {
        timerLesen->start();
    }
}

void THardwareMonitor::StopReading() {
    reading_ = false;
    timerLesen->stop();
    btnLesen->setChecked(false);
}

void THardwareMonitor::LesenTick() {
    if (!reading_) {
        return;
    }
    TvarexHard& h = Varex();
    // Operation takes the inputs over; without ports there is nothing to read.
    if (RunCount.load() > 0 || editor_.OperationLocked() || h.PortSimulation() != 0) {
        StopReading();
        return;
    }
    const std::int64_t now = GetClock().TimeOfDayMs();
    if (ElapsedMs(lastReadMs_, now) < kLesenIntervalMs) {
        return;
    }
    lastReadMs_ = now;
    try {
        std::int32_t block = 0;
        std::int32_t hblock = 0;
        std::int32_t melder = 0;
        std::int32_t kz = 0;
        h.ScanOccupancy(block, hblock, melder, kz);
        std::int32_t taster = 0;
        std::int32_t htaster = 0;
        std::int32_t taster1 = 0;
        std::int32_t taster2 = 0;
        h.ScanButtons(taster, htaster, taster1, taster2);
    } catch (const std::exception& e) {
        StopReading();
        GetPrompter().ShowMessage(e.what());
        return;
    }
    shVarex2Show();
}

void THardwareMonitor::EndCardTest() {
    StopReading();
    EndOutputTest();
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
