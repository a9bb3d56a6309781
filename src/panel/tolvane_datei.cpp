// The main window's file menu "&Datei": loading a layout alone or with its operating state
// and companion files, saving them, the operating-state file alone, and "Alles schliessen"
// with its teardown back to the state at start.
//
// While the window lives, the layout file's windows (GetLayoutWindows) are this window's: a
// load enables the save items and sets the caption here, and the symbol creation places the
// symbols on this window's views. The editor's lists, grids and its own load and save items
// are reached through what the editor installs with SetEditorWindows.
#include "data/betriebsdaten.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/layoutwindows.h"
#include "data/varexallg.h"
#include "data/varexhard.h"
#include "data/zuglauf_datei.h"
#include "editor/vedit.h"
#include "engine/command_list.h"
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
#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace varex {

namespace {

// The companion files of a layout, read by the windows that own them, in this order, after
// "A&lles laden" and "Laden &direkt". Each window plugs its reader in here; a file without a
// reader is skipped.
struct CompanionFile {
    const char* ext;
    std::function<void(const std::string& path)> load;
};

std::vector<CompanionFile> CompanionFiles() {
    return {
        {".zlf", LoadZlf},                    // train runs
        {".fpl", GetCompanionLoader(".fpl")}, // graphical timetable: LoadFpl
        {".aur", GetCompanionLoader(".aur")}, // automatic route table: LoadARouten
    };
}

// The layout dialogs (the editor's dlgOpen and dlgSave) and the operating-state dialogs. The
// operating-state dialogs propose "bda": a bare name must not reach the layout file.
FileDialogOptions LayoutOpenDialog() {
    return {"", "Varex-ESTW-Daten (*.dat)|*.dat|Backup-Daten (*.bak)|*.bak", "dat", "", ""};
}
FileDialogOptions LayoutSaveDialog() {
    return {"", "Varex-ESTW-Daten (*.dat)|*.dat", "dat", "", ""};
}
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

// The main window's part of the layout file's windows; the editor's part goes on to what the
// editor installed.
class MainLayoutWindows : public LayoutWindows {
public:
    explicit MainLayoutWindows(TfTolvane& w) : w_(w) {}
    LayoutWindows* editor = nullptr;

    LayoutWindows& Editor() const {
        if (editor != nullptr) {
            return *editor;
        }
        return none_;
    }

    void SetLoadCommandsEnabled(bool enabled) override {
        w_.SetLoadCommandsEnabled(enabled);
        Editor().SetLoadCommandsEnabled(enabled);
    }
    void SetSaveCommandsEnabled(bool enabled) override {
        w_.SetSaveCommandsEnabled(enabled);
        Editor().SetSaveCommandsEnabled(enabled);
    }
    void ClearTrennList() override { Editor().ClearTrennList(); }
    void AddTrennEntry(const std::string& slot) override { Editor().AddTrennEntry(slot); }
    void AddTasterRow(const std::string& key, const std::string& command) override {
        Editor().AddTasterRow(key, command);
    }
    int TasterRowCount() const override { return Editor().TasterRowCount(); }
    std::string TasterKey(int row) const override { return Editor().TasterKey(row); }
    std::string TasterCommand(int row) const override { return Editor().TasterCommand(row); }
    void SetSoTastRowCount(int rows) override { Editor().SetSoTastRowCount(rows); }
    void SetSoTastRow(int row, const std::string& name, const std::string& number) override {
        Editor().SetSoTastRow(row, name, number);
    }
    // The symbols come from the symbol creation wrapped around these windows.
    void CreateSymbols(bool keepRunState) override { Editor().CreateSymbols(keepRunState); }
    // The train storage list: its window plugs in here when it exists.
    void CreateTrainStorageList() override { Editor().CreateTrainStorageList(); }
    void CreateSwitchList() override { Editor().CreateSwitchList(); }
    void SetSbIndicator(bool active) override { w_.SetSbIndicator(active); }
    void ClearEditChanged() override {
        EditGeaendert = 0;
        Editor().ClearEditChanged();
    }
    void SetMainCaption(const std::string& caption) override { w_.SetCaption(caption); }

private:
    TfTolvane& w_;
    mutable NoLayoutWindows none_;
};

// The views for the symbol creation; the editor's lists, grids and buttons go on to what the
// editor installed.
class MainSymbolWindows : public SymbolWindows {
public:
    explicit MainSymbolWindows(TfTolvane& w) : w_(w) {}
    SymbolWindows* editor = nullptr;

