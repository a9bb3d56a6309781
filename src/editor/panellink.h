#pragma once
// What the editor window's start-up and configuration page do on the main window. The main
// window implements it; the editor reaches it through the pointer installed at start.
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
    // The file menu's load items ("A&lles laden", "Daten &laden", "Laden &direkt").
    virtual void SetLoadCommandsEnabled(bool) {}
    // The file menu's save items ("&Alles sichern", "Daten &sichern", "Betrieb s&ichern",
    // "&Sichern direkt") and "Alles schliessen".
    virtual void SetSaveCommandsEnabled(bool) {}
    // The window's caption.
    virtual void SetCaption(const std::string&) {}
    // The "SB" indicator: green while signals run automatically, gray otherwise.
    virtual void SetSbIndicator(bool) {}
};

// The main window's link, installed when the main window is created.
inline PanelLink* MainLink = nullptr;

} // namespace varex
