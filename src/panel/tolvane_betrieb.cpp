// The main window: operation on and off ("Varex ein", "Varex aus"), the tidy-up after the
// control thread has ended, and "Warteliste leeren".
//
// The control thread runs while "Varex ein" stays down (the engine-side copy OperationSwitch).
// Its end is handed to the GUI thread (trdActionDone); the tidy-up waits three seconds through
// the window's wait component, which keeps handling events, and only then does the panel count
// operation as off: "Varex ein" is refused until then, so the tidy-up of one run can never
// overlap the next run.
#include "commands/flight_link.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/layout_hold.h"
#include "data/program_events.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/vaction.h"
#include "panel/panel_sink_qt.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include <exception>
#include <utility>
#include <vector>

namespace varex {

// The window's operation state.
struct TBetrieb {
    explicit TBetrieb(QObject* window) : sink(window) {}
    ~TBetrieb() {
        // The window goes while a control thread runs: the thread ends after its cycle.
        if (action) {
            OperationSwitch = false;
            action->Join();
        }
        recording.reset();
        RemovePanelSink(&sink);
    }
    TBetrieb(const TBetrieb&) = delete;
    TBetrieb& operator=(const TBetrieb&) = delete;

    QtPanelSink sink;
    // The running control thread, until its end has been handled, and its recording.
    std::unique_ptr<trdAction> action;
    std::unique_ptr<TFlightRecording> recording;
    // Number of the current run; an end notice of another run is ignored.
    std::uint64_t run = 0;
    // The tidy-up after a thread's end has not finished yet.
    bool tidying = false;
};

namespace {

void SetEditorLocked(bool locked) {
    if (EditorWindow != nullptr) {
        EditorWindow->SetOperationLocked(locked);
    }
}

// In simulation the trains start where they stand: the block of every placed train is marked
// occupied in the input image (for a block above the auxiliary range, its first configured
// detector). A place outside the block table is no block and is not marked.
void MarkTrainPlaces(TvarexHard& hard) {
    LayoutGuard guard(LayoutLock());
    const int blocks = hard.BlockAnzahl;
    const int hblocks = hard.HBlockAnzahl;
    const int detectors = hard.MelderAnzahl;
    for (int t = 1; t <= MaxZuege; ++t) {
        const int b = std::as_const(ZugTab)[t].Ort;
        if (b <= 0 || b > MaxBloecke) {
            continue;
        }
        if (b <= blocks) {
            hard.BlockMel[b] = 1;
        } else if (b > 200) {
            if (b - 200 <= hblocks) {
                hard.HBlockMel[b - 200] = 1;
            } else {
                const TvarexBlock& block = std::as_const(BlockTab)[b];
                int d = 0;
                for (int field : {block.HPv, block.HPr, block.BPv, block.BPr}) {
                    if (field != 0) {
                        d = field;
                        break;
                    }
                }
                if (d > 0 && d <= detectors) {
                    hard.MelderBelegt[d] = 1;
                }
            }
        }
    }
}

} // namespace

TFlightRecording* TfTolvane::Recording() const {
    return betrieb_ != nullptr ? betrieb_->recording.get() : nullptr;
}

void TfTolvane::StartRecording() {
    TBetrieb& b = *betrieb_;
    recordingOffered_ = false;
    if (!AufzeichnungEin.load()) {
        return;
    }
    // The recording's first picture holds the lines and the buttons as they stand.
    NoteShownLines();
    try {
        b.recording = std::make_unique<TFlightRecording>(
            *b.action, *varex,
            TFlightRecorder::Options{AufzeichnungOrdner(), AufzeichnungMinuten.load(),
                                     VAREX_FILE_VERSION, ExtractFileName(DatenDatei)});
        // Trouble of its writing (a full disk) is told once; operation goes on.
        // (The writer ends with the recording, before the window.)
        b.recording->Recorder().Store()->SetReport([this](const std::string& text) {
            QMetaObject::invokeMethod(
                this,
                [text] {
                    GetPrompter().ShowMessage(text);
                    NoteProgramEvent(ProgramEvent::Fault, text);
                },
                Qt::QueuedConnection);
        });
    } catch (const std::exception& e) {
        // Operation goes on without a recording.
        b.recording.reset();
        GetPrompter().ShowMessage(std::string("Aufzeichnung nicht möglich: ") + e.what());
    }
}

QtPanelSink& TfTolvane::Sink() {
    return betrieb_->sink;
}

bool TfTolvane::BetriebAktiv() const {
    return betrieb_ != nullptr && (betrieb_->action != nullptr || betrieb_->tidying);
}

void TfTolvane::ConnectBetrieb() {
    betrieb_ = std::make_shared<TBetrieb>(this);
    QtPanelSink& sink = betrieb_->sink;
    const std::pair<PanelControl, QWidget*> controls[] = {
        {PanelControl::lUmlauf, lUmlauf},   {PanelControl::lbVQ, lbVQ},
        {PanelControl::lbInfo, lbInfo},     {PanelControl::btnQuit, btnQuit},
        {PanelControl::lbAListe, lbAListe}, {PanelControl::lbZeit, lbZeit},
        {PanelControl::lbWL, lbWL},         {PanelControl::Image1, Images[0]},
        {PanelControl::Image2, Images[1]},  {PanelControl::Image3, Images[2]},
        {PanelControl::Image4, Images[3]},  {PanelControl::pBlue, pBlue},
        {PanelControl::pYellow, pYellow},   {PanelControl::pRed, pRed},
        {PanelControl::pWhite, pWhite},     {PanelControl::pGreen, pGreen},
        {PanelControl::lbErr, lbErr},       {PanelControl::btnNotHalt, btnNotHalt},
        {PanelControl::grdZug, grdZug},     {PanelControl::lbRteEin, lbRteEin},
        {PanelControl::lbFplEin, lbFplEin}, {PanelControl::iFoto, iFoto},
    };
    for (const auto& [control, widget] : controls) {
        if (widget != nullptr) {
            sink.Register(control, widget);
        }
    }
    for (int i = 0; i <= 6; ++i) {
        if (FstFolgeLabels[i] != nullptr) {
            sink.Register(FstFolgeLabel(i), FstFolgeLabels[i]);
        }
    }
    // The engine's copy of the train list: the numbers of column 0, whenever they change. Read
    // from the list's model, which lives as long as its signals come.
    QAbstractItemModel* rows = grdZug->model();
    auto trainList = [rows] {
        if (TfTolvane::replaying) {
            return; // a replay's list is the recording's
        }
        std::vector<int> trains;
        for (int row = 1; row < rows->rowCount(); ++row) {
            const QString cell = rows->index(row, 0).data().toString();
            if (cell.isEmpty()) {
                break;
            }
            trains.push_back(StrToIntDef(cell.toStdString(), 0));
        }
        LayoutGuard guard(LayoutLock());
        SetTrainList(std::move(trains));
    };
    connect(rows, &QAbstractItemModel::dataChanged, rows,
            [trainList](const QModelIndex& from, const QModelIndex&) {
                if (from.column() == 0) {
                    trainList();
                }
            });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(rows, signal, rows, trainList);
    }
    connect(rows, &QAbstractItemModel::layoutChanged, rows, trainList);
    connect(rows, &QAbstractItemModel::modelReset, rows, trainList);
    sink.RegisterHandler(PanelHandler::btnHardwareOffClick, [this] { btnHardwareOffClick(); });
    sink.SetStatusBar([](int panel, const QString& text) {
        if (EditorWindow != nullptr) {
            EditorWindow->SetStatusPanel(panel, text.toStdString());
        }
    });
    // What the end of the thread enables again, on the editor's train page.
    for (PanelControl control : {PanelControl::btnZugEdit, PanelControl::lBetrStd}) {
        sink.RegisterEnabled(control, [control](bool enabled) {
            if (EditorWindow != nullptr) {
                EditorWindow->SetControlEnabled(control, enabled);
            }
        });
    }
    SetPanelSink(&sink);

