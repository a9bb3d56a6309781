#pragma once
// The editor's hardware monitor: the pages "Varex 1" (the output images and LEDs of the
// hardware component as lists, one entry per channel) and "Varex 2" (the occupancy images,
// where a click marks an entry occupied and a double click frees it, the push buttons, "Alle
// Melder aus", the switch btnHard, the train-movement simulation and the display check boxes).
//
// With the ports reached and operation off, the pages also test the card's wiring one thing at
// a time: on "Varex 1" a double click on an entry switches that output at the card (a block's
// drive power at the test step, an auxiliary block's power, an LED on or off, a turnout's other
// coil or a signal coil pulsed for its pulse time); on "Varex 2" "Karte lesen" reads the card's
// inputs into the lists every 100 ms. The test never runs while operation is on: it is refused
// then, and the start of operation ends it first (TfVedit::SetOperationLocked), as leaving its
// page does. Ending it switches off again, at the card, every output it switched on.
//
// The lists are snapshots: they are filled when their page is shown or "Refresh" is pressed.
// The GUI thread writes single image bytes; the control thread reads them in its next cycle.
// While HardwareAktiv is 1 the control engine's next input scan overwrites the occupancy set
// here; with "Hardware = False" it stays.
//
// The simulation's "Auto" runs one step (engine/train_simulation.h) every 500 ms of the
// program's clock: a short poll compares the clock's time with that of the last step, so a
// manual clock drives it in tests.
#include "engine/train_simulation.h"

#include <QObject>

#include <cstdint>
#include <set>
#include <string>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTimer;
class QWidget;

namespace varex {

class TfVedit;
class TNumEdit;

namespace vedit {

// Entry texts of the lists, n the channel number as listed, v the image byte.
// Output bytes: "007/ 154", or "007/ -" for 0.
std::string ByteEntry(int n, int v);
// LEDs: "0012X" lit, "0012o" dark.
std::string LedEntry(int n, int v);
// Occupancy: "003/ X" occupied, "003/ -" free.
std::string OccupancyEntry(int n, int v);
// Push buttons, by their number in the layout data: "0005/ X" pressed, "1012/ -" not.
std::string ButtonEntry(int n, int v);

class THardwareMonitor : public QObject {
public:
    // Builds the controls on the sheets of "Varex 1" and "Varex 2" (where the editor has put
    // btnHard and btnAlleMelderAus).
    THardwareMonitor(TfVedit& editor, QWidget* varex1, QWidget* varex2);
    ~THardwareMonitor() override;

    // The page's lists filled anew from the images (its show event and "Refresh").
    void shVarexShow();
    void shVarex2Show();
    // Simulated occupancy of entry k (from 0) of LBox7 (blocks), LBox8 (auxiliary blocks),
    // LBox9 (detectors): a click occupies, a double click frees.
    void LBox7Click(int k);
    void LBox7DblClick(int k);
    void LBox8Click(int k);
    void LBox8DblClick(int k);
    void LBox9Click(int k);
    void LBox9DblClick(int k);
    // "Alle Melder aus": every occupancy and push-button input freed, "Varex 2" shown anew.
    void btnAlleMelderAusClick();

    // ---- the card's wiring tested (ports reached, operation off; refused with a message
    // otherwise)
    // "Varex 1", a double click on entry k (from 0): block k + 1's drive power on at the test
    // step (eStufe, forward) or off again (LBox1 and LBox2); auxiliary block k + 1's power on
    // or off (LBox3); turnout k + 1's other coil pulsed for its card's pulse time (LBox4);
    // signal coil output k + 1 pulsed for the default pulse time (LBox6); LED k + 1 of chain
    // 1 .. 3 on or off (Lled1 .. Lled3). The entry shows the new state.
    void BlockDblClick(int k);
    void LBox3DblClick(int k);
    void LBox4DblClick(int k);
    void LBox6DblClick(int k);
    void LedDblClick(int chain, int k);
    // "Karte lesen" (a toggle on "Varex 2"): the card's inputs (occupancy and push buttons)
    // read into the images and the lists every 100 ms of the program's clock, until pressed
    // again, the page is left or operation starts.
    void btnLesenClick();
    // The reading's poll: a reading when 100 ms of the program's clock have passed.
    void LesenTick();
    bool Reading() const { return reading_; }
    // Ends the test: the reading stopped, and every output the test switched on switched off,
    // in the images and (operation off) at the card.
    void EndCardTest();
    // The step a block's test power drives at (0 .. 15).
    int TestStep() const;

