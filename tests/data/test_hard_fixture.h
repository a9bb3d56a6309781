#pragma once
// Shared pieces of the hardware component tests.
#include "data/varexhard.h"
#include "platform/prompter.h"
#include "support/emulated_board.h"
#include "support/recording_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex::test {

// Records the notices the component shows.
class NoticePrompter : public Prompter {
public:
    void ShowMessage(const std::string& text) override { notices.push_back(text); }
    MsgResult MessageDlg(const std::string& text, MsgKind, MsgButtons) override {
        notices.push_back(text);
        return MsgResult::No;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileName(const FileDialogOptions&, std::string&) override { return false; }
    bool SaveFileName(const FileDialogOptions&, std::string&) override { return false; }
    std::vector<std::string> notices;
};

class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter& p) { SetPrompter(&p); }
    ~ScopedPrompter() { SetPrompter(nullptr); }
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;
};

inline std::vector<PortAccess> operator+(std::vector<PortAccess> a,
                                         const std::vector<PortAccess>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<PortAccess> Repeat(int times, const std::vector<PortAccess>& part) {
    std::vector<PortAccess> out;
    for (int i = 0; i < times; ++i) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The largest configuration: 64 block cards (the limit of the input image), 64 auxiliary and
// 64 detector cards, 32 turnout and 32 signal cards, 16 cards on each button chain and 25 on
// each LED chain.
inline void SetMaximumCounts(TvarexHard& hard) {
    hard.BlockAnzahl = 128;
    hard.HBlockAnzahl = 256;
    hard.MelderAnzahl = 512;
    hard.WeichenAnzahl = 256;
    hard.SignalAnzahl = 512;
    hard.Taster1Anzahl = 512;
    hard.Taster2Anzahl = 512;
    hard.Led1Anzahl = 800;
    hard.Led2Anzahl = 800;
    hard.Led3Anzahl = 800;
    hard.EinDatenBytes = 512;
}

// A sequence of every kind of port operation: chains reset, blocks, LEDs, a turnout pulse with
// an input scan during it, a signal pulse, the watchdog, the LEDs cleared.
inline void RunMixedSequence(TvarexHard& hard) {
    hard.ResetChains();
    hard.SetBlockDrive(1, true, 1, 5);
    hard.SetBlockSection(2, true);
    hard.WriteBlocks();
    hard.SetLed(7, 1);
    hard.SetLed(1008, 1);
    hard.SetLed(2009, 1);
    hard.WriteLeds();
    hard.StartTurnoutPulse(2, 2);
    hard.ReadInputs();
    hard.EndTurnoutPulse();
    hard.StartSignalPulse(3);
    hard.EndSignalPulse();
    hard.WatchdogHigh();
    hard.WatchdogLow();
    hard.ClearLeds();
}

// The installed emulated hardware, with the board's coil chains as long as the given turnout
// and signal counts make them, and a prompter that records the component's notices.
class BoardFixture : public EmulatedHardware {
public:
    explicit BoardFixture(int turnouts = 256, int signals = 512)
        : EmulatedHardware(BoardShape{2 * turnouts, signals, 1600, 800, 800, 1024}),
          prompter(notices) {}

    NoticePrompter notices;
    ScopedPrompter prompter;
};

} // namespace varex::test
