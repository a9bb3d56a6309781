#include "app/program_windows.h"

#include "commands/betriebsprotokoll.h"
#include "data/program_events.h"
#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "data/zuglauf_datei.h"
#include "editor/errfinder.h"
#include "editor/links.h"
#include "editor/vedit.h"
#include "gui/companion_loaders.h"
#include "gui/first_use.h"
#include "gui/in_front.h"
#include "gui/screen_place.h"
#include "gui/window_links.h"
#include "panel/betrstd.h"
#include "panel/farbdef.h"
#include "panel/monitor2.h"
#include "panel/protokoll.h"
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
#include <QApplication>
#include <QFrame>
#include <QMenuBar>
#include <QMetaObject>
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
    // Every companion window is emptied and unchanged: nothing of the closed layout reaches
    // the files of the next one. The train-run editor starts again from its reset table. Their
    // changes went with the layout, so closing the windows asks nothing. A window not built yet
    // holds nothing but the train-run table, which is reset.
    if (fZugLauf != nullptr) {
        fZugLauf->FormCreate();
    } else {
        ZugLaufZuruecksetzen();
    }
    if (fBildfpl != nullptr) {
        fBildfpl->AllesSchliessen();
    }
    if (fAutoRoute != nullptr) {
        fAutoRoute->AllesSchliessen();
    }
    for (QWidget* w : {static_cast<QWidget*>(fZugLauf), static_cast<QWidget*>(fBfpl),
                       static_cast<QWidget*>(fBildfpl)}) {
        if (w != nullptr) {
            w->close();
        }
    }
}

namespace {

// A window of the timetable menu ("&Zuglauf", "&Bildfahrplan", "&Autoroute"), not modal.
void ShowTimetableWindow(QWidget* window) {
    if (window != nullptr) {
        ShowInFront(*window);
    }
}

template <class... W> void RemoveWindowBuilders() {
    ((WindowBuilder<W> = nullptr), ...);
}

} // namespace

ProgramWindows::ProgramWindows() {
    auto* main = new TfTolvane;
    Keep(kTolvane, main);
    // Its writer's failures are told on the GUI thread, outside any drain of posted calls.
    journal_ = std::make_unique<TBetriebsprotokoll>([](std::function<void()> f) {
        QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
    });
    NoteProgramEvent(ProgramEvent::ProgramStart, "Version " VAREX_FILE_VERSION);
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
    // What the timetable windows hold and have not saved is written by "&Alles sichern" too:
    // closing asks to save it.
    main->UnsavedCompanions = [] {
        return ZugLaufGeaendert != 0 || BfplGeaendert != 0 || ARouteGeaendert != 0;
    };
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
    QObject::connect(main->mnuProtokoll, &QAction::triggered, main,
                     [] { ShowTimetableWindow(FirstUse(fProtokoll)); });
    // Ports that answer without a card, or a parallel port that only gives back what was
    // written, leave the program in simulation, too: the start tells it, with its cause, as it
    // tells a refused port access.
    const SimulationCause cause = Varex().Cause();
    if (Varex().PortSimulation() == 0 &&
        (cause == SimulationCause::NoCard || cause == SimulationCause::NotBidirectional)) {
        TellFault(SimulationMessage(cause, 0));
    }
}

ProgramWindows::~ProgramWindows() {
    NoteProgramEvent(ProgramEvent::ProgramEnd);
    RemoveBuilders();
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        delete *it;
    }
    journal_.reset();
}

void ProgramWindows::Keep(Window place, QWidget* window) {
    windows_[place] = window;
    // Every window inside the screen when shown; every window the operator opens, which he
    // may use while the trains run, clear of the main window's command strip (the command and
    // reply lines, "Stop", "Varex ein/aus" and the cab), its menu bar and its train list, in
    // that order of weight where the screen leaves no room for all. (The second monitor's
    // window is the main window's on the other screen.)
    const bool clear = place != kTolvane && place != kMonitor2;
    auto* main = static_cast<TfTolvane*>(windows_[kTolvane]);
    KeepOnScreen({window}, clear ? std::vector<QWidget*>{window} : std::vector<QWidget*>{}, [main] {
        if (!main->isVisible()) {
            return std::vector<QRect>{};
        }
        const auto global = [](const QWidget* w) {
            return w->isVisible() ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
        };
        return std::vector<QRect>{global(main->pAll), global(main->menuBar()),
                                  global(main->Panel3)};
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
    WindowBuilder<TfProtokoll> = [this] { Keep(kProtokoll, new TfProtokoll(journal_.get())); };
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
    // The train-run table of a layout loaded without train runs, while its editor is not built:
    // reset as the editor resets it.
    SetCompanionEmptier(".zlf", [] {
        if (ZugLaufGeaendert == 0) {
            ZugLaufZuruecksetzen();
        }
    });
}

void ProgramWindows::RemoveBuilders() {
    RemoveWindowBuilders<TfMonitor2, TfInfo, TfLinks, TfZug, TfErrFinder, TfZugLauf, TfBildfpl,
                         TfFarbDef, TfBfpl, TfFplZuege, TfAutoRoute, TfBetrStd, TfProtokoll>();
    // The readers of windows never built (a built window takes its own away as it goes).
    if (fBildfpl == nullptr) {
        SetCompanionLoader(".fpl", {});
    }
    if (fAutoRoute == nullptr) {
        SetCompanionLoader(".aur", {});
    }
    if (fZugLauf == nullptr) {
        SetZugLaufLoadedHandler(nullptr);
        SetCompanionEmptier(".zlf", {});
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
    FirstUse(fProtokoll);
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