    // What the simulation's train field takes (its hint).
    static constexpr const char* kZugSimuHint =
        "Index des Zuges in der Zugtabelle, 1 bis 400 (nicht die Zugnummer)";

    // "Setzen": the simulation follows train NrZugSimu; "Auto" and "Step" enabled. A text
    // that names no train index 1 .. 400 (a train number such as 1001 typed in its place) is
    // refused with a message and sets nothing.
    void btnZugSimuSetClick();
    // "Auto": the timer stopped (and the simulation ended) when it runs, else started.
    void btnZugSimuClick();
    // One simulation step ("Step" and each tick of the timer); a stop of the simulation ends
    // it with its message in status panel 0.
    void timerZugSimuTimer();
    // The timer's poll: a step when 500 ms of the program's clock have passed since the last.
    void ZugSimuTick();
    bool ZugSimuRunning() const { return running_; }
    TTrainSimulation& Simulation() { return sim_; }

    // "Varex 1"
    QListWidget* LBox1 = nullptr; // BlockDat
    QListWidget* LBox2 = nullptr; // BlockEin
    QListWidget* LBox3 = nullptr; // HBlockEin
    QListWidget* LBox4 = nullptr; // WeichenLage
    QListWidget* LBox6 = nullptr; // SignalDat
    QListWidget* Lled1 = nullptr;
    QListWidget* Lled2 = nullptr;
    QListWidget* Lled3 = nullptr;
    QPushButton* btnRefresh1 = nullptr;
    TNumEdit* eStufe = nullptr; // the test step of a block's drive power
    // "Varex 2"
    QListWidget* LBox7 = nullptr;  // BlockMel
    QListWidget* LBox8 = nullptr;  // HBlockMel
    QListWidget* LBox9 = nullptr;  // MelderBelegt
    QListWidget* LBox10 = nullptr; // TasterEin, by button number
    QPushButton* btnRefresh2 = nullptr;
    QPushButton* btnLesen = nullptr; // "Karte lesen", a toggle
    QTimer* timerLesen = nullptr;
    TNumEdit* NrZugSimu = nullptr;
    QPushButton* btnZugSimuSet = nullptr;
    QPushButton* btnZugSimu = nullptr; // "Auto", a toggle
    QPushButton* btnZugStep = nullptr;
    QTimer* timerZugSimu = nullptr;
    QCheckBox* cbAnzeigen = nullptr;
    QCheckBox* cbShowBlock = nullptr;
    QCheckBox* cbShowGleis = nullptr;
    QCheckBox* cbShowWeiche = nullptr;
    QCheckBox* cbShowSignal = nullptr;
    QCheckBox* cbShowSonst = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildVarex1(QWidget* sheet);
    void BuildVarex2(QWidget* sheet);
    void StopSimulation();
    // Whether the card may be tested now; if not, says why.
    bool CardTestAllowed() const;
    void EndOutputTest();
    void StopReading();
    void FillButtons();

    TfVedit& editor_;
    QWidget* varex1_;
    QWidget* varex2_;
    TTrainSimulation sim_;
    bool running_ = false;
    std::int64_t lastStepMs_ = 0;
    bool reading_ = false;
    std::int64_t lastReadMs_ = 0;
    // What the test switched on: blocks, auxiliary blocks, LEDs (by layout number).
    std::set<int> testBlocks_;
    std::set<int> testAux_;
    std::set<int> testLeds_;
};

} // namespace vedit
} // namespace varex
