#pragma once
// The main window: the track views, the train list column, the command-line strip with its
// indicators and operation buttons, the cab, the menus; the reset of the panel's operating
// state at creation and the hardware reset.
#include "commands/command_panel.h"
#include "commands/command_record.h"
#include "data/sleeper.h"
#include "gui/view_panel.h"
#include "gui/window_links.h"
#include "platform/checked.h"
#include "symbols/raster.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCloseEvent;
class QButtonGroup;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTimer;
class QWidget;

namespace varex {

class TvarexHard;
class TFlightRecording;
class TSlider;
class QtPanelSink;
struct TBetrieb;
struct TCabState;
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

    // PanelLink, for the editor window's start-up. The window's place and size from the ini
    // file, as they are where the screen holds them; fitted to the screen when it is shown.
    void PlaceWindow(bool maximised, int left, int top, int width, int height) override;
    // The size the ini file keeps when the window closes: the size asked for where the screen
    // only fitted it (the operator has not sized it since), else the window's own.
    QSize SizeToKeep() const;
    void SetViewLabel(const std::string& name) override;
    void EnableViewItems(int anzLupen, int anzBerue, bool secondMonitorToo) override;
    void SetSimuVisible(bool visible) override;
    // The view panels as the symbol creation places symbols on them (RangeError outside).
    TControlHost* LupenFlaeche(int i) override;
    TControlHost* BeruFlaeche(int i) override;
    // AnsichtMonitor1.
    int ShownView() const override;
    void SetLoadCommandsEnabled(bool enabled) override;
    void SetSaveCommandsEnabled(bool enabled) override;
    void SetCaption(const std::string& caption) override;
    void SetSbIndicator(bool active) override;
    void OpenColourDialog() override;
    void OpenOperatingHoursList() override;
    bool TrainListHasTrain() const override;
    void CabTimetableStarted(int train, const std::string& nrFpl) override;
    void ShowModelClock(const std::string& text) override;
    // "ZW": the counter of the releases with counting, shown and kept for the recording.
    void ShowZw(const std::string& text);
    void CreateTrainStore() override;
    void FreeTrainStore() override;
    void MoveTrainStore(int lupe, int x, int y, int height) override;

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

    // Areas of the client area. The views are children of viewArea, which scrolls in
    // viewScroll where the window is smaller than the view shown.
    QScrollArea* viewScroll = nullptr;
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
    // The command line: changed through ChangeCommandLine, and by the processor itself.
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
    // "Aufzeichnung sichern ..." (tolvane_aufzeichnung.cpp)
    QAction* mnuAufzeichnung = nullptr;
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
    // "&Protokoll": the operator's journal (the window "Protokoll", built by the program's start).
    QAction* mnuProtokoll = nullptr;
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

    // ---- The flight recorder (tolvane_aufzeichnung.cpp)
    // "Aufzeichnung sichern ...": the minutes the recorder's folder keeps (of this run of the
    // control thread and the runs before it), written as one file the operator names (the
    // running recording handed to the disk first).
    void mnuAufzeichnungClick();
    // After an error of the control thread, once per run: asks whether the recording is to be
    // saved.
    void OfferRecordingAfterError();
    // At the program's start: when a run of the recorder was left behind by a program that ended
    // without tidying up, asks once whether its recording is to be saved.
    void OfferRecordingLeftBehind();
    // The recording of the running control thread (null: none).
    TFlightRecording* Recording() const;