    connect(btnHardwareOn, &QPushButton::clicked, this, [this] { btnHardwareOnClick(); });
    connect(btnHardwareOff, &QPushButton::clicked, this, [this] { btnHardwareOffClick(); });
    // Releasing "Varex ein" (by "Varex aus", same group) ends the control loop after its cycle.
    connect(btnHardwareOn, &QPushButton::toggled, this, [this](bool down) {
        if (!down && OperationSwitch.exchange(false) && betrieb_->action != nullptr) {
            NoteProgramEvent(ProgramEvent::OperationOff);
        }
    });
    connect(btnNotHalt, &QPushButton::toggled, this, [](bool down) { GeneralStop = down; });
    connect(btnNotHalt, &QPushButton::clicked, this, [this] { btnNotHaltClick(); });
    // The engine runs it with its report of an error.
    sink.RegisterHandler(PanelHandler::btnNotHaltClick, [this] {
        btnNotHaltClick();
        OfferRecordingAfterError();
    });
    if (mnuWarteliste != nullptr) {
        connect(mnuWarteliste, &QAction::triggered, this, [this] { Wart1Click(); });
    }
}

void TfTolvane::btnHardwareOnClick() {
    TBetrieb& b = *betrieb_;
    if (BetriebAktiv()) {
        // A second press while a thread runs changes nothing. While the last thread finishes or
        // is being tidied up, the press is refused and "Varex aus" stays down.
        if (b.action == nullptr || !OperationSwitch.load()) {
            btnHardwareOff->setChecked(true);
        }
        return;
    }
    // A layout another program has open is only looked at here (data/layout_hold.h).
    if (const std::string lookOnly = LayoutLookOnly(); !lookOnly.empty()) {
        btnHardwareOff->setChecked(true);
        GetPrompter().ShowMessage(lookOnly);
        return;
    }
    try {
        if (!lbSimu->isHidden()) {
            MarkTrainPlaces(*varex);
        }
        SetEditorLocked(true);
        btnNotHalt->setChecked(true);
        GeneralStop = true;
        QPalette p = btnNotHalt->palette();
        p.setColor(QPalette::ButtonText, QColor(255, 0, 0));
        btnNotHalt->setPalette(p);

        OperationSwitch = true;
        b.run += 1;
        const std::uint64_t run = b.run;
        b.action = std::make_unique<trdAction>(*varex); // opens the command lists: RunCount 1
        StartRecording();
        TfTolvane* self = this;
        // The window outlives the thread (its operation state joins the thread), so the end
        // notice can always be posted to it.
        b.action->Start([self, run] {
            QMetaObject::invokeMethod(
                self, [self, run] { self->trdActionDone(run); }, Qt::QueuedConnection);
        });
        NoteProgramEvent(ProgramEvent::OperationOn);
    } catch (const std::exception& e) {
        // The thread could not be started: operation stays off.
        OperationSwitch = false;
        b.action.reset();
        CloseCommandLists();
        SetEditorLocked(false);
        btnHardwareOff->setChecked(true);
        TellFault(e.what());
    }
}

