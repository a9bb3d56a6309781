#pragma once
// The main window: the track views, the train list column, the command-line strip with its
// indicators and operation buttons, the cab, the menus; the reset of the panel's operating
// state at creation and the hardware reset.
#include "commands/command_panel.h"
#include "data/sleeper.h"
#include "gui/view_panel.h"
#include "gui/window_links.h"
#include "platform/checked.h"
#include "symbols/raster.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QCloseEvent;
class QButtonGroup;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

namespace varex {

class TvarexHard;
class QtPanelSink;
struct TBetrieb;
class CommandLine;
struct BLoadResult;

class TfTolvane : public QMainWindow, public PanelLink {
    Q_OBJECT

public:
    explicit TfTolvane(QWidget* parent = nullptr);
    ~TfTolvane() override;

    // Creation: resets the operating state and builds the views, then ResetHardware.
    void FormCreate();
    // Destruction: frees the grid overlays and the view panels (symbols still on a view leave
    // it).
    void FormDestroy();
    // First showing: marks simulation mode when the hardware runs without ports.
    void FormShow();
    void FormResize();
    // Resets the hardware (chains, block outputs, LEDs) and engages the general stop; also the
    // menu item "&Reset HW".
    void ResetHardware();
    // The grid overlays of the eight detail views and five overviews.
    void CreateRaster() override;

    // PanelLink, for the editor window's start-up.
    void PlaceWindow(bool maximised, int left, int top, int width, int height) override;
    void SetViewLabel(const std::string& name) override;
    void EnableViewItems(int anzLupen, int anzBerue, bool secondMonitorToo) override;
    void SetSimuVisible(bool visible) override;
    // The view panels as the symbol creation places symbols on them (RangeError outside).
    TControlHost* LupenFlaeche(int i) override;
    TControlHost* BeruFlaeche(int i) override;
    void SetLoadCommandsEnabled(bool enabled) override;
    void SetSaveCommandsEnabled(bool enabled) override;
    void SetCaption(const std::string& caption) override;
    void SetSbIndicator(bool active) override;
    void OpenColourDialog() override;
    bool TrainListHasTrain() const override;
    void CabTimetableStarted(int train, const std::string& nrFpl) override;
    void ShowModelClock(const std::string& text) override;

    // The hardware component: the program's one component.
    TvarexHard* varex = nullptr;
    // The wait component: waits while the window's events go on being handled.
    TSleeper Wait{100};
    // Set once FormShow has run.
    bool shown = false;

    // The view panels: detail views 0..8 and area overviews 0..5, each filling the view area,
    // only detail view 1 shown at creation. Children of viewArea.
    CheckedArray<TViewPanel*, 0, 8> LupenFlaechen{};
    CheckedArray<TViewPanel*, 0, 5> BeruFlaechen{};
    // The grid overlays of detail views 1..8 and overviews 1..5, created only by CreateRaster
    // and owned by the main window.
    CheckedArray<TRaster*, 1, 8> LupenRaster{};
    CheckedArray<TRasterB*, 1, 5> BeruRaster{};
    // The block-sequence boxes of the cab.
    CheckedArray<QLabel*, 0, 6> FstFolgeLabels{};

    // Areas of the client area.
    QWidget* viewArea = nullptr;
    QFrame* pAll = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* pRegler = nullptr;
    QFrame* Panel3 = nullptr;
    QTableWidget* grdZug = nullptr;