    // ---- Views, second monitor and keyboard (tolvane_ansicht.cpp). View numbers: 0 to 8 the
    // detail views, 10 to 15 the area overviews.
    // View n on the main window: "Lupe&1" .. "Lupe&8" (1 .. 8), "Berü&1" .. "Berü5" (11 .. 15).
    // Nothing while the second monitor shows it; otherwise the main window's view is released,
    // view n shown with its names in lbWindow and lbBhf, and the second monitor's item for it
    // disabled. Views 0 and 10 (mnuLupe0Click, mnuBeru0Click) are shown without their short
    // name and without looking at the second monitor. Other numbers do nothing.
    void AnsichtZeigen(int n);
    void mnuLupe0Click();
    void mnuBeru0Click();
    // View n (1 .. 8, 11 .. 15) on the second monitor: nothing while the main window shows it;
    // otherwise the second monitor's view is released and view n moves onto it.
    void Ansicht2Zeigen(int n);
    // Releases the main window's view: hidden, back in the main window; the second monitor's
    // item "Lupe&1" disabled when it was a detail view, then the item of the released view
    // enabled.
    void Lupe1Clear();
    // Releases the second monitor's view: hidden and back in the main window.
    void Lupe2Clear();
    // "2. Monitor aktivieren" / "2. Monitor deaktivieren".
    void mnuMon2Click();
    void mnuMon2ausClick();
    // The key with Windows virtual-key code vk on the main window (commands/tastatur.h): the
    // command line, and the arrow keys stepping through the views. The window sees every key
    // of its controls first and consumes it.
    void FormKeyDown(int vk);
    // The panel of view n, or null for a number that is no view.
    TViewPanel* AnsichtFlaeche(int n) const;

    // ---- Reset menu, LEDs and blink timer (tolvane_reset.cpp).
    // "&Züge Stop": all block outputs off.
    void mnuZugstopClick();
    // "&Led aus" and "Led Re&fresh" (engine/panel_leds.h).
    void mnuLedausClick();
    void mnuLedRefreshClick();
    // "&Formsignale Halt": "SS" shown, the semaphore signals' stop aspects queued.
    void mnuFormSigHaltClick();
    // "&Grundstellen": all block outputs off, then the question; on Yes "SS" shown, the
    // operating data marked changed and every element put back in its basic position.
    void mnuGrundstellenClick();
    // "Quittieren": caption white, disabled, lbVQ emptied.
    void btnQuitClick();
    // The blink timer (500 ms): the elements' blink phases (engine/blink.h), and "SS" blinking
    // between FarbeRot and the background until the command list is empty.
    void BlinkerTimer();

    // ---- Command processor (tolvane_verarb.cpp). Each of the three buttons has its own step:
    // only "KF1" releases the first stage of a release and only "KF2" the second, and
    // "Verarbeiten" never stands in for either.
    // "Verarbeiten": classifies the command in lbEin, then checks it (a command with release:
    // "KF1" awaited) or carries it out. While a release awaits "KF1" or "KF2" it first ends that
    // release as "Abbrechen" does (a count already made stays made) and then takes the line's
    // text as a new command.
    void btnVerarbClick();
    // "KF1": while the command that passed its check awaits "KF1", asks for "KF2"; on a line
    // changed since the check it acts as "Abbrechen"; otherwise nothing.
    void btnKF1Click();
    // "KF2": while the command awaits "KF2", carries it out; on a line changed since the check
    // it acts as "Abbrechen"; otherwise nothing.
    void btnKF2Click();
    // "Abbrechen": discards the command line.
    void btnCancelClick();
    // Every change of the command line lbEin but the processor's own: the symbols' clicks and
    // menu items, the keyboard, the commands of push buttons and the desk keypad, the closing
    // texts. A command that awaits "KF1" or "KF2" is first ended as "Abbrechen" ends it (a
    // count already made stays made); then `edit` gets the idle line and gives the new text.
    // `source` is who writes it, as the processor's record names it.
    // The engine's copies of what lbEin and lbVQ show and of the buttons' states (engine_state.h
    // SetShownLines, SetShownButtons), written where they changed; nothing while a replay shows
    // a recording on the main window (then neither does the train list write the engine's copy
    // of it).
    void NoteShownLines();
    // The buttons other than "Stop" as they stand (the command line's, the cab's "Rangier" and
    // direction): each caption with "frei" or "gesperrt", "gedrückt" and "verborgen" where so.
    std::string ButtonStates() const;
    // Sets the buttons as such a text has them (a replay shows what the operator saw); a button
    // the text does not name stays as it is.
    void ShowButtonStates(const std::string& text);
    static inline bool replaying = false;
    void ChangeCommandLine(const std::function<std::string(const std::string& line)>& edit,
                           CommandSource source);
    // A change of the program's state (operation on or off, a load, "Alles schliessen", the
    // basic position, an element stored or deleted): a release that waits for "KF1" or "KF2"
    // ends as "Abbrechen" ends it when its check read that state (ReleaseEndedBy), and the reply
    // line says why. The window listens to every such event; this is the one place that decides.
    void StateChanged(ProgramEvent event);
    // The window's listener to the program's events (for a test that takes it out).
    ProgramEventListener* StateListener() const { return stateWatch_.get(); }
    // Whether the command in lbEin has passed its check and awaits "KF1" or "KF2".
    bool ReleasePending() const { return release_.has_value(); }
    // The button a pending release awaits: 1 for "KF1", 2 for "KF2", 0 when none is pending.
    int AwaitedKf() const { return release_ ? release_->awaited : 0; }
    // A command that a push-button pair or the desk keypad places in the command line (the
    // control thread's text for lbEin): it replaces the line, and a release asked for before
    // is not its own.
    void DeskCommandPlaced(const std::string& text,
                           CommandSource source = CommandSource::Tastenpaar);
    // The control thread's run of the processor on that command, without "KF1"/"KF2"; nothing
    // when the line no longer holds the command it placed (the operator has changed it since).
    void DeskCommandRun();
    // A route a train run or the timetable asked for (the control thread's record through the
    // sink): recorded as a command line decided, with its source. A refusal that repeats while
    // the train waits (each second) is recorded once, until the train's next request is granted
    // or asks for another route.
    void RunRouteRecorded(const EngineRecord& record);

