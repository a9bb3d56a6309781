// The main window's file menu "&Datei": loading a layout alone or with its operating state
// and companion files, saving them, the operating-state file alone, and "Alles schliessen"
// with its teardown back to the state at start.
//
// Loading, saving and closing reach the windows (this window's items, caption and views, the
// editor's grids and lists) through the layout file's windows that the program installs
// (GetLayoutWindows).
#include "commands/betriebsprotokoll.h"
#include "data/betriebsdaten.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/layoutwindows.h"
#include "data/program_events.h"
#include "data/saved_state.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "data/zuglauf_datei.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "gui/companion_loaders.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "symbols/create.h"
#include "symbols/hauptgleis.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace varex {

namespace {

// The companion files of a layout, in this order: read by the windows that own them after
// "A&lles laden" and "Laden &direkt" (a window whose file is not there or is refused is left
// empty), written by them after "&Alles sichern" and "&Sichern direkt". Each window plugs its
// reader, writer and emptier in here; a file without one is skipped.
struct CompanionFile {
    const char* ext;
    std::function<void(const std::string& path)> load;
    CompanionSaver save;
    CompanionEmptier empty;
};

std::vector<CompanionFile> CompanionFiles() {
    return {
        // train runs
        {".zlf", [](const std::string& path) { LoadZlf(path); }, GetCompanionSaver(".zlf"),
         GetCompanionEmptier(".zlf")},
        // graphical timetable: LoadFpl
        {".fpl", GetCompanionLoader(".fpl"), GetCompanionSaver(".fpl"),
         GetCompanionEmptier(".fpl")},
        // automatic route table: LoadARouten
        {".aur", GetCompanionLoader(".aur"), GetCompanionSaver(".aur"),
         GetCompanionEmptier(".aur")},
    };
}

// Seconds the info line keeps its notice once operation runs (as a symbol's info item).
constexpr int kInfoZaehlerFehlen = 8;

// The info line's notice of the companion files that a load did not find: "Fehlt: Meine.zlf",
// "Fehlen: Meine.zlf, .fpl, .aur" (the base name once); empty when none is missing. A base name
// too long for the line is shortened in its middle, so that the extensions stay readable.
QString FehlendeDateien(const std::vector<std::string>& names, const QLabel& line) {
    if (names.empty()) {
        return {};
    }
    const QString prefix = names.size() == 1 ? "Fehlt: " : "Fehlen: ";
    const std::string& first = names.front();
    const std::size_t dot = std::min(first.rfind('.'), first.size());
    const QString base = QString::fromStdString(first.substr(0, dot));
    QString rest;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        rest += QString::fromStdString((i == 0 ? "" : ", ") +
                                       name.substr(std::min(name.rfind('.'), name.size())));
    }
    const QFontMetrics metrics = line.fontMetrics();
    const int room = line.width() - metrics.horizontalAdvance(prefix + rest);
    return prefix + metrics.elidedText(base, Qt::ElideMiddle, std::max(room, 0)) + rest;
}

// The operating-state dialogs propose "bda": a bare name must not reach the layout file.
FileDialogOptions BetriebOpenDialog() {
    return {"", "Varex-ESTW-Betrieb (*.bda)|*.bda|Backup-Daten (*.bdk)|*.bdk", "bda", "", ""};
}
FileDialogOptions BetriebSaveDialog() {
    return {"", "Varex-ESTW-Betieb (*.bda)|*.bda", "bda", "", ""};
}

std::string BetriebsdatenPath(const std::string& layoutPath) {
    return ChangeFileExt(layoutPath, ".bda");
}

// The command counter as "ZW" shows it.
std::uint16_t ZaehlerAus(const QLabel* lbZW) {
    const int n = StrToIntDef(lbZW->text().toStdString(), 0);
    return static_cast<std::uint16_t>(std::clamp(n, 0, 65535));
}

} // namespace

void TfTolvane::DateiCreate() {
    const std::pair<QAction*, void (TfTolvane::*)()> items[] = {
        {mnuLoadAll, &TfTolvane::mnuLoadAllClick},   {mnuDLoad, &TfTolvane::mnuDLoadClick},
        {mnuSaveAll, &TfTolvane::mnuSaveAllClick},   {mnuDSave, &TfTolvane::mnuDSaveClick},
        {mnuLoad, &TfTolvane::mnuLoadClick},         {mnuSave, &TfTolvane::mnuSaveClick},
        {mnuBLoad, &TfTolvane::mnuBLoadClick},       {mnuBSave, &TfTolvane::mnuBSaveClick},
        {mnuAllClose, &TfTolvane::mnuAllCloseClick},
    };
    for (const auto& [action, handler] : items) {
        connect(action, &QAction::triggered, this, [this, h = handler] {
            try {
                (this->*h)();
            } catch (const std::exception& e) {
                // Nothing escapes into the event loop: the error is shown, the program goes on.
                // A file that could not be written is a fault the journal keeps.
                if (dynamic_cast<const FileError*>(&e) != nullptr) {
                    TellFault(e.what());
                } else {
                    GetPrompter().ShowMessage(e.what());
                }
            }
        });
    }
}

