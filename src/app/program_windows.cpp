#include "app/program_windows.h"

#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "data/zuglauf_datei.h"
#include "editor/errfinder.h"
#include "editor/links.h"
#include "editor/vedit.h"
#include "gui/companion_loaders.h"
#include "gui/first_use.h"
#include "gui/screen_place.h"
#include "gui/window_links.h"
#include "panel/betrstd.h"
#include "panel/farbdef.h"
#include "panel/monitor2.h"
#include "panel/tolvane.h"
#include "panel/vinfo.h"
#include "panel/zug.h"
#include "platform/prompter.h"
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
    editor_.SetDatenLadenEnabled(enabled);
}
void ProgramLayoutWindows::SetSaveCommandsEnabled(bool enabled) {
    if (MainLink != nullptr) {
        MainLink->SetSaveCommandsEnabled(enabled);
    }
    editor_.SetDatenSpeichernEnabled(enabled);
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
void ProgramLayoutWindows::TasterTableLoaded() {
    editor_.TasterTableLoaded();
}
void ProgramLayoutWindows::TasterTableClosed() {
    editor_.TasterTableClosed();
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
    // layout, so closing it asks nothing. Not built yet, it has only its table to reset.
    if (fZugLauf != nullptr) {
        fZugLauf->FormCreate();
    } else {
        ZugLaufZuruecksetzen();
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

namespace {

// A window of the timetable menu ("&Zuglauf", "&Bildfahrplan", "&Autoroute"), not modal.
void ShowTimetableWindow(QWidget* window) {
    if (window != nullptr) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

template <class... W> void RemoveWindowBuilders() {
    ((WindowBuilder<W> = nullptr), ...);
}

} // namespace

ProgramWindows::ProgramWindows() {
    auto* main = new TfTolvane;
    Keep(kTolvane, main);
    auto* vedit = new TfVedit;
    Keep(kVedit, vedit);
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
    // The train-run table reset in the train-run editor's place, though the editor itself waits
    // for its first use.
    ZugLaufZuruecksetzen();
    InstallBuilders();
    QObject::connect(main->mnuZugLauf, &QAction::triggered, main,
                     [] { ShowTimetableWindow(FirstUse(fZugLauf)); });
    QObject::connect(main->mnuBildFpl, &QAction::triggered, main,
                     [] { ShowTimetableWindow(FirstUse(fBildfpl)); });
    QObject::connect(main->mnuAutoRte, &QAction::triggered, main,
                     [] { ShowTimetableWindow(FirstUse(fAutoRoute)); });
    // Ports that answer without a card leave the program in simulation, too: the start tells
    // it, with its cause, as it tells a refused port access.
    if (Varex().Cause() == SimulationCause::NoCard) {
        GetPrompter().ShowMessage(SimulationMessage(SimulationCause::NoCard, 0));
    }
}

ProgramWindows::~ProgramWindows() {
    RemoveBuilders();
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        delete *it;
    }
}

void ProgramWindows::Keep(Window place, QWidget* window) {
    windows_[place] = window;
    // Every window inside the screen when shown; the editor and the timetable windows, which
    // are used while the trains run, clear of the main window's command strip ("Stop",
    // "Varex ein/aus" and the cab).
    const bool clear = place == kVedit || place == kZugLauf || place == kBildfpl ||
                       place == kBfpl || place == kFplZuege || place == kAutoRoute;
    auto* main = static_cast<TfTolvane*>(windows_[kTolvane]);
    KeepOnScreen({window}, clear ? std::vector<QWidget*>{window} : std::vector<QWidget*>{}, [main] {
        return main->isVisible() ? QRect(main->pAll->mapToGlobal(QPoint(0, 0)), main->pAll->size())
                                 : QRect();
    });
}

void ProgramWindows::InstallBuilders() {
    auto* main = static_cast<TfTolvane*>(windows_[kTolvane]);
    auto* vedit = static_cast<TfVedit*>(windows_[kVedit]);
    WindowBuilder<TfMonitor2> = [this] { Keep(kMonitor2, new TfMonitor2); };
    WindowBuilder<TfInfo> = [this, main] { Keep(kInfo, new TfInfo(main)); };
    WindowBuilder<TfLinks> = [this] { Keep(kLinks, new TfLinks); };
    WindowBuilder<TfZug> = [this, main] { Keep(kZug, new TfZug(main)); };
    WindowBuilder<TfErrFinder> = [this] { Keep(kErrFinder, new TfErrFinder); };
    WindowBuilder<TfZugLauf> = [this] { Keep(kZugLauf, new TfZugLauf); };
    // The graphical timetable and its editor, which lies inside it, are built together.
    const auto graphical = [this] {
        Keep(kBildfpl, new TfBildfpl);
        Keep(kBfpl, new TfBfpl);
    };
    WindowBuilder<TfBildfpl> = graphical;
    WindowBuilder<TfBfpl> = graphical;
    WindowBuilder<TfFarbDef> = [this, main, vedit] {
        auto* farbDef = new TfFarbDef(main);
        Keep(kFarbDef, farbDef);
        // The colours are stored with the configuration: "Config sichern" becomes possible.
        farbDef->OnApplied = [vedit] { vedit->btnConfigSave->setEnabled(true); };
    };
    WindowBuilder<TfFplZuege> = [this] { Keep(kFplZuege, new TfFplZuege); };
    WindowBuilder<TfAutoRoute> = [this] { Keep(kAutoRoute, new TfAutoRoute); };
    WindowBuilder<TfBetrStd> = [this] { Keep(kBetrStd, new TfBetrStd); };
    // A file read for a window not built yet builds it: the window reads its companion file,
    // or shows the train runs just read, as it would have done had it been built at start.
    // Once built, each window has installed its own reader.
    SetCompanionLoader(".fpl", [](const std::string& path) {
        if (FirstUse(fBildfpl) != nullptr) {
            fBildfpl->LoadFpl(path);
        }
    });
    SetCompanionLoader(".aur", [](const std::string& path) {
        if (FirstUse(fAutoRoute) != nullptr) {
            fAutoRoute->LoadARouten(path);
        }
    });
    SetZugLaufLoadedHandler([] {
        if (FirstUse(fZugLauf) != nullptr) {
            fZugLauf->ZugLaufGeladen();
        }
    });
}

void ProgramWindows::RemoveBuilders() {
    RemoveWindowBuilders<TfMonitor2, TfInfo, TfLinks, TfZug, TfErrFinder, TfZugLauf, TfBildfpl,
                         TfFarbDef, TfBfpl, TfFplZuege, TfAutoRoute, TfBetrStd>();
    // The readers of windows never built (a built window takes its own away as it goes).
    if (fBildfpl == nullptr) {
        SetCompanionLoader(".fpl", {});
    }
    if (fAutoRoute == nullptr) {
        SetCompanionLoader(".aur", {});
    }
    if (fZugLauf == nullptr) {
        SetZugLaufLoadedHandler(nullptr);
    }
}

std::vector<QWidget*> ProgramWindows::All() {
    FirstUse(fMonitor2);
    FirstUse(fInfo);
    FirstUse(fLinks);
    FirstUse(fZug);
    FirstUse(fErrFinder);
    FirstUse(fZugLauf);
    FirstUse(fBildfpl);
    FirstUse(fFarbDef);
    FirstUse(fFplZuege);
    FirstUse(fAutoRoute);
    FirstUse(fBetrStd);
    return Built();
}

std::vector<QWidget*> ProgramWindows::Built() const {
    std::vector<QWidget*> built;
    for (QWidget* w : windows_) {
        if (w != nullptr) {
            built.push_back(w);
        }
    }
    return built;
}

std::unique_ptr<ProgramWindows> CreateProgramWindows() {
    return std::make_unique<ProgramWindows>();
}

} // namespace varex