    // ---- File menu "&Datei" (tolvane_datei.cpp). Load: nothing while a layout is loaded.
    // "A&lles laden" / "Laden &direkt": the layout with its run-time fields and its operating
    // state when both files exist, then the companion files of the same base name; the info
    // line names each companion file that is not there.
    void mnuLoadAllClick();
    void mnuDLoadClick();
    // "&Alles sichern" / "&Sichern direkt": the layout file and its operating-state file; the
    // file written becomes the current layout (caption, DatenDatei); then the train runs, the
    // graphical timetable and the automatic route table that their windows hold beside it under
    // its name, each by its window's writer.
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
    // Whether "&Alles sichern" would now write something other than the last load or save left
    // (the layout file, the operating state with "ZW", or what a timetable window holds and has
    // not saved), while a layout is loaded; only then does closing ask to save.
    bool DatenGeaendert() const;
    // What the timetable windows hold and have not saved (installed by the program's start).
    std::function<bool()> UnsavedCompanions;
    // What a save would write now noted as saved (the first showing, "Alles schliessen").
    void NoteSaved();
    // Ends the program (the application's event loop, and every window with it); tests record
    // the call instead.
    std::function<void()> ProgramEnd;
    // The closing itself, run for every way of closing the window: refused (false) while
    // operation runs, on "Abbrechen" of the save question and when the save asked for did not
    // happen; otherwise the waiting texts while the tidy-up after operation may still run,
    // section "Aktuell" of the ini file, the views back home and the second monitor closed.
    bool FormClose();

    // ---- Clock, timetable menu, help and info (tolvane_fahrplan.cpp).
    // "&Uhr stellen": the model clock set to the time of day entered, 06:00:00 for a text that
    // is no time and for a cancelled entry.
    void mnuUhrClick();
    // "Modellzeit &1:1" .. "Modellzeit &5:1": the clock's rate (1 .. 5).
    void mnuZeitClick(int faktor);
    // A click on the clock: paused (red, black text) or running again (black, gray text).
    void lbZeitClick();
    // "SB ausschalten (alle)": every signal out of automatic operation.
    void mnuSBausClick();
    // "Alle ZN &löschen": only while the general stop is engaged, the listed trains leave
    // their timetable and train run and take their previous number text back.
    void mnuDelZNClick();
    // "ZN aus Datei &setzten": not built yet.
    void mnuSetZNClick();
    // "&Hilfe": the help file "varex-estw.chm" of the program folder, the user's folder or the
    // share folder (data/config.h, FindProgramFile).
    void mnuHilfeClick();
    // "&Info": the info dialog, only while no control thread runs.
    void mnuInfoClick();
    // The nine detail views and six overviews repainted in the panel colours.
    void ViewsRepaint();
    // Opens a file with the desktop's viewer; false when it could not. Tests record it.
    std::function<bool(const std::string& path)> OpenWithShell;