// The output images are the control cycle's: the GUI thread writes them between two cycles,
// under the layout lock (never while a stage, or the self-check beside it, runs).
void TfTolvane::btnHardwareOffClick() {
    LayoutGuard layout(LayoutLock());
    varex->ClearBlocks();
}

void TfTolvane::trdActionDone(std::uint64_t run) {
    TBetrieb& b = *betrieb_;
    if (run != b.run || b.action == nullptr) {
        return;
    }
    b.action->Join();
    b.recording.reset();
    b.action.reset();
    b.tidying = true;
    try {
        varex->ClearLeds();
        // The cleared block image is written out here: the thread's last cycle need not have
        // run its drive stage after "Varex aus" cleared the image.
        varex->ClearBlocks();
        varex->WriteBlocks();
        varex->EndTurnoutPulse();
    } catch (const VarexError& e) {
        // A chain length beyond its image: reported; the tidy-up goes on.
        TellFault(e.what());
    }
    QPointer<TfTolvane> alive(this);
    Wait.SleepMs(3000);
    if (alive.isNull()) {
        return;
    }
    lUmlauf->setText("AUS");
    btnNotHalt->setChecked(true);
    GeneralStop = true;
    QPalette p = btnNotHalt->palette();
    p.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    btnNotHalt->setPalette(p);
    SetEditorLocked(false);
    b.tidying = false;
}

void TfTolvane::btnNotHaltClick() {
    const bool down = btnNotHalt->isChecked();
    GeneralStop = down;
    if (down) {
        LayoutGuard layout(LayoutLock());
        varex->ClearBlocks();
    }
    QPalette p = btnNotHalt->palette();
    p.setColor(QPalette::ButtonText, down ? QColor(255, 0, 0) : QColor(0, 128, 0));
    btnNotHalt->setPalette(p);
    try {
        LayoutGuard layout(LayoutLock());
        varex->SetLed(Stellpult.LGHalt, down ? 1 : 0);
    } catch (const VarexError& e) {
        // A desk LED number outside its chain: reported; the button's state holds all the same.
        TellFault(e.what());
    }
}

void TfTolvane::Wart1Click() {
    {
        LayoutGuard layout(LayoutLock());
        varex->ClearBlocks();
    }
    QPalette p = btnNotHalt->palette();
    p.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    btnNotHalt->setPalette(p);
    try {
        LayoutGuard layout(LayoutLock());
        varex->SetLed(Stellpult.LGHalt, 1);
    } catch (const VarexError& e) {
        // A desk LED number outside its chain: reported; the general stop is engaged all the
        // same.
        TellFault(e.what());
    }
    btnNotHalt->setChecked(true);
    GeneralStop = true;
    if (ClearDeferredList()) {
        lbAListe->clear();
    }
}

} // namespace varex
