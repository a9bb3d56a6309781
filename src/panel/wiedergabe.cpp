#include "panel/wiedergabe.h"

#include "commands/betriebsprotokoll.h"
#include "data/layoutwindows.h"
#include "data/zug_tab.h"
#include "engine/drive.h"
#include "engine/engine_state.h"
#include "engine/flight_tape.h"
#include "engine/window_view.h"
#include "panel/tolvane.h"
#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace varex {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The speeds offered: real time times the factor (0: as fast as it goes).
constexpr int kSpeeds[] = {1, 2, 5, 10, 50, 0};

} // namespace

TfWiedergabe::TfWiedergabe(TfTolvane& main, std::unique_ptr<TFlightReplay> replay)
    : main_(main), replay_(std::move(replay)), clock_(std::make_unique<QElapsedTimer>()) {
    setObjectName("TfWiedergabe");
    setWindowTitle("Wiedergabe - " + Q(replay_->LayoutName()));
    auto* layout = new QVBoxLayout(this);
    auto* summary = new QLabel(Q(replay_->File().summary), this);
    summary->setObjectName("lbSummary");
    layout->addWidget(summary);
    auto* row = new QHBoxLayout;
    btnPlay = new QPushButton("Abspielen", this);
    btnPlay->setObjectName("btnPlay");
    btnStep = new QPushButton("Einzelzyklus", this);
    btnStep->setObjectName("btnStep");
    cbSpeed = new QComboBox(this);
    cbSpeed->setObjectName("cbSpeed");
    for (int speed : kSpeeds) {
        cbSpeed->addItem(speed == 0 ? QString("so schnell wie möglich")
                                    : QString("%1-fach").arg(speed));
    }
    row->addWidget(btnPlay);
    row->addWidget(btnStep);
    row->addWidget(cbSpeed);
    layout->addLayout(row);
    lbTime = new QLabel(this);
    lbTime->setObjectName("lbTime");
    layout->addWidget(lbTime);
    lbState = new QLabel(this);
    lbState->setObjectName("lbState");
    lbState->setWordWrap(true);
    layout->addWidget(lbState);

    timer_ = new QTimer(this);
    timer_->setInterval(20);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
    connect(btnPlay, &QPushButton::clicked, this, [this] { PlayPause(); });
    connect(btnStep, &QPushButton::clicked, this, [this] { StepCycle(); });
    connect(cbSpeed, &QComboBox::currentIndexChanged, this, [this] {
        clock_->restart();
        playedFrom_ = replay_->Now();
    });

    // The recording's picture on the main window, each run's as it begins; the operator's own
    // operation stays locked, and the window writes none of the engine's copies meanwhile.
    main_.btnHardwareOn->setEnabled(false);
    main_.replaying = true;
    if (TBetriebsprotokoll* journal = InstalledJournal()) {
        journal->SetReplayedLayout(replay_->LayoutName());
    }
    replay_->OnRunBegins = [this](std::size_t) { ShowRun(); };
    replay_->OnView = [this](const TViewChecks& recorded) { CompareView(recorded); };
    replay_->Install(*main_.varex, GetLayoutWindows());
    ShowState();
}

void TfWiedergabe::ShowRun() {
    shown_ = Shown();
    ShowCopies();
    // The model clock as the run's picture has it (the cycles write it once a second).
    LayoutGuard guard(LayoutLock());
    main_.ShowModelClock(FormatTimeHMS(Modellzeit));
}

void TfWiedergabe::ShowCopies() {
    // What the replayed cycle's copies say the main window showed, written where it changed
    // since this window last showed it (so that what the window shows is compared, not
    // written over, at a view check).
    LayoutGuard guard(LayoutLock());
    if (!shown_.trains || *shown_.trains != TrainList) {
        ShowTrainList();
        shown_.trains = TrainList;
    }
    auto text = [](QLabel* label, std::optional<std::string>& shown, const std::string& now) {
        if (!shown || *shown != now) {
            label->setText(Q(now));
            shown = now;
        }
    };
    text(main_.lbEin, shown_.ein, ShownCommandLine);
    text(main_.lbVQ, shown_.vq, ShownReply);
    text(main_.lbZW, shown_.zw, IntToStrZero(ZwStand.load(), 4));
    const int cab = CabTrain.load();
    if (!shown_.cab || *shown_.cab != cab) {
        const bool train = cab > 0 && TZugTab::InRange(cab);
        main_.ZugNr->setText(train ? Q(IntToStr(cab)) : QString());
        main_.ZugName->setText(train ? Q(Win1252ToUtf8(std::as_const(ZugTab)[cab].Name.str()))
                                     : QString());
        shown_.cab = cab;
    }
    if (const bool stop = GeneralStop.load(); !shown_.stop || *shown_.stop != stop) {
        const QSignalBlocker hold(main_.btnNotHalt);
        main_.btnNotHalt->setChecked(stop);
        shown_.stop = stop;
    }
    if (!shown_.buttons || *shown_.buttons != ShownButtons) {
        main_.ShowButtonStates(ShownButtons);
        shown_.buttons = ShownButtons;
    }
}