// ---- Loading

void TfTolvane::mnuLoadAllClick() {
    if (AnzHGleise != 0) {
        return;
    }
    std::string path;
    if (!GetPrompter().OpenFileName(LayoutOpenDialog(), path)) {
        return;
    }
    LoadAll(path);
}

void TfTolvane::mnuDLoadClick() {
    if (AnzHGleise != 0) {
        return;
    }
    LoadAll(DatenDatei);
}

void TfTolvane::LoadAll(const std::string& path) {
    bool geladen = false;
    const std::string bda = BetriebsdatenPath(path);
    if (!path.empty() && FileExists(path) && FileExists(bda)) {
        mnuBLoad->setEnabled(false);
        geladen = LoadData(path, true);
        if (geladen) {
            BetriebGeladen(BLoad(bda, true));
        } else {
            mnuBLoad->setEnabled(true);
        }
    } else if (path.empty()) {
        GetPrompter().ShowMessage("Es ist keine Datendatei gewählt.");
    } else if (!FileExists(path)) {
        GetPrompter().ShowMessage("Die Datendatei \"" + path + "\" ist nicht vorhanden.");
    } else {
        GetPrompter().ShowMessage("Zur Datendatei gehört keine Betriebsdatei \"" +
                                  ExtractFileName(bda) + "\": Die Anlage wurde nicht geladen.");
    }
    std::vector<std::string> fehlen;
    for (const CompanionFile& c : CompanionFiles()) {
        if (path.empty()) {
            break;
        }
        const std::string companion = ChangeFileExt(path, c.ext);
        // Nothing that another layout left in the window stays for this one: the window is
        // emptied first, so that a file that is not there or is refused leaves it empty.
        if (c.empty) {
            c.empty();
        }
        if (!FileExists(companion)) {
            fehlen.push_back(ExtractFileName(companion));
        } else if (c.load) {
            c.load(companion);
        }
    }
    // The info line names what was not there, until operation has run a few seconds.
    lbInfo->setText(FehlendeDateien(fehlen, *lbInfo));
    InfoZaehler = fehlen.empty() ? 0 : kInfoZaehlerFehlen;
    // The save items only with a layout: saving empty tables would overwrite the layout file.
    if (geladen) {
        GetLayoutWindows().SetSaveCommandsEnabled(true);
    }
}

void TfTolvane::mnuLoadClick() {
    // The editor's "Daten laden": the layout alone, run-time fields reset. A cancelled dialog
    // or a refused file leaves the load items usable.
    DatenLaden();
}

void TfTolvane::mnuBLoadClick() {
    {
        LayoutGuard guard(LayoutLock());
        if (AnzHGleise == 0) {
            GetPrompter().ShowMessage(kBetriebsdatenOhneAnlage);
            return;
        }
    }
    std::string path;
    if (!GetPrompter().OpenFileName(BetriebOpenDialog(), path)) {
        return;
    }
    BetriebGeladen(BLoad(path, false));
}

void TfTolvane::ShowZw(const std::string& text) {
    lbZW->setText(QString::fromStdString(text));
    lbZW->adjustSize();
    ZwStand = StrToIntDef(text, 0);
}

