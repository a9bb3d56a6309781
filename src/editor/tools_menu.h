#pragma once
// The editor's menu bar: "&Daten" (the layout alone loaded and saved, the operating-hours list,
// the train data export, closing the editor), and the tools menu "&Sonstiges", whose items act
// on the element shown on the current page or on the whole layout (cross references, searches,
// element lists, deleting, the push-button table, train renumbering). The panel disables
// "&Sonstiges" and "&Betriebsstd. (Liste)" while operation runs.
#include <QObject>

#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace varex {

class TfVedit;

namespace vedit {

class TToolsMenu : public QObject {
    Q_OBJECT

public:
    // Builds the menu bar and puts it at the top of the editor window (with the editor's pages,
    // whose items it holds).
    explicit TToolsMenu(TfVedit& editor);

    // "&Fehler suchen": the consistency-check window.
    void mFindErrClick();
    // "Liste &erstellen": the element text list of the page shown.
    void mListeSaveClick();
    // "Datensatz löschen": the element shown, after a question.
    void mDelDataClick();
    // "Varex-Daten exportieren": "Varexdaten.txt" in the layout's folder, and a message naming
    // where it was written.
    void mExportVarexClick();
    // "Daten laden" and "Daten &speichern": the layout alone (also the main window's "Daten
    // &laden" and "Daten &sichern").
    void mLoadDataClick();
    void mSaveDataClick();
    // "&Betriebsstd. (Liste)": the operating-hours window, not modal.
    void mBStdClick();

    QMenuBar* MainMenu = nullptr;
    QMenu* mDaten = nullptr;
    QMenu* mSonst = nullptr;
    QMenu* mFrei = nullptr;
    // "&Daten", in menu order ("&Beenden" closes the editor window).
    QAction* mLoadData = nullptr;
    QAction* mSaveData = nullptr;
    QAction* mBStd = nullptr;
    QAction* mExportVarex = nullptr;
    QAction* mBeenden = nullptr;
    QAction* mFindErr = nullptr;
    QAction* mListeSave = nullptr;
    QAction* mDelData = nullptr;
    QAction* mVarex = nullptr;

private:
    TfVedit& editor_;
};

} // namespace vedit
} // namespace varex
