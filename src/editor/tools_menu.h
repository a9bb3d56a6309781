#pragma once
// The editor's menu bar: "&Daten" with the train data export, and the tools
// menu
// "&Sonstiges", whose items act on the element shown on the current page or on
// the whole layout (cross references, searches, element lists, deleting, the
// push-button table, train renumbering). The panel disables "&Sonstiges" while
// operation runs.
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
    // "Varex-Daten exportieren": "Varexdaten.txt".
    void mExportVarexClick();

    QMenuBar* MainMenu = nullptr;
    QMenu* mDaten = nullptr;
    QMenu* mSonst = nullptr;
    QMenu* mFrei = nullptr;
    QAction* mExportVarex = nullptr;
    QAction* mFindErr = nullptr;
    QAction* mListeSave = nullptr;
    QAction* mDelData = nullptr;
    QAction* mVarex = nullptr;

private:
    TfVedit& editor_;
};

} // namespace vedit
} // namespace varex
