#include "support/app/chosen_windows.h"

#include "editor/errfinder.h"
#include "editor/tools_menu.h"
#include "editor/vedit.h"
#include "panel/betrstd.h"
#include "panel/protokoll.h"
#include "panel/tolvane.h"
#include "timetable/autoroute.h"
#include "timetable/bildfpl.h"
#include "timetable/zuglauf.h"

#include <QAction>

namespace varex::test {

std::vector<ChosenWindow> ChosenWindows(TfTolvane& main) {
    return {
        {"Konfiguration", [&main] { main.mnuConf->trigger(); }, [] { return fVedit; }},
        {"Protokoll", [&main] { main.mnuProtokoll->trigger(); }, [] { return fProtokoll; }},
        {"Betriebsstd. (Liste)", [] { fVedit->ToolsMenu().mBStd->trigger(); },
         [] { return fBetrStd; }},
        {"Fehler suchen", [] { fVedit->ToolsMenu().mFindErr->trigger(); },
         [] { return fErrFinder; }},
        {"Zuglauf", [&main] { main.mnuZugLauf->trigger(); }, [] { return fZugLauf; }},
        {"Bildfahrplan", [&main] { main.mnuBildFpl->trigger(); }, [] { return fBildfpl; }},
        {"Autoroute", [&main] { main.mnuAutoRte->trigger(); }, [] { return fAutoRoute; }},
    };
}

} // namespace varex::test
