#pragma once
// The replay of a saved recording in the program's own windows ("Tolvane0 --wiedergabe FILE"):
// a small window of its own that plays the recording on the main window (the panel, the train
// list, the command line and the reply line as they were) at real speed, faster, or cycle by
// cycle, with the recorded time shown. The main window's operation is locked meanwhile: the
// recorded cycles are the only ones that run, on the window thread.
#include "commands/flight_link.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QComboBox;
class QElapsedTimer;
class QLabel;
class QPushButton;
class QTimer;

namespace varex {

class TfTolvane;

class TfWiedergabe : public QWidget {
public:
    // Takes the recording read (TFlightReplay) and puts its first picture on the main window.
    // TapeError when the picture cannot be read.
    TfWiedergabe(TfTolvane& main, std::unique_ptr<TFlightReplay> replay);
    ~TfWiedergabe() override;

    // "Abspielen" / "Anhalten"
    void PlayPause();
    // "Einzelzyklus": one recorded cycle.
    void StepCycle();
    // Runs cycles until the recorded time has reached `ms` past the first cycle's (or the
    // recording's end); for tests and "so schnell wie möglich".
    void RunTo(std::uint64_t cycle);
    TFlightReplay& Replay() { return *replay_; }

    QPushButton* btnPlay = nullptr;
    QPushButton* btnStep = nullptr;
    QComboBox* cbSpeed = nullptr;
    QLabel* lbTime = nullptr;
    QLabel* lbState = nullptr;

private:
    void Tick();
    void ShowState();
    // The main window's train list as the recording's first picture has it.
    void ShowTrainList();
    void Event(const TFlightEvent& event);

    TfTolvane& main_;
    std::unique_ptr<TFlightReplay> replay_;
    QTimer* timer_ = nullptr;
    std::unique_ptr<QElapsedTimer> clock_;
    std::int64_t playedFrom_ = 0; // recorded time when playing began
};

} // namespace varex