    // Fixed parts of pAll.
    QPushButton* btnVerarb = nullptr;
    QPushButton* btnKF1 = nullptr;
    QPushButton* btnKF2 = nullptr;
    QPushButton* btnQuit = nullptr;
    QPushButton* btnRueck = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lbBhf = nullptr;
    QLabel* lbZW0 = nullptr;
    QLabel* lbZW = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lbEin = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lbVQ = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lbErr = nullptr;
    QLabel* lbInfo = nullptr;
    QLabel* lbDatum = nullptr;
    QLabel* lbWindow = nullptr;
    QLabel* lbZeit = nullptr;
    QLabel* lbTest = nullptr;
    QLabel* lbTA = nullptr;
    QLabel* lbNA = nullptr;
    QLabel* lbEV = nullptr;
    QLabel* lbSB = nullptr;
    QLabel* lbZL = nullptr;
    QLabel* lbWL = nullptr;
    QLabel* lbSS = nullptr;
    QLabel* lbBU = nullptr;
    QLabel* lbVA = nullptr;
    QLabel* lbAListe = nullptr;
    QLabel* lbFplEin = nullptr;
    QLabel* lbRteEin = nullptr;
    QLabel* lbSimu = nullptr;
    QLabel* Label5 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* btnNotHalt = nullptr;
    QLabel* lUmlauf = nullptr;
    QPushButton* btnHardwareOn = nullptr;
    QPushButton* btnHardwareOff = nullptr;
    std::array<QLabel*, 4> Images{}; // Image1 .. Image4
    QFrame* pColor = nullptr;
    QFrame* pBlue = nullptr;
    QFrame* pYellow = nullptr;
    QFrame* pRed = nullptr;
    QFrame* pWhite = nullptr;
    QFrame* pGreen = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* iFoto = nullptr;

    // Menu "&Datei".
    QAction* mnuLoadAll = nullptr;
    QAction* mnuSaveAll = nullptr;
    QAction* mnuDLoad = nullptr;
    QAction* mnuDSave = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuBLoad = nullptr;
    QAction* mnuBSave = nullptr;
    QAction* mnuAllClose = nullptr;
    QAction* mnuClose = nullptr;
    // Menu "&Reset".
    QAction* mnuZugstop = nullptr;
    QAction* mnuLedaus = nullptr;
    QAction* mnuLedRefresh = nullptr;
    QAction* mnuFormSigHalt = nullptr;
    QAction* mnuResetHW = nullptr;
    QAction* mnuGrundstellen = nullptr;
    QAction* mnuZugReset = nullptr;
    QAction* mnuWarteliste = nullptr;
    QAction* mnuPater = nullptr;
    // Menu "&Anzeige".
    CheckedArray<QAction*, 1, 8> mnuLupe{};
    CheckedArray<QAction*, 1, 5> mnuBeru{};
    QAction* mnuRegler = nullptr;
    QAction* mnuMon2 = nullptr;
    QMenu* mnuLupenauswahl = nullptr;
    QMenu* mnuBerichsauswahl = nullptr;
    CheckedArray<QAction*, 1, 8> mnuLupe2nd{}; // "Lupenauswahl": mnuLupe11 .. mnuLupe81
    CheckedArray<QAction*, 1, 5> mnuBeru2nd{}; // "Berichsauswahl": mnuBeru11 .. mnuBeru51
    QAction* mnuMon2aus = nullptr;
    // "&Konfiguration".
    QAction* mnuConf = nullptr;
    // Menu "&Fahrplan".
    QAction* mnuUhr = nullptr;
    std::array<QAction*, 5> mnuZeit{};
    QAction* mnuZugLauf = nullptr;
    QAction* mnuBildFpl = nullptr;
    QAction* mnuAutoRte = nullptr;
    QAction* mnuSBaus = nullptr;
    QAction* mnuDelZN = nullptr;
    QAction* mnuSetZN = nullptr;
    // Menu "&Hilfe".
    QAction* mnuHilfe = nullptr;
    QAction* mnuInfo = nullptr;

    QTimer* Blinker = nullptr;
    QTimer* TimerEK = nullptr;

