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
#include <optional>
#include <string>
#include <vector>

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

    // What the main window shows, part by part, read from its widgets (engine/window_view.h).
    TViewTexts WindowView() const;

private:
    // What this window last showed of the engine's copies (none: not yet).
    struct Shown {
        std::optional<std::vector<int>> trains;
        std::optional<std::string> ein, vq, zw;
        std::optional<int> cab;
        std::optional<bool> stop;
        std::optional<std::string> buttons;
    };
    void Tick();
    void ShowState();
    // A run's first picture on the main window.
    void ShowRun();
    // The main window's train list as the engine's copy has it.
    void ShowTrainList();
    // The lines, "ZW", the cab, the buttons and the train list where the copies changed.
    void ShowCopies();
    // At a view check the replay met: what the main window shows against the recording.
    void CompareView(const TViewChecks& recorded);

    TfTolvane& main_;
    std::unique_ptr<TFlightReplay> replay_;
    QTimer* timer_ = nullptr;
    std::unique_ptr<QElapsedTimer> clock_;
    std::int64_t playedFrom_ = 0; // recorded time when playing began
    Shown shown_;
};

} // namespace varex
