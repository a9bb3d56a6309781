#pragma once
// The common ground of the command-word tests: the engine's test ground (an empty layout with
// symbols for the elements a test puts in use, the hardware component with its LED images, the
// command lists open as while operation runs), the layout windows as a recording stand-in, and
// signals and crossings entered in the name tables as the symbol creation enters them.
#include "commands/befehle.h"
#include "data/bahnug_tab.h"
#include "data/layoutwindows.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "platform/convert.h"
#include "support/engine_test.h"
#include "support/recording_layout_windows.h"

#include <string>

namespace varex::test {

class WordTest : public EngineTest {
protected:
    WordTest() { SetLayoutWindows(&windows); }
    ~WordTest() override { SetLayoutWindows(nullptr); }

    // A signal named area "10" and bez, listed in xSignal.
    int Signal(const std::string& bez) {
        const int i = layout.Signal();
        SignalTab[i].Bez = bez;
        TNameGrid& grid = NameGrid(EditorGrid::xSignal);
        grid.SetCount(grid.Count() + 1);
        grid.Set(grid.Count() - 1, "10" + bez, IntToStrZero(i, 3));
        return i;
    }
    // A level crossing named area "40", "U" and bez, listed in liBahnUG at its index.
    int Crossing(const std::string& bez) {
        const int i = layout.Crossing();
        BahnUGTab[i].Bez = bez;
        NameList(EditorList::liBahnUG).Add("40U" + bez);
        return i;
    }

    // The check step and the execution step of a press, on their own.
    static TBefehl Check(const std::string& text) {
        TBefehl b{text};
        Pruefen(b);
        return b;
    }
    static TBefehl Exec(const std::string& text) {
        TBefehl b{text};
        Ausfuehren(b);
        return b;
    }
    // The reply of an execution as the processor writes it: the text, or the refusal.
    static std::string Reply(const TBefehl& b) { return b.CmdOk ? b.Text : Abweisung(b); }

    int Led(int nummer) const { return hard.Led1Dat[nummer]; }

    RecordingLayoutWindows windows;
};

} // namespace varex::test
