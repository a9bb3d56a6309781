#include "app/program_windows.h"

#include "editor/errfinder.h"
#include "editor/links.h"
#include "editor/vedit.h"
#include "gui/screen_place.h"
#include "gui/window_links.h"
#include "panel/betrstd.h"
#include "panel/farbdef.h"
#include "panel/monitor2.h"
#include "panel/tolvane.h"
#include "panel/vinfo.h"
#include "panel/zug.h"
#include "symbols/create.h"
#include "timetable/autoroute.h"
#include "timetable/bildfpl.h"
#include "timetable/bildfpledit.h"
#include "timetable/fplzuege.h"
#include "timetable/zuglauf.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>

namespace varex {

void ProgramLayoutWindows::SetLoadCommandsEnabled(bool enabled) {
    if (MainLink != nullptr) {
        MainLink->SetLoadCommandsEnabled(enabled);
    }
}
void ProgramLayoutWindows::SetSaveCommandsEnabled(bool enabled) {
    if (MainLink != nullptr) {
        MainLink->SetSaveCommandsEnabled(enabled);
    }
}
void ProgramLayoutWindows::SetMainCaption(const std::string& caption) {
    if (MainLink != nullptr) {
        MainLink->SetCaption(caption);
    }
}
void ProgramLayoutWindows::SetSbIndicator(bool active) {
    if (MainLink != nullptr) {
        MainLink->SetSbIndicator(active);
    }
}
void ProgramLayoutWindows::ClearTasterRows() {
    editor_.ClearTasterRows();
}
void ProgramLayoutWindows::AddTasterRow(const std::string& key, const std::string& command) {
    editor_.AddTasterRow(key, command);
}
void ProgramLayoutWindows::AddTasterRows(std::vector<TasterRow> rows) {
    editor_.AddTasterRows(rows);
}
int ProgramLayoutWindows::TasterRowCount() const {
    return editor_.TasterRowCount();
}
std::string ProgramLayoutWindows::TasterKey(int row) const {
    return editor_.TasterKey(row);
}
std::string ProgramLayoutWindows::TasterCommand(int row) const {
    return editor_.TasterCommand(row);
}
void ProgramLayoutWindows::SetSoTastRowCount(int rows) {
    editor_.SetSoTastRowCount(rows);
}
void ProgramLayoutWindows::SetSoTastRow(int row, const std::string& name,
                                        const std::string& number) {
    editor_.SetSoTastRow(row, name, number);
}
TControlHost* ProgramLayoutWindows::LupenFlaeche(int i) {
    return MainLink != nullptr ? MainLink->LupenFlaeche(i) : nullptr;
}
TControlHost* ProgramLayoutWindows::BeruFlaeche(int i) {
    return MainLink != nullptr ? MainLink->BeruFlaeche(i) : nullptr;
}
void ProgramLayoutWindows::CreateSymbols() {
    CreateAllSymbols(*this);
    if (MainLink != nullptr) {
        MainLink->CreateTrainStore();
    }
}
void ProgramLayoutWindows::NameTablesChanged() {
    editor_.ShowNameTables();
}
void ProgramLayoutWindows::LayoutClosed() {
    if (MainLink != nullptr) {
        MainLink->FreeTrainStore();
    }
    // The train-run editor starts again from its reset table; its changes went with the
    // layout, so closing it asks nothing.
    if (fZugLauf != nullptr) {
        fZugLauf->FormCreate();
    }
    for (QWidget* w : {static_cast<QWidget*>(fZugLauf), static_cast<QWidget*>(fBfpl),
                       static_cast<QWidget*>(fBildfpl)}) {
        if (w != nullptr) {
            w->close();
        }
    }
    if (fBildfpl != nullptr) {
        fBildfpl->AllesSchliessen();
    }
}

std::vector<QWidget*> CreateProgramWindows() {
    std::vector<QWidget*> w;
    auto* main = new TfTolvane;
    w.push_back(main);
    w.push_back(new TfMonitor2);
    auto* vedit = new TfVedit;
    w.push_back(vedit);
    EditorWindow = vedit;
    auto* layout = new ProgramLayoutWindows(*vedit);
    SetLayoutWindows(layout);
    QObject::connect(vedit, &QObject::destroyed, [vedit, layout] {
        if (EditorWindow == vedit) {
            EditorWindow = nullptr;
        }
        if (&GetLayoutWindows() == layout) {
            SetLayoutWindows(nullptr);
        }
        delete layout;
    });
    w.push_back(new TfInfo(main));
    w.push_back(new TfLinks);
    w.push_back(new TfZug(main));
    w.push_back(new TfErrFinder);
    auto* zugLauf = new TfZugLauf;
    w.push_back(zugLauf);
    auto* bildfpl = new TfBildfpl;
    w.push_back(bildfpl);
    auto* farbDef = new TfFarbDef(main);
    w.push_back(farbDef);
    // The colours are stored with the configuration: "Config sichern" becomes possible.
    farbDef->OnApplied = [vedit] { vedit->btnConfigSave->setEnabled(true); };
    auto* bfpl = new TfBfpl;
    w.push_back(bfpl);
    auto* fplZuege = new TfFplZuege;
    w.push_back(fplZuege);
    auto* autoRoute = new TfAutoRoute;
    w.push_back(autoRoute);
    w.push_back(new TfBetrStd);
    // The timetable menu's windows "&Zuglauf", "&Bildfahrplan" and "&Autoroute", not modal.
    const std::pair<QAction*, QWidget*> timetable[] = {
        {main->mnuZugLauf, zugLauf}, {main->mnuBildFpl, bildfpl}, {main->mnuAutoRte, autoRoute}};
    for (const auto& [item, window] : timetable) {
        QObject::connect(item, &QAction::triggered, window, [window = window] {
            window->show();
            window->raise();
            window->activateWindow();
        });
    }
    // Every window inside the screen when shown; the timetable windows clear of the main
    // window's command strip.
    KeepOnScreen(w, {zugLauf, bildfpl, bfpl, fplZuege, autoRoute}, [main] {
        return main->isVisible() ? QRect(main->pAll->mapToGlobal(QPoint(0, 0)), main->pAll->size())
                                 : QRect();
    });
    return w;
}

} // namespace varex
