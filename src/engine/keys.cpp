#include "engine/keys.h"

#include "data/config.h"
#include "data/schalter_tab.h"
#include "data/stellpult.h"
#include "data/tastenbefehl_tab.h"
#include "data/tastenbefehle.h"
#include "data/varexhard.h"
#include "engine/cab_speed.h"
#include "engine/engine_state.h"
#include "engine/keypad.h"
#include "engine/panel_sink.h"
#include "engine/thread_state.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <cstdint>
#include <utility>

namespace varex {

namespace {

// The key stage runs the command processor on a placed command in its tenth run after it.
constexpr int kArmedRunsUntilCommand = 10;

void ScanButtons() {
    std::int32_t taster = 0;
    std::int32_t htaster = 0;
    std::int32_t taster1 = 0;
    std::int32_t taster2 = 0;
    Varex().ScanButtons(taster, htaster, taster1, taster2);
}

void RunIfCab(PanelHandler handler) {
    if (CabTrain.load() != 0) {
        GetPanelSink().RunHandler(handler);
    }
}

// Every desk key field equal to button b, in the desk's order; several fields may hold the
// same button, and each runs.
void DeskKeys(TThreadState& thread, int b) {
    const TvarexPult& p = Stellpult;
    const struct {
        std::int16_t field;
        KeypadKey key;
    } letters[] = {{p.Va, KeypadKey::A},   {p.Vb, KeypadKey::B},    {p.Vc, KeypadKey::C},
                   {p.Vs, KeypadKey::S},   {p.Vhp2, KeypadKey::H2}, {p.Vhp3, KeypadKey::H3},
                   {p.Vmin, KeypadKey::U}, {p.Vmax, KeypadKey::O}};
    for (const auto& letter : letters) {
        if (letter.field == b) {
            KeypadLetter(thread, letter.key);
        }
    }
    if (p.Vplus == b) {
        TempoPlus(kTempoCoarse);
    }
    if (p.Vminus == b) {
        TempoMinus(kTempoCoarse);
    }
    if (p.Rv == b) {
        RunIfCab(PanelHandler::btnVwClickForward);
    }
    if (p.Rr == b) {
        RunIfCab(PanelHandler::btnVwClickBackward);
    }
    if (p.GHalt == b) {
        GeneralStopKey();
    }
    if (p.EHalt == b) {
        GetPanelSink().RunHandler(PanelHandler::lbNotHClick);
    }
    if (p.Rangier == b) {
        RunIfCab(PanelHandler::btnRangierClick);
    }
    if (p.KU == b) {
        RunIfCab(PanelHandler::lbKUClick);
    }
    if (p.FstH == b) {
        RunIfCab(PanelHandler::lbFstClick);
    }
    if (p.InAct == b) {
        RunIfCab(PanelHandler::lbZugNrClick);
    }
    if (p.Rte == b) {
        GetPanelSink().RunHandler(PanelHandler::lbRouteClick);
    }
    if (p.Fpl == b) {
        GetPanelSink().RunHandler(PanelHandler::lbFplClick);
    }
    for (int k = 0; k <= 15; ++k) {
        if (p.V[k] == b) {
            TempoVT(k);
        }
    }
    for (int k = 0; k <= 11; ++k) {
        if (p.ZB[k] == b) {
            KeypadDigit(thread, k);
        }
    }
}

// The switches that the key stage keeps: every defined switch outside 512 .. 1000 is off until
// its button is found pressed again.
void SwitchesOff() {
    TvarexHard& hard = Varex();
    // Read through the const table: only a switch that is on is opened for its write (the
    // flight recorder notes every record opened).
    for (int n = 0; n <= MaxSchalter; ++n) {
        const TvarexSchalter& s = std::as_const(SchalterTab)[n];
        if (s.InUse != 0 && (n < 512 || n > 1000)) {
            if (s.bEin != 0) {
                SchalterTab[n].bEin = 0;
            }
            hard.SetLed(s.Led, 0);
        }
    }
}

} // namespace

TKeyState KeyMemory;

int ButtonNumber(int index) {
    if (index <= 512) {
        return index;
    }
    return index <= 1024 ? index + 488 : index + 976;
}

int ButtonIndex(int number) {
    if (number >= 1 && number <= 512) {
        return number;
    }
    if (number >= 1001 && number <= 1512) {
        return number - 488;
    }
    if (number >= 2001 && number <= 2512) {
        return number - 976;
    }
    return 0;
}

bool ButtonPressed(int number) {
    const int index = ButtonIndex(number);
    return index > 0 && Varex().TasterEin[index] != 0;
}

std::string ButtonPairKey(int first, int second) {
    return IntToStrZero(first, 4) + IntToStrZero(second, 4);
}

int FindButtonPair(const std::string& key) {
    return TastenBefehlZeile(key);
}

void EncoderReset(TThreadState&) {
    KeyMemory = TKeyState{};
}

void EncoderPoll(TThreadState&) {
    const TvarexPult& p = Stellpult;
    ScanButtons();
    if (ButtonPressed(p.DrehTast)) {
        TempoVT(0);
    }
    const int state = (ButtonPressed(p.DrehA) ? 2 : 0) + (ButtonPressed(p.DrehB) ? 1 : 0);
    if (state == KeyMemory.encoderState) {
        return;
    }
    const int change = state ^ KeyMemory.encoderState;
    if (change == KeyMemory.encoderChange) {
        if (change == 2) {
            TempoPlus(kTempoFine);
        } else if (change == 1) {
            TempoMinus(kTempoFine);
        }
    }
    KeyMemory.encoderState = state;
    KeyMemory.encoderChange = change;
}

void KeyStage(TThreadState& thread) {
    PanelSink& sink = GetPanelSink();
    if (ArmedRounds != 0) {
        ArmedRounds = static_cast<std::int16_t>(ArmedRounds + 1);
        if (ArmedRounds >= kArmedRunsUntilCommand) {
            // The window runs it as a push-button command: without "KF1"/"KF2".
            sink.RunHandler(PanelHandler::btnVerarbClick);
            ArmedRounds = 0;
        }
        return;
    }
    const TvarexPult& p = Stellpult;
    if (HardwareAktiv.load() != 0) {
        // With an encoder, its poll has read the buttons.
        if (p.DrehA == 0) {
            ScanButtons();
        }
        SwitchesOff();
    }
    // In simulation the button image holds the simulated presses: a scan would overwrite them
    // with the last real inputs.

    // The first two pressed buttons that are neither encoder inputs nor switches.
    TvarexHard& hard = Varex();
    int pressed[2] = {0, 0};
    int found = 0;
    for (int index = 1; index <= hard.TasterEin.high && found < 2; ++index) {
        if (hard.TasterEin[index] == 0) {
            continue;
        }
        const int number = ButtonNumber(index);
        if (number == p.DrehA || number == p.DrehB) {
            continue;
        }
        TvarexSchalter& s = SchalterTab[number];
        if (s.InUse != 0) {
            s.bEin = 1;
            hard.SetLed(s.Led, 1);
            continue;
        }
        pressed[found++] = number;
    }
    if (found == 0) {
        KeyMemory.first = 0;
        KeyMemory.second = 0;
        KeyMemory.lastDesk = 0;
        KeyMemory.lastPair.clear();
        return;
    }

    const bool editor = EditorVisible.load();
    if (KeyMemory.first == 0) {
        KeyMemory.first = pressed[0];
        if (editor) {
            sink.SetStatusPanel(3, IntToStr(KeyMemory.first));
        }
    }
    if (found == 2) {
        if (pressed[0] == KeyMemory.first) {
            KeyMemory.second = pressed[1];
        } else if (pressed[1] == KeyMemory.first) {
            KeyMemory.second = pressed[0];
        }
        if (editor) {
            sink.SetStatusPanel(4, IntToStr(KeyMemory.second));
        }
    } else {
        KeyMemory.second = KeyMemory.first;
    }

    const std::string key = ButtonPairKey(KeyMemory.first, KeyMemory.second);
    if (key != KeyMemory.lastPair) {
        const int row = FindButtonPair(key);
        if (row >= 0) {
            // The command of the row found, from the same table entry as its key.
            const std::string command = std::as_const(TastenBefehlTab)[row].Befehl.str();
            sink.PlaceCommand(CommandSource::Tastenpaar, Win1252ToUtf8(command));
            sink.PlaySound(!command.empty() && command[0] == '#' ? "ping.wav" : "ding.wav");
            ArmedRounds = 1;
            KeyMemory.lastPair = key;
        }
    }
    if (KeyMemory.first != KeyMemory.lastDesk) {
        DeskKeys(thread, KeyMemory.first);
        KeyMemory.lastDesk = KeyMemory.first;
    }
}

} // namespace varex