    // ---- Train list and cab (tolvane_zug.cpp). The cab acts on the train it shows (the
    // engine's CabTrain, the number behind the caption of ZugNr); its handlers do nothing
    // while it shows none. Their work on the tables is the engine's (engine/cab_switches.h).
    QLabel* ZugNr = nullptr;
    QLabel* lbZugNr = nullptr;
    QLabel* ZugName = nullptr;
    QLabel* ZugFpl = nullptr;
    QLabel* ZugF1 = nullptr;
    QLabel* ZugF2 = nullptr;
    QLabel* ZugF3 = nullptr;
    QLabel* zugHpV = nullptr;
    QLabel* zugBpV = nullptr;
    QLabel* zugBV = nullptr;
    QLabel* zugHpR = nullptr;
    QLabel* zugBpR = nullptr;
    QLabel* zugBR = nullptr;
    TSlider* ZugTempoSoll = nullptr;
    QProgressBar* ZugTempoIst = nullptr;
    QLabel* lbTempo = nullptr;
    QLabel* lbStop = nullptr;
    QLabel* lbSchleich = nullptr;
    QLabel* lbHp2 = nullptr;
    QPushButton* btnVw = nullptr;
    QPushButton* btnRw = nullptr;
    QPushButton* btnRangier = nullptr;
    QPushButton* btnZug = nullptr;
    QLabel* lbNotH = nullptr;
    QLabel* lbKU = nullptr;
    QLabel* lbFst = nullptr;
    QLabel* lbFpl = nullptr;
    QLabel* lbRoute = nullptr;
    QLabel* lTempoA = nullptr;
    QLabel* lTempoB = nullptr;
    QLabel* lTempoC = nullptr;
    QLabel* lTempoO = nullptr;
    QLabel* lTempoU = nullptr;
    QLabel* lTempoS = nullptr;
    QLabel* lTempoH2 = nullptr;
    QMenu* PMenuZug = nullptr;
    QAction* pmTitel = nullptr;
    QAction* pmFstDel = nullptr;
    QAction* pmRFsoll = nullptr;

    // A click on the train list: the cab shows the train of the current row.
    void grdZugClick();
    // The slider moved by the operator: the target speed from its percentage.
    void ZugTempoSollChange();
    // The mouse wheel over the list or the window: the slider down or up by 2.
    void grdZugMouseWheelDown();
    void grdZugMouseWheelUp();
    // The direction buttons; sender btnVw turns the train backward, any other forward.
    void btnVwClick(QObject* sender);
    // "Zug": the train-placing dialog, prepared and shown modally.
    void btnZugClick();
    void btnRangierClick();
    void lbNotHClick();
    void lbKUClick();
    void lbFstClick();
    void lbFplClick();
    void lbRouteClick();
    // Parking, and out of or back into service.
    void ZugNrClick();
    void lbZugNrClick();
    // The cab's popup menu: its title, "Fahrstrasse löschen", "Rangierfahrt erzwingen".
    void PMenuZugPopup();
    void pmFstDelClick();
    void pmRFsollClick();
    // "akt. &Zug bereinigen", "Paternoster", "Fahreglereinstellungen".
    void mnuZugResetClick();
    void mnuPaterClick();
    void mnuReglerClick();
    // The row of train z is selected when the list has one (the keypad's and the commands'
    // selection, which fill the cab themselves).
    void SelectTrainRow(int z);
    // "Alles schliessen": the cab back to its captions at start, no train shown.
    void CabLeeren();

