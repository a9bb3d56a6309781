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
    // Builds the menu bar and puts it at the top of the editor window.
    explicit TToolsMenu(TfVedit& editor);

    // "&Verbindungen prüfen": the cross references of the element shown.
    void mCheckLinkClick();
    // "&Fehler suchen": the consistency-check window.
    void mFindErrClick();
    // The searches: an input box, then the users of that number.
    void mLedClick();
    void mTasterClick();
    void mSpuleClick();
    void mWeicheClick();
    void mMelderClick();
    // "Freie Suchen": the numbers nothing uses.
    void mLedFreiClick();
    void mTasterFreiClick();
    void mMelderFreiClick();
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
    QAction* mCheckLink = nullptr;
    QAction* mFindErr = nullptr;
    QAction* mLed = nullptr;
    QAction* mTaster = nullptr;
    QAction* mSpule = nullptr;
    QAction* mWeiche = nullptr;
    QAction* mMelder = nullptr;
    QAction* mLedFrei = nullptr;
    QAction* mTasterFrei = nullptr;
    QAction* mMelderFrei = nullptr;
    QAction* mListeSave = nullptr;
    QAction* mDelData = nullptr;
    QAction* mVarex = nullptr;

private:
    enum class Search { Led, Taster, Spule, Weiche, Melder };
    // The report window's list of the users of number n, and of the numbers nothing uses.
    void ShowUsers(Search kind, int n);
    void ShowUnused(Search kind);
    // An input box with the caption and prompt; false unless the answer is a
    // whole number.
    static bool AskNumber(const std::string& caption, const std::string& prompt, int& n);
    TfVedit& editor_;
};

} // namespace vedit
} // namespace varex
