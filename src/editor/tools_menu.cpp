/*
 * Builds the editor window's menu bar and carries out what its items ask for. The constructor
 * makes some actions itself and takes others from the editor and its pages, so the push-button and
 * train pages have to exist before it runs. For the element list and for deleting, the handlers
 * compare the widget of the current tab with the sheet of each page; the matching row of a local
 * table then supplies the kind, the field names and the wording. The handlers keep no state
 * between clicks, and results and caught errors reach the user as messages.
 */
#include "editor/tools_menu.h"

#include "controls/numedit.h"
#include "data/layoutwindows.h"
#include "data/program_events.h"
#include "editor/element_delete.h"
#include "editor/element_lists.h"
#include "editor/errfinder.h"
#include "editor/links.h"
#include "editor/page_block.h"
#include "editor/page_crossing.h"
#include "editor/page_desk.h"
#include "editor/page_detector.h"
#include "editor/page_fields.h"
#include "editor/page_line.h"
#include "editor/page_others.h"
#include "editor/page_route.h"
#include "editor/page_signal.h"
#include "editor/page_switch.h"
#include "editor/page_taster.h"
#include "editor/page_track.h"
#include "editor/page_train.h"
#include "editor/page_turnout.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "gui/companion_loaders.h"
#include "gui/first_use.h"
#include "gui/in_front.h"
#include "gui/window_links.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/prompter.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <optional>