    TControlHost* LupenFlaeche(int i) override { return w_.LupenFlaeche(i); }
    TControlHost* BeruFlaeche(int i) override { return w_.BeruFlaeche(i); }
    void ClearList(EditorList list) override {
        if (editor != nullptr) {
            editor->ClearList(list);
        }
    }
    void AddListItem(EditorList list, const std::string& text) override {
        if (editor != nullptr) {
            editor->AddListItem(list, text);
        }
    }
    int ListCount(EditorList list) const override {
        return editor != nullptr ? editor->ListCount(list) : 0;
    }
    void ShowListRow(EditorList list, int row) override {
        if (editor != nullptr) {
            editor->ShowListRow(list, row);
        }
    }
    void SetGridRowCount(EditorGrid grid, int rows) override {
        if (editor != nullptr) {
            editor->SetGridRowCount(grid, rows);
        }
    }
    void SetGridCell(EditorGrid grid, int column, int row, const std::string& text) override {
        if (editor != nullptr) {
            editor->SetGridCell(grid, column, row, text);
        }
    }
    void SortGrid(EditorGrid grid) override {
        if (editor != nullptr) {
            editor->SortGrid(grid);
        }
    }
    void GridClick(EditorGrid grid) override {
        if (editor != nullptr) {
            editor->GridClick(grid);
        }
    }
    void SetButtonEnabled(EditorButton button, bool enabled) override {
        if (editor != nullptr) {
            editor->SetButtonEnabled(button, enabled);
        }
    }
    void ClearEditChanged() override {
        EditGeaendert = 0;
        if (editor != nullptr) {
            editor->ClearEditChanged();
        }
    }

private:
    TfTolvane& w_;
};

struct TDatei {
    explicit TDatei(TfTolvane& w) : main(w), symbols(w), windows(main, symbols) {}
    MainLayoutWindows main;
    MainSymbolWindows symbols;
    SymbolCreatingWindows windows;
};

void TfTolvane::DateiCreate() {
    datei_ = std::make_shared<TDatei>(*this);
    SetLayoutWindows(&datei_->windows);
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
                GetPrompter().ShowMessage(e.what());
            }
        });
    }
}

void TfTolvane::DateiDestroy() {
    if (datei_ != nullptr && &GetLayoutWindows() == &datei_->windows) {
        SetLayoutWindows(nullptr);
    }
}

void TfTolvane::SetEditorWindows(LayoutWindows* layout, SymbolWindows* symbols) {
    datei_->main.editor = layout;
    datei_->symbols.editor = symbols;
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
    for (const CompanionFile& c : CompanionFiles()) {
        const std::string companion = ChangeFileExt(path, c.ext);
        if (c.load && !path.empty() && FileExists(companion)) {
            c.load(companion);
        }
    }
    // The save items only with a layout: saving empty tables would overwrite the layout file.
    if (geladen) {
        GetLayoutWindows().SetSaveCommandsEnabled(true);
    }
}

