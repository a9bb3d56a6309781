#pragma once
// What all track diagram symbols share: the panel colours and the colour rule, the operating-
// area fill of edit mode, the command line that menu items write to, the info line, and the
// panel and editor state that symbols read while they draw.
//
// How a symbol kind plugs in (one header and one source per kind, named after the class,
// e.g. strecke.h/strecke.cpp for TStrecke and TStreckeB; see strecke.* and trenn.* as worked
// examples):
// 1. Derive each class from TGraphicControl (platform/graphic_control.h). Fields are public,
//    named as the layout describes them (PosX, Typ, Status, Bereich, Bezeichnung, ...);
//    integers are int (32-bit), byte flags std::uint8_t, texts std::string (UTF-8).
// 2. The constructor sets the default bounds and texts, builds the popup menu (a TPopupMenu
//    member owned by the symbol; PopupMenu points at it) and binds the item handlers. Command
//    items call AppendCommand; the info item calls ShowInfoLine (or ClearInfoLine). Handlers
//    that read fields take LayoutGuard (platform/layout_lock.h) themselves.
// 3. Paint(TCanvas&) draws from the fields and the panel globals below, read at every paint.
//    Take the canvas lock (TCanvasLock) where the kind's drawing says so. Set every colour
//    before using it: pen, brush and font stay on the canvas from the previous paint.
// 4. Add the class to the forward declarations and to an array pair in symbol_arrays.h, if it
//    is not there yet (all kinds are declared already), and write the placement routine
//    ArTo<Kind>(n) as a free function in the kind's source: range-checked table and array
//    access, copy the record's fields, SetBounds, Refresh both symbols.
// 5. Tests: drawing through the Qt canvas in tests/gui (tests/support/qt/render_symbol.h gives
//    the image and its pixels as TColor), operation sequences with the recording canvas and
//    menus through the menu model in tests/symbols.
#include "data/config.h"
#include "platform/canvas.h"

#include <cstdint>
#include <functional>
#include <string>

namespace varex {

// ---- panel colours FarbeHintergrund, FarbeGelb, FarbeBlau, FarbeGruen, FarbeRot, FarbeText
// (data/config.h), read by every symbol at each paint.

// The state colour of a status word: bit value 8 FarbeText, 1 FarbeRot, 2 FarbeGruen,
// 4 FarbeBlau, else FarbeGelb; the first hit in that order wins.
TColor StatusColour(int status);
// The variant of turnouts and level crossings: bits 1, 2 and 4 only.
TColor StatusColour124(int status);
// The colour of a written name or number by the colour code of its record (a block's train
// number, a signal's name): 1 FarbeRot, 2 FarbeGelb, else FarbeText.
TColor TextColourByCode(int code);

// ---- operating-area fill of edit mode (editor check boxes "Bedienflächen anzeigen")
// Engine-side copies of the editor's check boxes ShowBlock .. ShowSonst; the editor writes
// them, symbols read them at every paint.
extern bool ShowBlock;
extern bool ShowGleis;
extern bool ShowWeiche;
extern bool ShowSignal;
extern bool ShowSonst;

constexpr TColor kFillBlock = clGray;    // outline FarbeGelb
constexpr TColor kFillGleis = clOlive;   // outline FarbeGruen
constexpr TColor kFillWeiche = clMaroon; // outline FarbeText
constexpr TColor kFillSignal = clTeal;   // outline FarbeRot
constexpr TColor kFillSonst = clNavy;    // outline FarbeBlau

// Pen := outline, brush := fill, and fills (0, 0, width, height) with the brush. (The turnout
// symbols draw a rectangle instead; they set pen and brush and call Rectangle themselves.)
void FillOperatingArea(TCanvas& canvas, int width, int height, TColor fill, TColor outline);

// ---- the command line of the main window
// The main window implements it on its controls: lbEin (command text), btnVerarb
// ("Verarbeiten"), btnCancel ("Abbrechen"), lbVQ (prompt) and lbInfo (info line). Called on
// the GUI thread. Without an installed one, a plain in-memory command line is used.
class CommandLine {
public:
    virtual ~CommandLine() = default;
    virtual std::string Text() const = 0;
    // Every change of the command text goes through here: `edit` gets the text of the line and
    // gives the new one. The main window first ends a command that awaits "KF1" or "KF2" as
    // "Abbrechen" does, so that `edit` then gets the idle line.
    using Edit = std::function<std::string(const std::string& text)>;
    virtual void Change(const Edit& edit) = 0;
    void SetText(const std::string& text) {
        Change([&text](const std::string&) { return text; });
    }
    void Append(const std::string& text) {
        Change([&text](const std::string& line) { return line + text; });
    }
    void Prepend(const std::string& text) {
        Change([&text](const std::string& line) { return text + line; });
    }
    virtual void SetVerarbEnabled(bool enabled) = 0;
    virtual void SetCancelEnabled(bool enabled) = 0;
    virtual std::string Prompt() const = 0;
    virtual void SetPrompt(const std::string& text) = 0;
    virtual std::string Info() const = 0;
    virtual void SetInfo(const std::string& text) = 0;
    // Sets InfoZaehler, the seconds until the control thread empties the info line.
    virtual void SetInfoCounter(int seconds) = 0;
};

class MemoryCommandLine : public CommandLine {
public:
    std::string text;
    std::string prompt;
    std::string info;
    bool verarbEnabled = false;
    bool cancelEnabled = false;
    int infoCounter = 0;

