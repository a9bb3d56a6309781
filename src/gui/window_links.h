#pragma once
// How the program's windows reach each other. The window folders never include each other:
// each window implements the link that describes what the others do on it, and the program's
// start installs the links.
#include "engine/panel_sink.h"
#include "platform/graphic_control.h"

#include <string>

namespace varex {

class PanelLink {
public:
    virtual ~PanelLink() = default;
    // Maximises the main window, or places it.
    virtual void PlaceWindow(bool maximised, int left, int top, int width, int height) = 0;
    // The short name of the shown view (lbBhf).
    virtual void SetViewLabel(const std::string& name) = 0;
    // Enables the view menu items "Lupe&2".."Lupe&8" for the views within anzLupen and
    // "Berü&2".."Berü5" within anzBerue, disabling the others; with secondMonitorToo also their
    // second-monitor copies.
    virtual void EnableViewItems(int anzLupen, int anzBerue, bool secondMonitorToo) = 0;
    // The grid overlays of the views.
    virtual void CreateRaster() = 0;
    // The "Simu" label.
    virtual void SetSimuVisible(bool visible) = 0;
    // The views symbols are placed on: detail view i (0..8, a record's Lupe) and area overview
    // i (0..5, a record's Beru). A number outside raises RangeError.
    virtual TControlHost* LupenFlaeche(int i) = 0;
    virtual TControlHost* BeruFlaeche(int i) = 0;
    // The view the window shows: a detail view 0..8, an area overview 10..15; -1 none.
    virtual int ShownView() const { return -1; }
    // The file menu's load items ("A&lles laden", "Daten &laden", "Laden &direkt").
    virtual void SetLoadCommandsEnabled(bool) {}
    // The file menu's save items ("&Alles sichern", "Daten &sichern", "Betrieb s&ichern",
    // "&Sichern direkt") and "Alles schliessen".
    virtual void SetSaveCommandsEnabled(bool) {}
    // The window's caption.
    virtual void SetCaption(const std::string&) {}
    // The "SB" indicator: green while signals run automatically, gray otherwise.
    virtual void SetSbIndicator(bool) {}
    // The colour dialog (the editor's "Farben" button).
    virtual void OpenColourDialog() {}
    // The operating-hours list, not modal (the editor's "&Betriebsstd. (Liste)").
    virtual void OpenOperatingHoursList() {}
    // The train list shows a train in its first data row (the timetable start needs one).
    virtual bool TrainListHasTrain() const { return false; }
    // The timetable start has given a train its run's number text (UTF-8) and switched it to
    // timetable driving: when it is the cab's train, the cab shows the number and its "Fpl."
    // switch on.
    virtual void CabTimetableStarted(int /*train*/, const std::string& /*nrFpl*/) {}
    // The clock label shows the model clock ("hh:mm:ss").
    virtual void ShowModelClock(const std::string& /*text*/) {}
    // The train storage list: created after a load (on detail view 0, then placed and filled
    // by ZugSpeicherPos), and freed by "Alles schliessen".
    virtual void CreateTrainStore() {}
    virtual void FreeTrainStore() {}
    // The editor's "Übernehmen" of the group "Zugspeicher" (btnZspEditClick) with the values
    // of its fields: ZugSpeicherPos takes them and the list moves there (a list not shown so
    // far is placed and filled anew).
    virtual void MoveTrainStore(int /*lupe*/, int /*x*/, int /*y*/, int /*height*/) {}
};

// The main window's link, installed when the main window is created.
inline PanelLink* MainLink = nullptr;

// What the main window does on the editor window.
class EditorLink {
public:
    virtual ~EditorLink() = default;
    // "&Konfiguration": the editor shown and brought to the front.
    virtual void ShowEditor() = 0;
    // "Alles schliessen": the editor closed (hidden).
    virtual void CloseEditor() = 0;
    // The editor's functions that must not run while operation runs (the train page's
    // "Übernehmen" and "Neu", its operating-hours label, the menus "&Sonstiges" and
    // "&Betriebsstd. (Liste)"): locked at "Varex ein", unlocked after the tidy-up.
    virtual void SetOperationLocked(bool locked) = 0;
    // The editor's controls that the control thread enables (PanelControl::btnZugEdit,
    // PanelControl::lBetrStd).
    virtual void SetControlEnabled(PanelControl control, bool enabled) = 0;
    // A panel of the editor's status bar (0..5).
    virtual void SetStatusPanel(int panel, const std::string& text) = 0;
    // The hardware component runs without ports.
    virtual bool PortsSimulated() const = 0;
    // The main window's first showing without ports: simulation for good.
    virtual void LockHardwareToSimulation() = 0;
    // ZugSpeicherPos has been placed anew (the train storage list): the group "Zugspeicher"
    // of the page "Sonstiges" shows its four values, unmodified.
    virtual void ShowTrainStorePlacement() {}
};

// The editor window's link, installed by the program's start; null without an editor.
inline EditorLink* EditorWindow = nullptr;

} // namespace varex