    // ---- Operation on and off (tolvane_betrieb.cpp)
    // "Varex ein": in simulation marks the place of every train in the input image, locks the
    // editor's functions that must not run during operation, engages the general stop and
    // starts the control thread. Refused while a control thread runs and until the tidy-up
    // after the previous one has finished.
    void btnHardwareOnClick();
    // "Varex aus" (also run for the control thread): all block outputs off in the output image.
    void btnHardwareOffClick();
    // The end of control thread run `run`, on the GUI thread: LEDs, block outputs and a running
    // turnout pulse off, three seconds' wait (events go on), "AUS", general stop, editor
    // unlocked. A run other than the current one is ignored.
    void trdActionDone(std::uint64_t run);
    // "Warteliste leeren".
    void Wart1Click();
    // The general stop button "Stop" after it has changed its state (also run for the control
    // thread): down, all block outputs off, caption red and the desk's general-stop LED on;
    // up, caption green and the LED off.
    void btnNotHaltClick();
    // A control thread runs, or the tidy-up after it has not finished.
    bool BetriebAktiv() const;
    // The engine's road to this window (installed while the window lives); panel handlers that
    // the control thread runs are registered on it.
    QtPanelSink& Sink();

    // ---- Command processor (tolvane_verarb.cpp). One press of "Verarbeiten", "KF1" or "KF2".
    void btnVerarbClick();
    // "Abbrechen": discards the command line.
    void btnCancelClick();
    // A command that a push-button pair or the desk keypad places in the command line (the
    // control thread's text for lbEin): a confirmation still pending is cancelled first.
    void DeskCommandPlaced(const std::string& text);
    // The control thread's run of the processor on that command, without "KF1"/"KF2".
    void DeskCommandRun();

    // ---- File menu "&Datei" (tolvane_datei.cpp). Load: nothing while a layout is loaded.
    // "A&lles laden" / "Laden &direkt": the layout with its run-time fields and its operating
    // state when both files exist, then the companion files of the same base name.
    void mnuLoadAllClick();
    void mnuDLoadClick();
    // "&Alles sichern" / "&Sichern direkt": the layout file and its operating-state file.
    void mnuSaveAllClick();
    void mnuDSaveClick();
    // "Daten &laden" / "Daten &sichern": the layout alone (run-time fields reset on loading).
    void mnuLoadClick();
    void mnuSaveClick();
    // "Betrieb l&aden" / "Betrieb s&ichern": the operating state alone.
    void mnuBLoadClick();
    void mnuBSaveClick();
    // "Alles schliessen": back to the state at start; refused while operation runs.
    void mnuAllCloseClick();

    // Closing the main window ("&Beenden" or the window's close button): refused with a
    // message while operation runs (or its tidy-up); otherwise the window closes and the whole
    // program ends through ProgramEnd.
    void closeEvent(QCloseEvent* event) override;
    // Ends the program (the application's event loop, and every window with it); tests record
    // the call instead.
    std::function<void()> ProgramEnd;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenus();
    void BuildBottom();
    void BuildViews();
    void mnuConfClick();
    // Hooks up the operation buttons, "Warteliste leeren", the engine's window sink and the
    // engine-side copies of the operation and general-stop buttons (tolvane_betrieb.cpp).
    void ConnectBetrieb();

    std::shared_ptr<TBetrieb> betrieb_;

    // Command processor: buttons, the symbols' command line and the engine's calls set up /
    // taken down.
    void VerarbCreate();
    void VerarbDestroy();
    // Ends a confirmation that is pending or asked for beforehand, leaving lbEin as it is.
    void KfAbbrechen();
    CommandLine* commandLine_ = nullptr;
    std::unique_ptr<CommandPanel> commandPanel_;

    // File menu: its items hooked up.
    void DateiCreate();
    void LoadAll(const std::string& path);
    void SaveAll(const std::string& path);
    // The windows' part of loading an operating state: symbols of the changed blocks, "ZW",
    // the load items, the train list.
    void BetriebGeladen(const BLoadResult& r);
};

// The main window, created first at start.
inline TfTolvane* fTolvane = nullptr;

// Waits on the program's clock while the GUI keeps handling its events (the main window's
// wait component).
void GuiSleepMs(int ms);

} // namespace varex
