#pragma once
// The engine's only road to the windows. Every effect of the control thread on a control of
// the main window or the editor window (captions, colours, visibility, sizes, status-bar
// panels), every sound, every message box and every panel handler that it must run goes
// through the installed PanelSink. The main window implements it on the GUI thread (each call
// posted there, in order); tests install a recording sink. Texts are UTF-8.
#include "engine/command_source.h"

#include <string>

namespace varex {

// The controls of the main window (and of the editor window) that the engine writes.
enum class PanelControl {
    lUmlauf,  // cycles of the last second, "AUS" after operation
    lbVQ,     // prompts and the control thread's error reports
    lbInfo,   // the info line
    btnQuit,  // "Quittieren"
    lbAListe, // count of deferred commands
    lbZeit,   // the model clock
    lbWL,     // "WL": black while a coil pulse runs
    Image1,   // heartbeat images, one shown per second in turn
    Image2,
    Image3,
    Image4,
    pBlue, // colour panels whose height alternates each second
    pYellow,
    pRed,
    pWhite,
    pGreen,
    btnZugEdit, // editor, train page "Übernehmen"
    lBetrStd,   // editor, operating-hours label
    lbEin,      // the command line: a push-button or desk-keypad command placed in it
    lbErr,      // the short-circuit list
    lbZL,       // "ZL": a train-run or timetable route request is refused
    btnNotHalt, // "Stop", the general stop: down while engaged, caption red or green
    grdZug,     // the train list (its cells through SetTrainCell)
    lbRteEin,   // " R ": a listed train runs by its train run
    lbFplEin,   // " F ": a listed train runs by the timetable
    // the cab: the train shown (caption and tag of ZugNr), its name, the seven route-sequence
    // labels `FstFolgeLabels` 0 to 6 (FstFolgeLabel(i)), the route labels and the stop-data
    // labels of the cab's train
    ZugNr,
    ZugName,
    ZugFpl, // the cab train's number text ("Fahrpl.")
    FstFolge0,
    FstFolge1,
    FstFolge2,
    FstFolge3,
    FstFolge4,
    FstFolge5,
    FstFolge6,
    ZugF1,
    ZugF2,
    ZugF3,
    zugHpV,
    zugBpV,
    zugBV,
    zugHpR,
    zugBpR,
    zugBR,
    // The cab's speeds, direction and switches.
    ZugTempoSoll, // the target-speed slider, 0 .. 100 (SetPosition)
    ZugTempoIst,  // the actual-speed bar, 0 .. 100 (SetPosition)
    lbStop,
    lbSchleich,
    lbHp2,
    lbTempo,
    btnVw,
    btnRw,
    btnRangier,
    lbZugNr,
    lbNotH,
    lbKU,
    lbFst,
    lbFpl,
    lbRoute,
    lTempoA,
    lTempoB,
    lTempoC,
    lTempoO,
    lTempoU,
    lTempoS,
    lTempoH2,
    iFoto, // the photo box (ShowPhoto)
    // The test label `lbTest`: the countdown of a train run's station stop.
    lbTest,
};

// The route-sequence label `FstFolgeLabels`[i] of the cab, i 0 to 6 (RangeError otherwise).
PanelControl FstFolgeLabel(int i);

enum class PanelColor {
    Black,
    White,
    Red,
    Yellow,
    Green,
    Lime,
    Blue,
    Navy,
    Teal,
    Silver,
    Gray,
    BtnFace, // the button face colour of the system
};

// Panel handlers that the control thread asks the GUI thread to run. ("&Led aus" and
// "Led Re&fresh" it runs itself: engine/panel_leds.h.)
enum class PanelHandler {
    btnNotHaltClick,     // apply the general stop button's state again
    btnHardwareOffClick, // all block outputs off
    // The command processor on the command text that a push-button pair or the desk keypad
    // placed in lbEin: runs without the release "KF1"/"KF2" (a confirmation still pending for
    // an operator's command is cancelled first, never inherited).
    btnVerarbClick,
    // The cab's handlers that desk keys run, each on the cab's train: the direction buttons'
    // handler with btnRw as sender (forward) and with btnVw as sender (backward), the
    // single-train stop, shunting, short train, keep routes, inactive, and the train-run and
    // timetable switches.
    btnVwClickForward,
    btnVwClickBackward,
    lbNotHClick,
    btnRangierClick,
    lbKUClick,
    lbFstClick,
    lbZugNrClick,
    lbRouteClick,
    lbFplClick,
};

// What the control thread did or met that the operator's journal keeps (the window side passes it
// on, on the GUI thread; the control thread never writes a file): a route that a train run or the
// timetable asked for, granted or refused, and each fault it tells the operator of (a short
// circuit, its error report). Texts are UTF-8.
struct EngineRecord {
    enum class Kind {
        RouteRequest, // source Zuglauf or Fahrplan; line: the route's name; reply: what it came to
        Fault,        // line: the text the operator is told
    };
    Kind kind = Kind::Fault;
    CommandSource source = CommandSource::Programm;
    std::string line{};
    std::string reply{};
    int train = 0;
    bool granted = false;
};

// Name of a control or handler as written in the code ("lbInfo"), for logs and tests.
const char* ControlName(PanelControl control);
const char* HandlerName(PanelHandler handler);
const char* ColorName(PanelColor color);

class PanelSink {
public:
    virtual ~PanelSink() = default;
    virtual void SetText(PanelControl control, const std::string& text) = 0;
    virtual void SetFontColor(PanelControl control, PanelColor color) = 0;
    virtual void SetEnabled(PanelControl control, bool enabled) = 0;
    virtual void SetVisible(PanelControl control, bool visible) = 0;
    virtual void SetHeight(PanelControl control, int height) = 0;
    // The background colour of a control.
    virtual void SetColor(PanelControl control, PanelColor color) = 0;
    // A speed button pressed (down) or released.
    virtual void SetDown(PanelControl control, bool down) = 0;
    // The value a slider or progress bar shows. Only the value is shown: a slider's change
    // handler does not run for it (the engine has already set the train's speed).
    virtual void SetPosition(PanelControl control, int position) = 0;
    // A cell of the train list `grdZug` in the row of train `train` (column 1 the block, 2 the
    // drive mark); nothing when the list has no row for the train.
    virtual void SetTrainCell(int train, int column, const std::string& text) = 0;
    // The photo box `iFoto` shows the picture file at path, or is emptied when path is empty
    // or the file cannot be read.
    virtual void ShowPhoto(const std::string& path) = 0;
    // A panel of the editor window's status bar `StatBar` (0 .. 5).
    virtual void SetStatusPanel(int panel, const std::string& text) = 0;
    virtual void RunHandler(PanelHandler handler) = 0;
    // A modal error message with one OK button; the caller does not wait for it.
    virtual void ShowError(const std::string& text) = 0;
    // A sound file played asynchronously ("abgw.wav").
    virtual void PlaySound(const std::string& fileName) = 0;
    // A command that a push-button pair or the desk's keypad places in the command line lbEin,
    // with who placed it (the window runs it at btnVerarbClick). On the panel it is the text of
    // lbEin; a sink that passes calls on passes the source with it.
    virtual void PlaceCommand(CommandSource source, const std::string& text) = 0;
    // Something for the operator's journal (EngineRecord); the caller does not wait for it.
    virtual void Record(const EngineRecord& record) = 0;
};

// The installed sink; without one, every effect is dropped.
PanelSink& GetPanelSink();
// Installs a sink (nullptr: none). The caller keeps it alive while it is installed.
void SetPanelSink(PanelSink* sink);
// The sink installed now (nullptr: none), for one that goes in front of it for a while.
PanelSink* InstalledPanelSink();
// A sink that drops every effect (what GetPanelSink gives without an installed one).
PanelSink& NoPanelSink();
// Takes `sink` out when it is the installed one (its owner goes); another stays installed.
void RemovePanelSink(PanelSink* sink);
// The self-check's sink (engine/self_check.h): while one is set on a thread (in a build with the
// self-check), GetPanelSink gives it to that thread in place of the installed one, so that the
// full handling the check runs beside a memory shows nothing and what it would show is
// compared. Returns the one set before (nullptr: none).
PanelSink* SetCheckSink(PanelSink* sink);

// An effect of a sink call on a property of the panel, named once for the sink that remembers
// what the panel shows and for the self-check's sink that compares with it: the property (a
// call and its control, "SetText(lbInfo)"; "SetTrainCell(3, 1)", "ShowPhoto",
// "SetStatusPanel(2)"), the value sent, and whether the value is a text (quoted when written:
// `SetText(lbInfo) := "..."`).
struct PanelEffect {
    std::string property;
    std::string value;
    bool text = false;

    static PanelEffect SetText(PanelControl control, const std::string& text);
    static PanelEffect SetFontColor(PanelControl control, PanelColor color);
    static PanelEffect SetEnabled(PanelControl control, bool enabled);
    static PanelEffect SetVisible(PanelControl control, bool visible);
    static PanelEffect SetHeight(PanelControl control, int height);
    static PanelEffect SetColor(PanelControl control, PanelColor color);
    static PanelEffect SetDown(PanelControl control, bool down);
    static PanelEffect SetPosition(PanelControl control, int position);
    static PanelEffect SetTrainCell(int train, int column, const std::string& text);
    static PanelEffect ShowPhoto(const std::string& path);
    static PanelEffect SetStatusPanel(int panel, const std::string& text);

    // "property := value", a text value in quotes.
    std::string Written() const;
};

// In a build with the self-check: whether the last effect this thread sent through its sink on
// the effect's property had the effect's value, so that the panel shows it as far as the thread
// knows (the check then takes the same effect of a full handling as no change). False for a
// property it never sent, and without the self-check.
bool PanelShows(const PanelEffect& effect);

} // namespace varex