    std::string Text() const override { return text; }
    void Change(const Edit& edit) override { text = edit(text); }
    void SetVerarbEnabled(bool e) override { verarbEnabled = e; }
    void SetCancelEnabled(bool e) override { cancelEnabled = e; }
    std::string Prompt() const override { return prompt; }
    void SetPrompt(const std::string& t) override { prompt = t; }
    std::string Info() const override { return info; }
    void SetInfo(const std::string& t) override { info = t; }
    void SetInfoCounter(int seconds) override { infoCounter = seconds; }
};

CommandLine& GetCommandLine();
// Installs the main window's command line; null goes back to the in-memory one.
void SetCommandLine(CommandLine* commandLine);

// The prompt that most command items set: "Verarbeiten" BEDIENEN
inline const std::string kVerarbeitenBedienen = "\"Verarbeiten\" BEDIENEN";

enum class SetPromptMode { Leave, Verarbeiten };

// A command item: appends text (command word, comma, designation, ...) to the command line,
// enables "Verarbeiten" and "Abbrechen", and with SetPromptMode::Verarbeiten sets the prompt
// to "Verarbeiten" BEDIENEN. Nothing else; the command processor checks the command.
void AppendCommand(const std::string& text, SetPromptMode prompt);
// A symbol's command item: AppendCommand(word + designation()), the designation read under the
// layout lock, which is released again before the command line is written.
void AppendDesignatedCommand(const char* word, SetPromptMode prompt,
                             const std::function<std::string()>& designation);

// A designation as commands write it: area, kind letter, name ("30" "B" "1" -> "30B1").
inline std::string Designation(const std::string& area, const std::string& kind,
                               const std::string& name) {
    return area + kind + name;
}

// ---- info line
// Seconds the info line stays after a symbol's info item (InfoZaehler, kept by the engine;
// the control thread counts it down once a second and empties lbInfo at 0).
constexpr int kInfoZaehlerSymbol = 8;
// A symbol's info item: writes the line into lbInfo and sets InfoZaehler to 8.
void ShowInfoLine(const std::string& line);
// The same with the line read under the layout lock, which is released again before the line is
// written.
void ShowInfoLineOf(const std::function<std::string()>& line);
// The info item of the other-element and single-track line symbols: empties lbInfo.
void ClearInfoLine();

// ---- panel state that symbols write and read (engine-side; the panel shares them)
// Two-step KF confirmation asked for by the next command (set by the line item "EL,").
extern std::uint8_t KfRequired;
extern std::uint8_t KfCounting;
// Route entry: 0 idle, 1 start signal chosen, 2 destination chosen.
extern std::int16_t FstEingabe;
// Route kind and separator: either set, the start signal is followed by "-", else ".".
extern std::uint8_t FstArt;
extern std::uint8_t FstStrich;
// Light-signal operation switched on ("LSE"), off ("LSA").
extern std::uint8_t LSEin;

// The route-entry and KF state above back to its values at the main window's creation (tests,
// start).
void ResetSymbolPanelState();

// Blink phases: the panel's blink timer (500 ms) writes the blink fields of the signal and
// level-crossing symbols (TSignal.Blinkphase, TBahnUG.Sicher, TBahnUGB.Sicher) and refreshes
// them; symbols run no timer of their own.

} // namespace varex