namespace varex::vedit {

namespace {

// The object name is more than a label: the editor window finds "mLoadData", "mSaveData" and
// "mBStd" by it to enable or disable them, so a changed name has to be changed there too. The menu
// owns the action.
QAction* Item(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    return a;
}

// The report window's silent test of one kind; without the window nothing may
// be deleted.
TLinkTest LinkTest(bool (TfLinks::*test)(int, int)) {
    // The window is asked for when the test runs, not when the test is made, so filling the table
    // in mDelDataClick does not bring it up. A true result counts as "still linked", which is why
    // a missing window gives true; the short circuit also keeps the member call off a null
    // pointer.
    return [test](int n) { return FirstUse(fLinks) == nullptr || (fLinks->*test)(1, n); };
}

// The text of a number or text field of a page, by its name (UTF-8); RangeError when the page
// has no such field.
std::string FieldText(const TElementPage& page, const char* name) {
    // The search goes through the whole sheet, nested group boxes included, and matches number
    // fields too, since these are line edits as well.
    auto* field = page.Sheet()->findChild<QLineEdit*>(QString::fromLatin1(name));
    if (field == nullptr) {
        throw RangeError();
    }
    // A number field hands out its text through its own Text(), so it has to be told apart before
    // the plain conversion below.
    if (auto* number = dynamic_cast<TNumEdit*>(field)) {
        return number->Text();
    }
    return S(field->text());
}

} // namespace

// The menu bar is a child of the editor window, not of this object. Each connection names this
// object as its context and so ends with it.
TToolsMenu::TToolsMenu(TfVedit& editor) : QObject(&editor), editor_(editor) {
    MainMenu = new QMenuBar(&editor);
    MainMenu->setObjectName("MainMenu1");
    // Keeps the bar inside the editor window on platforms that would otherwise move it to a shared
    // bar of the desktop.
    MainMenu->setNativeMenuBar(false);
    // The layout reserves the height of the bar above the pages, so the bar covers none of their
    // fields.
    if (QLayout* layout = editor.layout()) {
        layout->setMenuBar(MainMenu);
    }

    mDaten = MainMenu->addMenu("&Daten");
    mDaten->setObjectName("mDaten");
    mLoadData = Item(mDaten, "mLoadData", "Daten laden");
    connect(mLoadData, &QAction::triggered, this, [this] { mLoadDataClick(); });
    mSaveData = Item(mDaten, "mSaveData", "Daten &speichern");
    mSaveData->setEnabled(false); // a layout loaded enables it
    connect(mSaveData, &QAction::triggered, this, [this] { mSaveDataClick(); });
    mBStd = Item(mDaten, "mBStd", "&Betriebsstd. (Liste)");
    connect(mBStd, &QAction::triggered, this, [this] { mBStdClick(); });
    mExportVarex = Item(mDaten, "mExportVarex", "Varex-Daten exportieren");
    connect(mExportVarex, &QAction::triggered, this, [this] { mExportVarexClick(); });
    mDaten->addSeparator();
    mBeenden = Item(mDaten, "mBeenden", "&Beenden");
    connect(mBeenden, &QAction::triggered, this, [this] { editor_.close(); });

    mSonst = MainMenu->addMenu("&Sonstiges");
    // SetOperationLocked looks for this name and disables the menu's own action. That closes the
    // whole menu in one step and leaves the enabled state of the single items as it was.
    mSonst->setObjectName("mSonst");
    // The cross-reference items are the editor window's; they stand here.
    mSonst->addAction(editor.mCheckLink);
    mFindErr = Item(mSonst, "mFindErr", "&Fehler suchen");
    connect(mFindErr, &QAction::triggered, this, [this] { mFindErrClick(); });
    // Adding an existing action does not pass on its ownership: caption, state and handler stay
    // with the editor, and the list order is the menu order.
    for (QAction* search :
         {editor.mLed, editor.mTaster, editor.mSpule, editor.mWeiche, editor.mMelder}) {
        mSonst->addAction(search);
    }
    mFrei = mSonst->addMenu("Freie Suchen");
    mFrei->setObjectName("mFrei");
    for (QAction* list : {editor.mLedFrei, editor.mTasterFrei, editor.mMelderFrei}) {
        mFrei->addAction(list);
    }
    mSonst->addSeparator();
    mListeSave = Item(mSonst, "mListeSave", "Liste &erstellen");
    connect(mListeSave, &QAction::triggered, this, [this] { mListeSaveClick(); });
    mSonst->addSeparator();
    mDelData = Item(mSonst, "mDelData", "Datensatz löschen");
    connect(mDelData, &QAction::triggered, this, [this] { mDelDataClick(); });
    mSonst->addSeparator();
    // The push-button table's and the train page's items are theirs; they stand here.
    mSonst->addAction(editor.TasterPage().mnuDelTast);
    mSonst->addAction(editor.TasterPage().mnuNewTast);
    mSonst->addSeparator();
    mSonst->addAction(editor.TrainPage().nmuZNr);
    mSonst->addSeparator();
    // Present, not built: it says so.
    mVarex = Item(mSonst, "mVarex", "Varex-Transfer");
    connect(mVarex, &QAction::triggered, this,
            [] { GetPrompter().ShowMessage("Noch nicht implementiert ..."); });
}

void TToolsMenu::mLoadDataClick() {
    DatenLaden();
}

void TToolsMenu::mSaveDataClick() {
    try {
        DatenSpeichern();
    } catch (const VarexError& e) {
        // A file that could not be written is a fault the journal keeps.
        TellFault(e.what());
    }
}

void TToolsMenu::mBStdClick() {
    // The list is opened by way of the main window's link; without a link the click does nothing.
    if (MainLink != nullptr) {
        MainLink->OpenOperatingHoursList();
    }
}

void TToolsMenu::mFindErrClick() {
    // FirstUse has to come before fErrFinder is used, and a null result means there is no window
    // to show.
    if (FirstUse(fErrFinder) != nullptr) {
        ShowInFront(*fErrFinder);
    }
}

// With the tab "Weiche" in front, the turnout row matches and the list is made with
// ElementListKind::Weichen. A tab without a row, such as "Paternoster" or "Varex 1", matches
// nothing and the click passes silently.
void TToolsMenu::mListeSaveClick() {
    QWidget* sheet = editor_.cPage->currentWidget();
    const struct {
        TElementPage& page;
        ElementListKind kind;
    } cases[] = {
        {editor_.BlockPage(), ElementListKind::Bloecke},
        {editor_.TrackPage(), ElementListKind::Gleise},
        {editor_.TurnoutPage(), ElementListKind::Weichen},
        {editor_.DetectorPage(), ElementListKind::Melder},
        {editor_.SignalPage(), ElementListKind::Signale},
        {editor_.RoutePage(), ElementListKind::Strassen},
        {editor_.CrossingPage(), ElementListKind::BahnUG},
        {editor_.TrainPage(), ElementListKind::Zuege},
        {editor_.OthersPage(), ElementListKind::Sonstige},
        {editor_.LinePage(), ElementListKind::Strecken},
        {editor_.SwitchPage(), ElementListKind::Tasten},
        {editor_.DeskPage(), ElementListKind::Pult},
    };
    for (const auto& c : cases) {
        if (c.page.Sheet() == sheet) {
            try {
                // The list is made first, and the text it returns is the message shown.
                // ExportFolder is called inside the try as well, so a VarexError from either ends
                // in the message below.
                GetPrompter().ShowMessage(ListeErstellen(c.kind, ExportFolder()));
            } catch (const VarexError& e) {
                GetPrompter().ShowMessage(e.what());
            }
            return;
        }
    }
}

void TToolsMenu::mDelDataClick() {
    QWidget* sheet = editor_.cPage->currentWidget();
    // Handled ahead of the table, which has no row for this sheet. The separation points stand on
    // the same tab, so the refusal appears for them too.
    if (editor_.DetectorPage().Sheet() == sheet) {
        GetPrompter().ShowMessage("Melder können nicht gelöscht werden - LED auf Null setzten!");
        return;
    }
    // One row holds all that differs between the kinds; the question, the conversion and the
    // outcome are handled once for all of them below.
    struct Case {
        TElementPage& page;
        DeleteKind kind;
        const char* number;   // the field passed
        const char* subject;  // "Soll der Block "
        // Read only when nameWord is set; null entries are skipped.
        const char* name[2];  // the fields after "  Bez. " (or "  Name ")
        const char* nameWord; // "  Bez. ", "  Name " or none
        const char* end;      // " wirklich entfernt werden?"
        // Left empty for trains and other elements, for which Loesche is given no cross-reference
        // test.
        TLinkTest links;
    };
    const char* removed = " wirklich entfernt werden?";
    const Case cases[] = {
        {editor_.BlockPage(),
         DeleteKind::Block,
         "bNum",
         "Soll der Block ",
         {nullptr, nullptr},
         nullptr,
         " wirklich auf Null gesetzt und entfernt werden?",
         LinkTest(&TfLinks::BlockLinks)},
        {editor_.TrackPage(),
         DeleteKind::Gleis,
         "gIndex",
         "Soll das Gleis ",
         {"gBereich", "gBez"},
         "  Bez. ",
         removed,
         LinkTest(&TfLinks::GleisLinks)},
        {editor_.SignalPage(),
         DeleteKind::Signal,
         "sIndex",
         "Soll das Signal ",
         {"sBereich", "sSignal"},
         "  Bez. ",
         removed,
         LinkTest(&TfLinks::SignalLinks)},
        {editor_.TurnoutPage(),
         DeleteKind::Weiche,
         "wNum",
         "Soll die Weiche ",
         {nullptr, nullptr},
         nullptr,
         " wirklich auf Null gesetzt und entfernt werden?",
         LinkTest(&TfLinks::WeicheLinks)},
        {editor_.RoutePage(),
         DeleteKind::Strasse,
         "fNum",
         "Soll die Fahrstrasse ",
         {"fKennung", nullptr},
         "  Bez. ",
         removed,
         LinkTest(&TfLinks::StrasseLinks)},
        {editor_.CrossingPage(),
         DeleteKind::BahnUG,
         "uIndex",
         "Soll der Bahnübergang ",
         {"uBereich", "uBez"},
         "  Bez. ",
         removed,
         LinkTest(&TfLinks::BahnUGLinks)},
        {editor_.TrainPage(),
         DeleteKind::Zug,
         "zNum",
         "Soll der Zug ",
         {"zName", nullptr},
         "  Name ",
         " entfernt bzw. deaktiviert werden?",
         {}},
        {editor_.OthersPage(),
         DeleteKind::Element,
         "oIndex",
         "Soll das Element ",
         {nullptr, nullptr},
         nullptr,
         removed,
         {}},
        // The line's number (its slot), by which the routes name it.
        {editor_.LinePage(),
         DeleteKind::Strecke,
         "eNum",
         "Soll die Eingleisige Strecke ",
         {"eBereich", "eBez"},
         "  Bez. ",
         removed,
         LinkTest(&TfLinks::StreckeLinks)},
    };
    // At most one row matches the sheet, and the loop ends with it. On tabs without a row,
    // "Tasten" and "Stellpult" among them, nothing is asked and nothing is deleted.
    for (const Case& c : cases) {
        if (c.page.Sheet() != sheet) {
            continue;
        }
        try {
            const std::string number = FieldText(c.page, c.number);
            // The name fields are joined without a space. With gIndex 7, gBereich "A" and gBez
            // "12" the text reads "Soll das Gleis 7  Bez. A12 wirklich entfernt werden?".
            std::string question = c.subject + number;
            if (c.nameWord != nullptr) {
                question += c.nameWord;
                for (const char* field : c.name) {
                    if (field != nullptr) {
                        question += FieldText(c.page, field);
                    }
                }
            }
            question += c.end;
            // No is the default button, and any answer other than Yes leaves the layout untouched.
            if (GetPrompter().MessageDlgDefault(question, MsgKind::Warning, MsgButtons::YesNo,
                                                MsgResult::No) != MsgResult::Yes) {
                return;
            }
            // Converts the text that the question showed instead of reading the field again, so
            // the number deleted is the number confirmed.
            const int n = StrToInt(number);
            // Qt stacks override cursors: each call with true needs one with false after it, or
            // the wait cursor stays on the whole program.
            const TDeleteOutcome out = Loesche(c.kind, n, c.links, GetLayoutWindows(), [](bool on) {
                if (on) {
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                } else {
                    QApplication::restoreOverrideCursor();
                }
            });
            // The outcome decides the kind of box: a warning after a deletion, a plain message for
            // a refusal, an error box for a failure.
            switch (out.Result) {
            case DeleteResult::Done:
                GetPrompter().MessageDlg(out.Message, MsgKind::Warning, MsgButtons::Ok);
                break;
            case DeleteResult::Refused:
                GetPrompter().ShowMessage(out.Message);
                break;
            case DeleteResult::Failed:
                GetPrompter().MessageDlg(out.Message, MsgKind::Error, MsgButtons::Ok);
                break;
            }
        } catch (const std::exception& e) {
            // Wider than the other handlers, which catch VarexError alone: whatever derives from
            // std::exception, from reading the fields to the deletion, ends as a message.
            GetPrompter().ShowMessage(e.what());
        }
        return;
    }
}

void TToolsMenu::mExportVarexClick() {
    try {
        // The export is complete before its returned text is shown; a VarexError on the way shows
        // the error's text in its place.
        GetPrompter().ShowMessage(VarexDatenExportieren(ExportFolder()));
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
    }
}

} // namespace varex::vedit
