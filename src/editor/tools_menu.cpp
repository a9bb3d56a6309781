#include "editor/tools_menu.h"

#include "controls/numedit.h"
#include "data/layoutwindows.h"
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

QAction* Item(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    return a;
}

// The report window's silent test of one kind; without the window nothing may
// be deleted.
TLinkTest LinkTest(bool (TfLinks::*test)(int, int)) {
    return [test](int n) { return fLinks == nullptr || (fLinks->*test)(1, n); };
}

// The text of a number or text field of a page, by its name (UTF-8); RangeError when the page
// has no such field.
std::string FieldText(const TElementPage& page, const char* name) {
    auto* field = page.Sheet()->findChild<QLineEdit*>(QString::fromLatin1(name));
    if (field == nullptr) {
        throw RangeError();
    }
    if (auto* number = dynamic_cast<TNumEdit*>(field)) {
        return number->Text();
    }
    return S(field->text());
}

} // namespace

TToolsMenu::TToolsMenu(TfVedit& editor) : QObject(&editor), editor_(editor) {
    MainMenu = new QMenuBar(&editor);
    MainMenu->setObjectName("MainMenu1");
    MainMenu->setNativeMenuBar(false);
    if (QLayout* layout = editor.layout()) {
        layout->setMenuBar(MainMenu);
    }

    mDaten = MainMenu->addMenu("&Daten");
    mDaten->setObjectName("mDaten");
    mExportVarex = Item(mDaten, "mExportVarex", "Varex-Daten exportieren");
    connect(mExportVarex, &QAction::triggered, this, [this] { mExportVarexClick(); });

    mSonst = MainMenu->addMenu("&Sonstiges");
    mSonst->setObjectName("mSonst");
    const struct {
        QAction*& action;
        const char* name;
        const char* caption;
        void (TToolsMenu::*click)();
    } items[] = {
        {mCheckLink, "mCheckLink", "&Verbindungen prüfen", &TToolsMenu::mCheckLinkClick},
        {mFindErr, "mFindErr", "&Fehler suchen", &TToolsMenu::mFindErrClick},
        {mLed, "mLed", "&Led suchen", &TToolsMenu::mLedClick},
        {mTaster, "mTaster", "&Taster suchen", &TToolsMenu::mTasterClick},
        {mSpule, "mSpule", "S&pule suchen", &TToolsMenu::mSpuleClick},
        {mWeiche, "mWeiche", "&Weichen suchen", &TToolsMenu::mWeicheClick},
        {mMelder, "mMelder", "&Melder suchen", &TToolsMenu::mMelderClick},
    };
    for (const auto& item : items) {
        item.action = Item(mSonst, item.name, item.caption);
        connect(item.action, &QAction::triggered, this,
                [this, click = item.click] { (this->*click)(); });
    }
    mFrei = mSonst->addMenu("Freie Suchen");
    mFrei->setObjectName("mFrei");
    mLedFrei = Item(mFrei, "mLedFrei", "Led");
    connect(mLedFrei, &QAction::triggered, this, [this] { mLedFreiClick(); });
    mTasterFrei = Item(mFrei, "mTasterFrei", "Taster");
    connect(mTasterFrei, &QAction::triggered, this, [this] { mTasterFreiClick(); });
    mMelderFrei = Item(mFrei, "mMelderFrei", "Melder");
    connect(mMelderFrei, &QAction::triggered, this, [this] { mMelderFreiClick(); });
    mSonst->addSeparator();
    mListeSave = Item(mSonst, "mListeSave", "Liste &erstellen");
    connect(mListeSave, &QAction::triggered, this, [this] { mListeSaveClick(); });
    mSonst->addSeparator();
    mDelData = Item(mSonst, "mDelData", "Datensatz löschen");
    connect(mDelData, &QAction::triggered, this, [this] { mDelDataClick(); });
    mSonst->addSeparator();
    // The push-button table's and the train page's items are theirs; they stand
    // here.
    mSonst->addAction(editor.TasterPage().mnuDelTast);
    mSonst->addAction(editor.TasterPage().mnuNewTast);
    mSonst->addSeparator();
    mSonst->addAction(editor.TrainPage().nmuZNr);
    mSonst->addSeparator();
    // Present, without effect.
    mVarex = Item(mSonst, "mVarex", "Varex-Transfer");
}

bool TToolsMenu::AskNumber(const std::string& caption, const std::string& prompt, int& n) {
    std::string answer;
    return GetPrompter().InputQuery(caption, prompt, answer) && TryStrToInt(answer, n);
}

