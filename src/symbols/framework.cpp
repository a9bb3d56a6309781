/*
 * Turns status words into panel colours and carries menu commands and info texts to the command
 * line. Texts that depend on layout data are built under the layout lock and written after its
 * release. They go to the installed command line, or to an in-memory one while none is installed.
 */
#include "symbols/framework.h"

#include "platform/layout_lock.h"

namespace varex {

TColor StatusColour(int status) {
    // Tested before the other bits: status 9 gives FarbeText here, while StatusColour124 ignores
    // bit 8 and gives FarbeRot.
    if ((status & 8) != 0) {
        return FarbeText;
    }
    return StatusColour124(status);
}

TColor StatusColour124(int status) {
    if ((status & 1) != 0) {
        return FarbeRot;
    }
    if ((status & 2) != 0) {
        return FarbeGruen;
    }
    if ((status & 4) != 0) {
        return FarbeBlau;
    }
    return FarbeGelb;
}

// The code is a plain number, not a set of bits: 3 gives FarbeText, and 2 gives FarbeGelb where
// status 2 gives FarbeGruen.
TColor TextColourByCode(int code) {
    switch (code) {
    case 1:
        return FarbeRot;
    case 2:
        return FarbeGelb;
    default:
        return FarbeText;
    }
}

bool ShowBlock = false;
bool ShowGleis = false;
bool ShowWeiche = false;
bool ShowSignal = false;
bool ShowSonst = false;

void FillOperatingArea(TCanvas& canvas, int width, int height, TColor fill, TColor outline) {
    canvas.Pen.Color = outline;
    canvas.Brush.Color = fill;
    canvas.FillRect(Rect(0, 0, width, height));
}

namespace {
MemoryCommandLine& DefaultCommandLine() {
    static MemoryCommandLine line;
    return line;
}
// Not owned: whoever installed it must install null or another one before destroying it.
CommandLine* installedCommandLine = nullptr;
} // namespace

CommandLine& GetCommandLine() {
    return installedCommandLine != nullptr ? *installedCommandLine : DefaultCommandLine();
}

void SetCommandLine(CommandLine* commandLine) {
    installedCommandLine = commandLine;
}

void AppendCommand(const std::string& text, SetPromptMode prompt) {
    CommandLine& line = GetCommandLine();
    line.Append(text);
    line.SetVerarbEnabled(true);
    line.SetCancelEnabled(true);
    if (prompt == SetPromptMode::Verarbeiten) {
        line.SetPrompt(kVerarbeitenBedienen);
    }
}

void AppendDesignatedCommand(const char* word, SetPromptMode prompt,
                             const std::function<std::string()>& designation) {
    std::string text;
    {
        LayoutGuard guard(LayoutLock());
        // The word must bring its own comma, as nothing is put between the parts: "UE," and 10U1A
        // give "UE,10U1A".
        text = word + designation();
    }
    AppendCommand(text, prompt);
}

void ShowInfoLine(const std::string& line) {
    GetCommandLine().SetInfo(line);
    // Set with each new line, so a countdown still running for an earlier line starts again at 8.
    GetCommandLine().SetInfoCounter(kInfoZaehlerSymbol);
}

void ShowInfoLineOf(const std::function<std::string()>& line) {
    std::string text;
    {
        LayoutGuard guard(LayoutLock());
        text = line();
    }
    ShowInfoLine(text);
}

void ClearInfoLine() {
    GetCommandLine().SetInfo("");
}

std::uint8_t KfRequired = 0;
std::uint8_t KfCounting = 0;
std::int16_t FstEingabe = 0;
std::uint8_t FstArt = 0;
std::uint8_t FstStrich = 0;
std::uint8_t LSEin = 0;

void ResetSymbolPanelState() {
    KfRequired = 0;
    KfCounting = 0;
    FstEingabe = 0;
    FstArt = 0;
    FstStrich = 0;
    LSEin = 0;
}

} // namespace varex
