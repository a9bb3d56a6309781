// The cross-reference items of the editor's tools menu: each picks its element or asks for its
// number and hands it to the window "Aktuelle Verbindungen".
#include "controls/numedit.h"
#include "editor/links.h"
#include "editor/page_block.h"
#include "editor/page_crossing.h"
#include "editor/page_detector.h"
#include "editor/page_line.h"
#include "editor/page_route.h"
#include "editor/page_signal.h"
#include "editor/page_track.h"
#include "editor/page_turnout.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "gui/first_use.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/prompter.h"

#include <QAction>
#include <QTabWidget>

namespace varex {

using vedit::S;

namespace {

// Asks for a number; false on Cancel or an answer that is not a whole number.
bool AskNumber(const char* caption, const char* prompt, int& n) {
    std::string answer;
    return GetPrompter().InputQuery(caption, prompt, answer) && TryStrToInt(answer, n);
}

} // namespace

void TfVedit::BuildLinkItems() {
    struct Item {
        QAction*& action;
        const char* name;
        const char* text;
        void (TfVedit::*click)();
    };
    const Item items[] = {
        {mCheckLink, "mCheckLink", "&Verbindungen prüfen", &TfVedit::mCheckLinkClick},
        {mLed, "mLed", "&Led suchen", &TfVedit::mLedClick},
        {mTaster, "mTaster", "&Taster suchen", &TfVedit::mTasterClick},
        {mSpule, "mSpule", "S&pule suchen", &TfVedit::mSpuleClick},
        {mWeiche, "mWeiche", "&Weichen suchen", &TfVedit::mWeicheClick},
        {mMelder, "mMelder", "&Melder suchen", &TfVedit::mMelderClick},
        {mLedFrei, "mLedFrei", "Led", &TfVedit::mLedFreiClick},
        {mTasterFrei, "mTasterFrei", "Taster", &TfVedit::mTasterFreiClick},
        {mMelderFrei, "mMelderFrei", "Melder", &TfVedit::mMelderFreiClick},
    };
    for (const Item& item : items) {
        item.action = new QAction(QString::fromUtf8(item.text), this);
        item.action->setObjectName(item.name);
        connect(item.action, &QAction::triggered, this,
                [this, click = item.click] { (this->*click)(); });
    }
}

void TfVedit::mCheckLinkClick() {
    if (FirstUse(fLinks) == nullptr) {
        return;
    }
    const std::string page = S(cPage->tabText(cPage->currentIndex()));
    // The element's number field of each page, and its check.
    struct Check {
        const char* page;
        std::string (*number)(const TfVedit&);
        bool (TfLinks::*links)(int, int);
    };
    static const Check checks[] = {
        {"Block", [](const TfVedit& e) { return e.BlockPage().Fields().Text("bNum"); },
         &TfLinks::BlockLinks},
        {"Melder", [](const TfVedit& e) { return e.DetectorPage().mNum->Text(); },
         &TfLinks::MelderLinks},
        {"Signal", [](const TfVedit& e) { return e.SignalPage().Fields().Text("sIndex"); },
         &TfLinks::SignalLinks},
        {"Weiche", [](const TfVedit& e) { return e.TurnoutPage().Fields().Text("wNum"); },
         &TfLinks::WeicheLinks},
        {"Strasse", [](const TfVedit& e) { return e.RoutePage().Fields().Text("fNum"); },
         &TfLinks::StrasseLinks},
        {"Gleise", [](const TfVedit& e) { return e.TrackPage().Fields().Text("gIndex"); },
         &TfLinks::GleisLinks},
        {"Bahnübg.", [](const TfVedit& e) { return e.CrossingPage().Fields().Text("uIndex"); },
         &TfLinks::BahnUGLinks},
        // The line's number (the routes name lines by number, not by their symbol index).
        {"Eingl.Str.", [](const TfVedit& e) { return e.LinePage().eNum->Text(); },
         &TfLinks::StreckeLinks},
    };
    for (const Check& check : checks) {
        if (page == check.page) {
            try {
                const int n = StrToInt(check.number(*this));
                (fLinks->*check.links)(0, n);
            } catch (const VarexError& e) {
                GetPrompter().ShowMessage(e.what());
            }
            return;
        }
    }
}

void TfVedit::mLedClick() {
    int n = 0;
    if (FirstUse(fLinks) != nullptr &&
        AskNumber("Led suchen", "Welche Led soll gesucht werden?", n)) {
        fLinks->ZeigeLed(n);
    }
}

void TfVedit::mTasterClick() {
    int n = 0;
    if (FirstUse(fLinks) != nullptr &&
        AskNumber("Taster suchen", "Welcher Taster soll gesucht werden?", n)) {
        fLinks->ZeigeTaster(n);
    }
}

void TfVedit::mSpuleClick() {
    int n = 0;
    if (FirstUse(fLinks) != nullptr &&
        AskNumber("Spule suchen", "Welche Spule soll gesucht werden?", n)) {
        fLinks->SpuleEintraege(n);
    }
}

void TfVedit::mWeicheClick() {
    int n = 0;
    if (FirstUse(fLinks) != nullptr &&
        AskNumber("Weichen suchen", "Welche Weiche soll gesucht werden?", n)) {
        fLinks->WeicheEintraege(n);
    }
}

void TfVedit::mMelderClick() {
    int n = 0;
    if (FirstUse(fLinks) != nullptr &&
        AskNumber("Melder suchen", "Welcher Melder soll gesucht werden?", n)) {
        fLinks->MelderEintraege(n);
    }
}

void TfVedit::mLedFreiClick() {
    if (FirstUse(fLinks) != nullptr) {
        fLinks->FreieLeds();
    }
}

void TfVedit::mTasterFreiClick() {
    if (FirstUse(fLinks) != nullptr) {
        fLinks->FreieTaster();
    }
}

void TfVedit::mMelderFreiClick() {
    if (FirstUse(fLinks) != nullptr) {
        fLinks->FreieMelder();
    }
}

} // namespace varex