void TToolsMenu::mCheckLinkClick() {
    QWidget* sheet = editor_.cPage->currentWidget();
    const struct {
        TElementPage& page;
        const char* field;
        bool (TfLinks::*check)(int, int);
    } cases[] = {
        {editor_.BlockPage(), "bNum", &TfLinks::BlockLinks},
        {editor_.DetectorPage(), "mNum", &TfLinks::MelderLinks},
        {editor_.SignalPage(), "sIndex", &TfLinks::SignalLinks},
        {editor_.TurnoutPage(), "wNum", &TfLinks::WeicheLinks},
        {editor_.RoutePage(), "fNum", &TfLinks::StrasseLinks},
        {editor_.TrackPage(), "gIndex", &TfLinks::GleisLinks},
        {editor_.CrossingPage(), "uIndex", &TfLinks::BahnUGLinks},
        {editor_.LinePage(), "eIndex", &TfLinks::StreckeLinks},
    };
    for (const auto& c : cases) {
        if (c.page.Sheet() == sheet) {
            try {
                const int n = StrToInt(FieldText(c.page, c.field));
                if (fLinks != nullptr) {
                    (fLinks->*c.check)(0, n);
                }
            } catch (const VarexError& e) {
                GetPrompter().ShowMessage(e.what());
            }
            return;
        }
    }
}

void TToolsMenu::mFindErrClick() {
    if (fErrFinder != nullptr) {
        fErrFinder->show();
        fErrFinder->raise();
    }
}

void TToolsMenu::mLedClick() {
    int n = 0;
    if (AskNumber("Led suchen", "Welche Led soll gesucht werden?", n)) {
        ShowUsers(Search::Led, n);
    }
}

void TToolsMenu::mTasterClick() {
    int n = 0;
    if (AskNumber("Taster suchen", "Welcher Taster soll gesucht werden?", n)) {
        ShowUsers(Search::Taster, n);
    }
}

void TToolsMenu::mSpuleClick() {
    int n = 0;
    if (AskNumber("Spule suchen", "Welche Spule soll gesucht werden?", n)) {
        ShowUsers(Search::Spule, n);
    }
}

void TToolsMenu::mWeicheClick() {
    int n = 0;
    if (AskNumber("Weichen suchen", "Welche Weiche soll gesucht werden?", n)) {
        ShowUsers(Search::Weiche, n);
    }
}

void TToolsMenu::mMelderClick() {
    int n = 0;
    if (AskNumber("Melder suchen", "Welcher Melder soll gesucht werden?", n)) {
        ShowUsers(Search::Melder, n);
    }
}

void TToolsMenu::mLedFreiClick() {
    ShowUnused(Search::Led);
}

void TToolsMenu::mTasterFreiClick() {
    ShowUnused(Search::Taster);
}

void TToolsMenu::mMelderFreiClick() {
    ShowUnused(Search::Melder);
}

void TToolsMenu::ShowUsers(Search kind, int n) {
    (void)kind;
    (void)n;
}

void TToolsMenu::ShowUnused(Search kind) {
    (void)kind;
}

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
                GetPrompter().ShowMessage(ListeErstellen(c.kind));
            } catch (const VarexError& e) {
                GetPrompter().ShowMessage(e.what());
            }
            return;
        }
    }
}

void TToolsMenu::mDelDataClick() {
    QWidget* sheet = editor_.cPage->currentWidget();
    if (editor_.DetectorPage().Sheet() == sheet) {
        GetPrompter().ShowMessage("Melder können nicht gelöscht werden - LED auf Null setzten!");
        return;
    }
    struct Case {
        TElementPage& page;
        DeleteKind kind;
        const char* number;   // the field passed
        const char* subject;  // "Soll der Block "
        const char* name[2];  // the fields after "  Bez. " (or "  Name ")
        const char* nameWord; // "  Bez. ", "  Name " or none
        const char* end;      // " wirklich entfernt werden?"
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
        {editor_.LinePage(),
         DeleteKind::Strecke,
         "eIndex",
         "Soll die Eingleisige Strecke ",
         {"eBereich", "eBez"},
         "  Bez. ",
         removed,
         LinkTest(&TfLinks::StreckeLinks)},
    };
    for (const Case& c : cases) {
        if (c.page.Sheet() != sheet) {
            continue;
        }
        try {
            const std::string number = FieldText(c.page, c.number);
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
            if (GetPrompter().MessageDlgDefault(question, MsgKind::Warning, MsgButtons::YesNo,
                                                MsgResult::No) != MsgResult::Yes) {
                return;
            }
            const int n = StrToInt(number);
            const TDeleteOutcome out = Loesche(c.kind, n, c.links, GetLayoutWindows(), [](bool on) {
                if (on) {
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                } else {
                    QApplication::restoreOverrideCursor();
                }
            });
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
            GetPrompter().ShowMessage(e.what());
        }
        return;
    }
}

void TToolsMenu::mExportVarexClick() {
    try {
        VarexDatenExportieren();
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
    }
}

} // namespace varex::vedit