void TfTolvane::BetriebGeladen(const BLoadResult& r) {
    if (!r.loaded) {
        return;
    }
    // What the train list and the storage yard change belongs to the load.
    const bool saved = !ChangedSinceSaved(r.zaehler);
    {
        LayoutGuard guard(LayoutLock());
        for (int b : r.bloecke) {
            ArToBlock(b);
        }
    }
    // The counter as the operator's journal accounts for it: never behind the journal's last
    // count. What the file holds stays what "saved" compares with, so that a counter gone on
    // from the journal's asks to be saved.
    TBetriebsprotokoll* journal = InstalledJournal();
    ShowZw(IntToStrZero(journal != nullptr ? journal->CounterLoaded(r.zaehler) : r.zaehler, 4));
    for (QAction* a : {mnuBLoad, mnuLoadAll, mnuDLoad}) {
        a->setEnabled(false);
    }
    // The train list: one row for each train on the layout and in service.
    grdZug->setRowCount(r.aktiveZuege > 0 ? r.aktiveZuege + 1 : 2);
    int row = 1;
    LayoutGuard guard(LayoutLock());
    for (int i = 1; i <= MaxZuege && row < grdZug->rowCount(); ++i) {
        const TvarexZug& z = std::as_const(ZugTab)[i];
        if (z.InAkt == 0 && z.Ort >= 1) {
            grdZug->setItem(row, 0,
                            new QTableWidgetItem(QString::fromStdString(IntToStrZero(i, 3))));
            grdZug->setItem(row, 1,
                            new QTableWidgetItem(QString::fromStdString(IntToStrZero(z.Ort, 3))));
            ++row;
        }
    }
    // The cab shows the train of the current row; the train storage list and the storage
    // blocks take their trains.
    grdZugClick();
    CreateZugSp();
    mnuPaterClick();
    if (saved) {
        NoteSavedNow(r.zaehler);
    }
}

// ---- Saving

void TfTolvane::mnuSaveAllClick() {
    std::string path;
    if (!GetPrompter().SaveFileName(AtLayoutFile(LayoutSaveDialog()), path)) {
        return;
    }
    SaveAll(path);
}

void TfTolvane::mnuDSaveClick() {
    if (DatenDatei.empty()) {
        return;
    }
    SaveAll(DatenDatei);
}

void TfTolvane::SaveAll(const std::string& path) {
    // A file that cannot be written raises FileError, which the menu shows; then nothing after
    // it is written.
    SaveData(path);
    // The file just written is the layout from now on: the caption, "&Sichern direkt" and,
    // when the window closes, the ini file's last file.
    SetCurrentLayoutFile(path, GetLayoutWindows());
    BSave(BetriebsdatenPath(path), ZaehlerAus(lbZW));
    if (RunCount.load() == 0) {
        BetriebGeaendert = 0;
    }
    // The companions beside it under its name, each by its window's writer; a window that holds
    // nothing of its own writes nothing, so that no file beside it is emptied.
    for (const CompanionFile& c : CompanionFiles()) {
        if (c.save) {
            c.save(ChangeFileExt(path, c.ext));
        }
    }
}

bool TfTolvane::DatenGeaendert() const {
    return mnuSaveAll->isEnabled() &&
           (ChangedSinceSaved(ZaehlerAus(lbZW)) || (UnsavedCompanions && UnsavedCompanions()));
}

void TfTolvane::NoteSaved() {
    NoteSavedNow(ZaehlerAus(lbZW));
}

void TfTolvane::mnuSaveClick() {
    // The editor's "Daten &speichern".
    DatenSpeichern();
}

void TfTolvane::mnuBSaveClick() {
    std::string path;
    if (!GetPrompter().SaveFileName(AtLayoutFile(BetriebSaveDialog()), path)) {
        return;
    }
    BSave(path, ZaehlerAus(lbZW));
}

// ---- Alles schliessen

void TfTolvane::mnuAllCloseClick() {
    if (BetriebAktiv()) {
        GetPrompter().ShowMessage("Nicht möglich, solange der Zugbetrieb aktiv ist!");
        return;
    }
    if (GetPrompter().MessageDlg("Sollen wirklich alle Daten gelöscht werden?", MsgKind::Warning,
                                 MsgButtons::YesNo) != MsgResult::Yes) {
        return;
    }
    if (EditorWindow != nullptr) {
        EditorWindow->CloseEditor();
    }
    // Symbols, tables, the editor's grids and lists.
    LayoutWindows& layout = GetLayoutWindows();
    CloseLayout(layout);

    // The train list.
    grdZug->clearContents();
    grdZug->setRowCount(2);
    grdZug->setColumnWidth(2, 10);
    grdZug->setItem(0, 0, new QTableWidgetItem("Zug"));
    grdZug->setItem(0, 1, new QTableWidgetItem("Block"));
    QFont f = grdZug->font();
    f.setBold(false);
    grdZug->setFont(f);
    CabLeeren();

    // All LEDs off, the simulated inputs cleared.
    try {
        varex->ClearLeds();
        varex->ClearImages();
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
    }

    layout.SetLoadCommandsEnabled(true);
    mnuBLoad->setEnabled(true);
    layout.SetSaveCommandsEnabled(false);
    setWindowTitle("Varex-Rudova");
    NoteSaved();
}

} // namespace varex