    // The train list: the row of train z (0 when it has none); a train added in block b (row
    // 1 taken while the list is empty; a train already listed gets the block), the list sorted
    // and the train's row selected; a train's row removed (the empty list keeps one empty
    // row).
    int TrainListRow(int z) const;
    void TrainListAdd(int z, int b);
    void TrainListRemove(int z);

    // ---- Train storage list (zugspeicher.cpp): the trains waiting in the store, on the
    // detail view of ZugSpeicherPos (view 0: not shown). Exists from a load to "Alles
    // schliessen".
    QPointer<QListWidget> Hspeicher;
    // Places the list by ZugSpeicherPos and fills it.
    void CreateZugSp();
    // The list is shown: it exists on a detail view above 0.
    bool ZugSpeicherShown() const;
    // Train z's name into the list (when not there) or out of it, only while it is shown.
    void ZugSpeicherAdd(int z);
    void ZugSpeicherRemove(int z);
    // A click on a name: the cab shows that train, and a train on no block moves into block
    // 600, the store's entry and exit track.
    void HspeicherOnClick(QListWidgetItem* item);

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
    // Begins the recording of the control thread just made (when the setting has it on).
    void StartRecording();
    // Whether this run's error offer was made.
    bool recordingOffered_ = false;

    std::shared_ptr<TBetrieb> betrieb_;
    // The window's size as asked for by the ini file (as built, before it is read).
    QSize wantedSize_;

    // Command processor: buttons, the symbols' command line and the engine's calls set up /
    // taken down.
    void VerarbCreate();
    void VerarbDestroy();
    // The command that passed its check and the button it awaits (1: "KF1", 2: "KF2"): the
    // release acts only while lbEin holds exactly this text.
    struct PendingRelease {
        std::string text;
        int awaited = 1;
        bool counted = false;
        CommandSource source = CommandSource::Tastatur;
    };
    std::optional<PendingRelease> release_;
    // Who wrote the command line last (ChangeCommandLine).
    CommandSource lineSource_ = CommandSource::Tastatur;
    // Discards the command line as "Abbrechen" does; a release that waited ends by `end` (the
    // record says so) and, when `why` is given, the reply line says why.
    void DiscardLine(ReleaseEnd end, std::optional<ProgramEvent> change = std::nullopt,
                     const std::string& why = {});
    // The record of a release that ended without being carried out (the reply line as it reads).
    void RecordReleaseEnd(const PendingRelease& ended, ReleaseEnd end,
                          std::optional<ProgramEvent> change);
    // The window's ear for the program's events (StateChanged).
    std::unique_ptr<ProgramEventListener> stateWatch_;
    // Whether the pending release awaits this step ("KF1" 1, "KF2" 2) on the unchanged line; a
    // line changed since the check ends the release as "Abbrechen" does.
    bool ReleaseStepDue(int step);
    // The execution step of a press: carries out the command in lbEin, records it (as a
    // release's, with or without counting, or not) and cleans up.
    void VerarbExecute(CommandSource source, bool release, bool counted);
    // The command a push button or the desk keypad placed, until its run.
    std::optional<std::string> deskPlaced_;
    // Per train: the refusal of its route request recorded last (RunRouteRecorded).
    std::map<int, std::string> runRefused_;
    CommandLine* commandLine_ = nullptr;
    std::unique_ptr<CommandPanel> commandPanel_;

    // Train list and cab: the cab's controls built and hooked up, the desk keys' handlers
    // registered on the sink.
    void ZugCreate();
    std::shared_ptr<TCabState> cab_;
    // Views and keyboard, reset menu and blink timer: hooked up.
    void AnsichtCreate();
    void ResetCreate();
    // A view panel hidden and back in the main window's view area, filling it when shown.
    void Heimholen(TViewPanel* view);

    // Clock, timetable menu and help: hooked up.
    void FahrplanCreate();
    // The closing runs (a second close while it waits is ignored).
    bool closing_ = false;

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