TViewTexts TfWiedergabe::WindowView() const {
    TViewTexts t;
    std::string& list = t[static_cast<int>(ViewPart::Zugliste)];
    for (int r = 1; r < main_.grdZug->rowCount(); ++r) {
        auto cell = [&](int c) {
            const QTableWidgetItem* item = main_.grdZug->item(r, c);
            return item != nullptr ? item->text().toStdString() : std::string();
        };
        if (cell(0).empty()) {
            break;
        }
        AddTrainRow(list, cell(0), cell(1), cell(2));
    }
    t[static_cast<int>(ViewPart::Fahrpult)] =
        CabText(main_.ZugNr->text().toStdString(), main_.ZugName->text().toStdString());
    t[static_cast<int>(ViewPart::Ein)] = main_.lbEin->text().toStdString();
    t[static_cast<int>(ViewPart::VQ)] = main_.lbVQ->text().toStdString();
    t[static_cast<int>(ViewPart::ZW)] = main_.lbZW->text().toStdString();
    // (A recording made without the main window noted "Stop" alone.)
    t[static_cast<int>(ViewPart::Knoepfe)] = ButtonsText(
        main_.btnNotHalt->isChecked(), ShownButtons.empty() ? "" : main_.ButtonStates());
    return t;
}

void TfWiedergabe::CompareView(const TViewChecks& recorded) {
    ShowCopies();
    const TViewTexts texts = WindowView();
    const int part = FirstViewDifference(recorded, ViewChecks(texts));
    if (part >= 0) {
        std::string shows = texts[static_cast<std::size_t>(part)];
        std::replace(shows.begin(), shows.end(), '\n', ' ');
        replay_->WindowDiffers(std::string("Ansicht im Fenster: ") + ViewPartName(part) +
                               " zeigt „" + shows + "“, nicht was der Bediener sah");
    }
}

void TfWiedergabe::ShowTrainList() {
    // The list as the recorded cycles read it (the engine's copy, in its order), each train with
    // its block and the drive mark its row showed; from here on the replayed cycles write its
    // cells. Written with the list's signals held: the window's own copy for the engine is the
    // recording's already.
    QAbstractItemModel* rows = main_.grdZug->model();
    const QSignalBlocker hold(rows);
    LayoutGuard guard(LayoutLock());
    main_.grdZug->setRowCount(std::max<int>(static_cast<int>(TrainList.size()) + 1, 2));
    for (int r = 1; r < main_.grdZug->rowCount(); ++r) {
        for (int c = 0; c < main_.grdZug->columnCount(); ++c) {
            main_.grdZug->setItem(r, c, new QTableWidgetItem);
        }
    }
    int row = 1;
    for (int z : TrainList) {
        main_.grdZug->item(row, 0)->setText(Q(IntToStrZero(z, 3)));
        if (TZugTab::InRange(z)) {
            main_.grdZug->item(row, 1)->setText(Q(IntToStrZero(std::as_const(ZugTab)[z].Ort, 3)));
            main_.grdZug->item(row, 2)->setText(Q(TrainMarkText(z)));
        }
        ++row;
    }
    main_.grdZug->viewport()->update();
}

TfWiedergabe::~TfWiedergabe() {
    main_.replaying = false;
    if (TBetriebsprotokoll* journal = InstalledJournal()) {
        journal->SetReplayedLayout({});
    }
}

void TfWiedergabe::PlayPause() {
    if (timer_->isActive()) {
        timer_->stop();
        btnPlay->setText("Abspielen");
        return;
    }
    clock_->restart();
    playedFrom_ = replay_->Now();
    timer_->start();
    btnPlay->setText("Anhalten");
}

void TfWiedergabe::StepCycle() {
    replay_->Step();
    ShowState();
}

void TfWiedergabe::RunTo(std::uint64_t cycle) {
    while (replay_->Cycles() < cycle && replay_->Step()) {
    }
    ShowState();
}

void TfWiedergabe::Tick() {
    const int speed = kSpeeds[std::max(0, cbSpeed->currentIndex())];
    const std::int64_t target = playedFrom_ + clock_->elapsed() * speed;
    QElapsedTimer slice;
    slice.start();
    // At most 15 ms of each tick go to the cycles, so that the windows keep painting.
    auto behind = [&] {
        const std::int64_t d = ElapsedMs(replay_->Now(), target);
        return d > 0 && d < 43200000;
    };
    while (replay_->Running() && slice.elapsed() < 15 && (speed == 0 || behind())) {
        replay_->Step();
    }
    if (!replay_->Running()) {
        timer_->stop();
        btnPlay->setText("Abspielen");
        btnPlay->setEnabled(false);
        btnStep->setEnabled(false);
    }
    ShowState();
}

void TfWiedergabe::ShowState() {
    // The lines, "ZW", the cab, "Stop" and the train list as they stood at the replayed cycle.
    ShowCopies();
    main_.lbZW->adjustSize();
    lbTime->setText(Q("Zeit " + flight::TimeText(replay_->Now()) + ", Zyklus " +
                      std::to_string(replay_->Cycles())));
    if (!replay_->Fault().empty()) {
        lbState->setText(Q(replay_->Fault()));
    } else if (replay_->Difference().found) {
        lbState->setText(Q("Unterschied in " + replay_->Difference().Text()));
    } else if (!replay_->Running()) {
        lbState->setText(
            Q("Ende der Aufzeichnung: gleich, " + std::to_string(replay_->Cycles()) + " Zyklen"));
    }
    if (!replay_->Running()) {
        btnPlay->setEnabled(false);
        btnStep->setEnabled(false);
    }
}

} // namespace varex
