/*
 * Builds the program's windows one after another, starting with the main window because the
 * editor's wiring and three later constructors need its pointer, and returns them as raw pointers.
 */
#include "panel/tolvane0.h"

#include "editor/errfinder.h"
#include "editor/links.h"
#include "editor/vedit.h"
#include "panel/betrstd.h"
#include "panel/farbdef.h"
#include "panel/monitor2.h"
#include "panel/tolvane.h"
#include "panel/vinfo.h"
#include "panel/zug.h"
#include "timetable/autoroute.h"
#include "timetable/bildfpl.h"
#include "timetable/bildfpledit.h"
#include "timetable/fplzuege.h"
#include "timetable/zuglauf.h"

namespace varex {

std::vector<QWidget*> CreateProgramWindows() {
    std::vector<QWidget*> w;
    auto* main = new TfTolvane;
    w.push_back(main);
    w.push_back(new TfMonitor2);
    auto* vedit = new TfVedit;
    w.push_back(vedit);
    // The layout file reaches the editor's lists, grids and load/save items through the main
    // window's file menu for as long as the editor lives.
    main->SetEditorWindows(vedit, vedit);
    // With the main window as context object, Qt drops this connection if that window is destroyed
    // first, so the lambda can't use a dangling pointer.
    QObject::connect(vedit, &QObject::destroyed, main,
                     [main] { main->SetEditorWindows(nullptr, nullptr); });
    w.push_back(new TfInfo(main));
    w.push_back(new TfLinks);
    w.push_back(new TfZug(main));
    w.push_back(new TfErrFinder);
    w.push_back(new TfZugLauf);
    w.push_back(new TfBildfpl);
    w.push_back(new TfFarbDef(main));
    w.push_back(new TfBfpl);
    w.push_back(new TfFplZuege);
    w.push_back(new TfAutoRoute);
    w.push_back(new TfBetrStd);
    // Captures nothing: the global is read at each call, so the hook does nothing whenever
    // fFarbDef is null.
    ColourDialogHook = [] {
        if (fFarbDef != nullptr) {
            fFarbDef->exec();
        }
    };
    return w;
}

} // namespace varex