void TfTolvane::mnuLoadClick() {
    if (AnzHGleise != 0) {
        return;
    }
    // The editor's "Daten laden": the layout alone, run-time fields reset. A cancelled dialog
    // or a refused file leaves the load items usable.
    std::string path;
    if (!GetPrompter().OpenFileName(LayoutOpenDialog(), path)) {
        return;
    }
    LoadData(path, false);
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

void TfTolvane::BetriebGeladen(const BLoadResult& r) {
    if (!r.loaded) {
        return;
    }
    {
        LayoutGuard guard(LayoutLock());
        for (int b : r.bloecke) {
            ArToBlock(b);
        }
    }
    lbZW->setText(QString::fromStdString(IntToStrZero(r.zaehler, 4)));
    lbZW->adjustSize();
    for (QAction* a : {mnuBLoad, mnuLoadAll, mnuDLoad}) {
        a->setEnabled(false);
    }
    // The train list: one row for each train on the layout and in service.
    grdZug->setRowCount(r.aktiveZuege > 0 ? r.aktiveZuege + 1 : 2);
    int row = 1;
    LayoutGuard guard(LayoutLock());
    for (int i = 1; i <= MaxZuege && row < grdZug->rowCount(); ++i) {
        const TvarexZug& z = ZugTab[i];
        if (z.InAkt == 0 && z.Ort >= 1) {
            grdZug->setItem(row, 0,
                            new QTableWidgetItem(QString::fromStdString(IntToStrZero(i, 3))));
            grdZug->setItem(row, 1,
                            new QTableWidgetItem(QString::fromStdString(IntToStrZero(z.Ort, 3))));
            ++row;
        }
    }
    // The cab's train of the current row, the train storage list and the storage blocks take
    // their trains here once their windows exist.
}

// ---- Saving

void TfTolvane::mnuSaveAllClick() {
    std::string path;
    if (!GetPrompter().SaveFileName(LayoutSaveDialog(), path)) {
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
    BSave(BetriebsdatenPath(path), ZaehlerAus(lbZW));
    if (RunCount.load() == 0) {
        BetriebGeaendert = 0;
    }
}

void TfTolvane::mnuSaveClick() {
    std::string path;
    if (!GetPrompter().SaveFileName(LayoutSaveDialog(), path)) {
        return;
    }
    SaveData(path);
}

void TfTolvane::mnuBSaveClick() {
    std::string path;
    if (!GetPrompter().SaveFileName(BetriebSaveDialog(), path)) {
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
    if (fVedit != nullptr) {
        fVedit->close();
    }
    SymbolWindows& lists = datei_->symbols;
    LayoutWindows& layout = GetLayoutWindows();
    {
        LayoutGuard guard(LayoutLock());
        // Every symbol leaves its view; the symbol arrays and counted counts go to 0.
        CloseAllSymbols();
        for (EditorList list : {EditorList::liSchalter, EditorList::liBlock, EditorList::liWeiche,
                                EditorList::liStrecke, EditorList::liBahnUG, EditorList::liZug}) {
            lists.ClearList(list);
        }
        for (EditorGrid grid :
             {EditorGrid::xSignal, EditorGrid::xStrasse, EditorGrid::xSonst, EditorGrid::xGleis}) {
            lists.SetGridRowCount(grid, 0);
        }
        layout.ClearTrennList();
        AnzTrenn = 0;
        StrassenTab.Clear();
        AnzStrassen = 0;
        SonstTab.Clear();
        AnzSonstige = 0;
        BahnUGTab.Clear();
        AnzBahnUG = 0;
        AnzStrecken = 0;
        SignalTab.Clear();
        AnzSignale = 0;
        AnzWeichen = 0;
        AnzHGleise = 0;
        GleisTab.Clear();
        AnzGleise = 0;
        layout.SetSoTastRowCount(1);
        layout.SetSoTastRow(0, "Bez.", " Num");
        SondertastenTab.Clear();
        AnzSondertasten = 0;
        TastenBefehlTab.Clear();
        AnzTastenBefehle = 0;
        ZugLaeufe.Clear();
        AnzZugLaeufe = 0;
        BildfplZeilen.Clear();
        AnzBildfplZeilen = 0;
        ClearLayoutData();
        SBZaehler = 0;
    }

    // The train list.
    grdZug->clearContents();
    grdZug->setRowCount(2);
    grdZug->setColumnWidth(2, 10);
    grdZug->setItem(0, 0, new QTableWidgetItem("Zug"));
    grdZug->setItem(0, 1, new QTableWidgetItem("Block"));
    QFont f = grdZug->font();
    f.setBold(false);
    grdZug->setFont(f);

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
    EditGeaendert = 0;
    setWindowTitle("Varex-Rudova");
}

} // namespace varex
