// The census of the program's windows against their descriptions: the fifteen windows built as
// the program builds them, headless, and for each the menus it is described with (items in
// order, separators where the description places them), its buttons and its pages, read from
// the real widgets. A described item that a window lacks fails here by its name. The
// converter's window has its census beside its own tests.
#include "app/program_windows.h"
#include "data/config.h"
#include "data/varexhard.h"
#include "editor/errfinder.h"
#include "editor/links.h"
#include "editor/vedit.h"
#include "panel/betrstd.h"
#include "panel/farbdef.h"
#include "panel/monitor2.h"
#include "panel/protokoll.h"
#include "panel/tolvane.h"
#include "panel/vinfo.h"
#include "panel/zug.h"
#include "platform/portio.h"
#include "support/fixture_layout.h"
#include "support/manual_clock.h"
#include "support/qt/widget_census.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "timetable/autoroute.h"
#include "timetable/bildfpl.h"
#include "timetable/bildfpledit.h"
#include "timetable/fplzuege.h"
#include "timetable/zuglauf.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;
using test::BarMenu;
using test::ButtonCaptions;
using test::MenuBarTitles;
using test::MenuItems;
using test::Missing;
using test::TabCaptions;
using Texts = std::vector<std::string>;

// A menu as described: its title in the window's menu bar (or the object name of a popup menu),
// its items in order; separators are compared only where the description places them.
struct MenuCensus {
    // Also the search key: the first window test hands it to BarMenu for entries in menus and to
    // findChild, as an object name, for entries in popups.
    std::string title;
    // Entries inside a submenu are written as a path, "parent > child", and follow the entry of
    // the parent itself. The ampersand that marks a shortcut letter is part of the compared text.
    Texts items;
    // When false, items must contain no "-" entries, because a popup's real items are stripped of
    // separators before the comparison.
    bool separators;
};

// One window's description: its menu bar's titles in order (empty: no menu bar), the menus of
// the bar and its popup menus, the captions of its buttons (each must be there; a button whose
// caption the description leaves open is not listed) and the object names of its captionless
// picture buttons.
struct WindowCensus {
    const char* window;
    // A function and not a stored pointer: the table is built once per process, while the fixture
    // builds the windows anew for each test. The global is therefore read only when the test calls
    // this.
    std::function<QWidget*()> get;
    // It may name more titles than menus describes: TfTolvane lists seven titles but the items of
    // five menus, so "&Konfiguration" and "&Protokoll" are checked by title alone.
    Texts bar;
    // Looked at only when bar is not empty; entries given beside an empty bar would go unchecked.
    std::vector<MenuCensus> menus;
    std::vector<MenuCensus> popups;
    Texts buttons;
    Texts pictureButtons;
};

// Builds the numbered entries of one submenu, counting from 1 to n. Lupen("&Lupen", "Lupe&", 8)
// gives "&Lupen > Lupe&1" to "&Lupen > Lupe&8"; the trailing ampersand makes the digit the
// shortcut. The submenu's own entry is not included, so callers list it just before, and n below 1
// gives an empty list.
Texts Lupen(const std::string& menu, const char* item, int n) {
    Texts out;
    for (int i = 1; i <= n; ++i) {
        out.push_back(menu + " > " + item + std::to_string(i));
    }
    return out;
}

// Joins the parts in the order given, so fixed entries and the runs from Lupen can be mixed in one
// list. For "&Anzeige" the parts hold 1 + 8 + 9 + 8 + 1 + 5 + 1 entries, 33 in all.
Texts Concat(std::initializer_list<Texts> parts) {
    Texts out;
    for (const Texts& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Built on the first call and shared afterwards. It holds one entry per window, fifteen in all,
// and the test separately expects fifteen built windows, so a new window needs both an entry here
// and a new number there.
const std::vector<WindowCensus>& Census() {
    // The entries are filled by position: window, get, bar, menus, popups, buttons,
    // pictureButtons. Three of these are plain text lists and two are menu lists, so a swapped or
    // forgotten pair of braces can still compile and check the wrong thing.
    static const std::vector<WindowCensus> census = {
        {"TfTolvane",
         [] { return static_cast<QWidget*>(fTolvane); },
         {"&Datei", "&Reset", "&Anzeige", "&Konfiguration", "&Fahrplan", "&Protokoll", "&Hilfe"},
         {
             {"&Datei",
              {"A&lles laden", "&Alles sichern", "Laden &direkt", "&Sichern direkt", "Daten &laden",
               "Daten &sichern", "Betrieb l&aden", "Betrieb s&ichern", "Alles schliessen",
               "Aufzeichnung sichern ...", "&Beenden"},
              false},
             {"&Reset",
              {"&Züge Stop", "&Led aus", "Led Re&fresh", "&Formsignale Halt", "&Reset HW",
               "&Grundstellen", "akt. &Zug bereinigen", "Warteliste leeren", "Paternoster"},
              false},
             {"&Anzeige",
              Concat({{"&Lupen"},
                      Lupen("&Lupen", "Lupe&", 8),
                      {"&Bereichsübersichten", "&Bereichsübersichten > Berü&1",
                       "&Bereichsübersichten > Berü&2", "&Bereichsübersichten > Berü3",
                       "&Bereichsübersichten > Berü4", "&Bereichsübersichten > Berü5",
                       "Fahreglereinstellungen", "2. Monitor aktivieren", "Lupenauswahl"},
                      Lupen("Lupenauswahl", "Lupe&", 8),
                      {"Berichsauswahl"},
                      Lupen("Berichsauswahl", "Beru&", 5),
                      {"2. Monitor deaktivieren"}}),
              false},
             {"&Fahrplan",
              {"&Zeit", "&Zeit > &Uhr stellen", "&Zeit > Modellzeit &1:1",
               "&Zeit > Modellzeit &2:1", "&Zeit > Modellzeit &3:1", "&Zeit > Modellzeit 4:1",
               "&Zeit > Modellzeit &5:1", "&Zuglauf", "&Bildfahrplan", "&Autoroute",
               "SB ausschalten (alle)", "Alle ZN &löschen", "ZN aus Datei &setzten"},
              false},
             {"&Hilfe", {"&Hilfe", "&Info"}, false},
         },
         {{"PMenuZug", {"Zug-Nr.", "Fahrstrasse löschen", "Rangierfahrt erzwingen"}, false}},
         {"Verarbeiten", "KF1", "KF2", "Quittieren", "Rücknehmen", "Abbrechen", "Stop", "Varex ein",
          "Varex aus", "Zug"},
         {}},
        {"TfMonitor2", [] { return static_cast<QWidget*>(fMonitor2); }, {}, {}, {}, {}, {}},
        {"TfVedit",
         [] { return static_cast<QWidget*>(fVedit); },
         {"&Daten", "&Sonstiges"},
         {
             {"&Daten",
              {"Daten laden", "Daten &speichern", "&Betriebsstd. (Liste)",
               "Varex-Daten exportieren", "-", "&Beenden"},
              true},
             {"&Sonstiges",
              {"&Verbindungen prüfen",
               "&Fehler suchen",
               "&Led suchen",
               "&Taster suchen",
               "S&pule suchen",
               "&Weichen suchen",
               "&Melder suchen",
               "Freie Suchen",
               "Freie Suchen > Led",
               "Freie Suchen > Taster",
               "Freie Suchen > Melder",
               "-",
               "Liste &erstellen",
               "-",
               "Datensatz löschen",
               "-",
               "Tastertabelle löschen",
               "Tastertabelle erstellen",
               "-",
               "&Zugnummer wechseln",
               "-",
               "Varex-Transfer"},
              true},
         },
         {{"pmBlock", {"Einfügen", "Entfernen"}, false},
          {"pmWeiche", {"Einfügen", "Entfernen"}, false},
          {"pmBetrStd", {"Zähler zurücksetzen", "Zähler einstellen"}, false}},
         {},
         {"btnZugEig"}},
        {"TfInfo", [] { return static_cast<QWidget*>(fInfo); }, {}, {}, {}, {"OK"}, {}},
        {"TfLinks", [] { return static_cast<QWidget*>(fLinks); }, {}, {}, {}, {}, {"bRet", "bVor"}},
        {"TfZug",
         [] { return static_cast<QWidget*>(fZug); },
         {},
         {},
         {},
         {"Zug zuordnen", "Zug entfernen", "Abbrechen"},
         {}},
        {"TfErrFinder",
         [] { return static_cast<QWidget*>(fErrFinder); },
         {},
         {},
         {},
         {"Alles prüfen", "Blöcke", "Gleise", "Weichen", "Belegtmelder", "Signale", "Fahrstrassen",
          "Bahnübergänge", "Eingl. Strecken", "Trennstellen", "Fertig"},
         {}},
        {"TfZugLauf",
         [] { return static_cast<QWidget*>(fZugLauf); },
         {},
         {},
         {{"mnuZNum", {"Zug anhängen", "Zug einfügen", "-", "Zug löschen"}, true},
          {"mnuZLauf", {"Zeile hinzufügen", "Zeile einfügen", "-", "Zeile löschen"}, true}},
         {"Sortieren", "Übernehmen", "Verwerfen", "Laden", "Speichern", "Kopieren/Neu", "Fahrplan",
          "Init Start Fpl"},
         {}},
        {"TfBildfpl",
         [] { return static_cast<QWidget*>(fBildfpl); },
         {},
         {},
         {},
         {"Neu", "Laden", "Sichern", "Bearbeiten", "Refresh", "+", "-"},
         {"btnSort"}},
        {"TfFarbDef",
         [] { return static_cast<QWidget*>(fFarbDef); },
         {},
         {},
         {},
         {"Übernehmen", "Reset"},
         {}},
        {"TfBfpl", [] { return static_cast<QWidget*>(fBfpl); }, {}, {}, {}, {}, {}},
        {"TfFplZuege",
         [] { return static_cast<QWidget*>(fFplZuege); },
         {},
         {},
         {},
         {"Ja", "Nein"},
         {}},
        {"TfAutoRoute",
         [] { return static_cast<QWidget*>(fAutoRoute); },
         {},
         {},
         {},
         {"Sichern", "Laden"},
         {}},
        {"TfBetrStd", [] { return static_cast<QWidget*>(fBetrStd); }, {}, {}, {}, {"^"}, {}},
        {"TfProtokoll",
         [] { return static_cast<QWidget*>(fProtokoll); },
         {},
         {},
         {},
         {"Grund nachtragen ...", "PDF ...", "CSV ...", "Schließen"},
         {}},
    };
    return census;
}

// The editor's pages in their order, each with the captions of the buttons it is described
// with. "Paternoster" stands where the page control has it: the description gives that page no
// place of its own.
struct PageCensus {
    const char* tab;
    Texts buttons;
};

// The position of a row matters: the page test first compares all tab captions in order and then
// uses the page's index to pick the row.
const std::vector<PageCensus> kEditorPages = {
    {"Config", {"Texte", "Farben", "Config sichern"}},
    {"Block", {"Neu", "Übernehmen"}},
    {"Gleise", {"Gleis", "Index", "Neu", "Übernehmen"}},
    {"Weiche", {"Neu", "Übernehmen", "Details", "Übernehmen", "Impuls übernehmen"}},
    {"Melder", {"Übernehmen", "Neu", "Übernehmen"}},
    {"Signal", {"Neu", "Übernehmen", "Signal", "Index"}},
    {"Strasse", {"Neu", "Übernehmen", "Strasse", "Index"}},
    {"Bahnübg.", {"Neu", "Übernehmen"}},
    {"Zug", {"Neu", "Übernehmen"}},
    {"Sonstiges", {"Neu", "Übernehmen", "Sonstiges", "Index", "Übernehmen"}},
    {"Eingl.Str.", {"Neu", "Übernehmen"}},
    {"Tasten", {"Zeile hinzufügen", "Zeile löschen", "+", "-", "Übernehmen", "Neu", "Übernehmen"}},
    {"Stellpult", {"Übernehmen"}},
    {"Paternoster", {"In Config sichern"}},
    {"Varex 1", {"Refresh"}},
    {"Varex 2", {"Refresh", "Alle Melder aus", "Setzen", "Auto", "Step"}},
};

// Gives each test a fresh set of windows over simulated ports, a manual clock and an empty scratch
// folder. Some of what it sets is global to the process, so TearDown has to put it back before the
// next test starts.
class WindowCensusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process share the name, which is why the folder is emptied first.
        dir_ = fs::temp_directory_path() / ("varex_census_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Set before the windows are created, so that the scratch folder is already in force while
        // they are being built.
        ProgrammPfadVorgabe = dir_.string() + "/";
        // Registers the address of a member, which stays valid only as long as the fixture;
        // TearDown takes it back.
        SetVarex(&hard_);
        windows_ = CreateProgramWindows();
        // Called for its effect, the result being dropped: the window globals, such as fVedit in
        // the next line, have to be set from here on.
        windows_->All();
        // The page test counts the editor's pages and reads their buttons, so they must exist
        // before a test body runs.
        fVedit->EnsurePages();
    }
    void TearDown() override {
        // The windows go first, while the layout, the registered hardware and the folder they were
        // built over are still there.
        windows_.reset();
        test::EmptyLayout();
        // hard_ dies with the fixture right after this, and the global pointer must not outlive
        // it.
        SetVarex(nullptr);
        ProgrammPfadVorgabe.clear();
        // Not set by this fixture, but cleared too, so that no file name is carried into the next
        // test.
        DatenDatei.clear();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    // Members are built in the order of declaration and destroyed in reverse, so clock_ must stand
    // before scopedClock_, and sim_ before scopedIo_ and hard_, which refer to it.
    test::ManualClock clock_;
    test::ScopedClock scopedClock_{clock_};
    SimulatedPortIo sim_;
    test::ScopedPortIo scopedIo_{sim_};
    TvarexHard hard_{&sim_};
    test::ScriptedPrompter prompter_;
    // Declared last, so that the windows would be destroyed before the hardware, ports and clock
    // even without the reset in TearDown.
    std::unique_ptr<ProgramWindows> windows_;
};

// Drops separators at the top level and inside submenus, keeping the order of the rest.
Texts WithoutSeparators(const Texts& items) {
    Texts out;
    for (const std::string& i : items) {
        // A separator in a submenu ends in " > -", as in "Freie Suchen > -", while "Varex-Daten
        // exportieren" is kept. The length test must come first: for a text shorter than four
        // characters size() - 4 would wrap round and substr would throw.
        const bool separator = i == "-" || (i.size() >= 4 && i.substr(i.size() - 4) == " > -");
        if (!separator) {
            out.push_back(i);
        }
    }
    return out;
}

TEST_F(WindowCensusTest, EveryWindowHasTheMenusAndButtonsItIsDescribedWith) {
    // Checked before the loop, because the loop sees only windows that have an entry in the table;
    // an additional window would otherwise pass unnoticed.
    ASSERT_EQ(windows_->Built().size(), 15u);
    for (const WindowCensus& c : Census()) {
        // Puts the window's name into every failure message below, since all windows share the
        // same lines.
        SCOPED_TRACE(c.window);
        QWidget* w = c.get();
        ASSERT_NE(w, nullptr);
        // findChild searches the whole tree below the window, so a window described without a bar
        // must not have one nested deeper either.
        const auto* bar = w->findChild<const QMenuBar*>();
        if (c.bar.empty()) {
            EXPECT_EQ(bar, nullptr);
        } else {
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(MenuBarTitles(*bar), c.bar);
            for (const MenuCensus& m : c.menus) {
                SCOPED_TRACE(m.title);
                const QMenu* menu = BarMenu(*bar, m.title);
                // An assertion and not an expectation, because the menu is dereferenced next. It
                // ends the whole test, so the windows after this one are not looked at in that
                // run.
                ASSERT_NE(menu, nullptr);
                EXPECT_EQ(MenuItems(*menu, m.separators), m.items);
            }
        }
        for (const MenuCensus& m : c.popups) {
            SCOPED_TRACE(m.title);
            const auto* menu = w->findChild<const QMenu*>(QString::fromStdString(m.title));
            ASSERT_NE(menu, nullptr);
            // The train popup's title item carries the train's number behind its caption.
            Texts items = MenuItems(*menu, m.separators);
            for (std::string& i : items) {
                // A test for the start of the text: "Zug-Nr. 12" is cut back to "Zug-Nr." and then
                // matches the description. It runs over every popup, but only PMenuZug is
                // described with such an item.
                if (i.rfind("Zug-Nr.", 0) == 0) {
                    i = "Zug-Nr.";
                }
            }
            // Only the real items are filtered; the described ones are taken as they stand.
            EXPECT_EQ(m.separators ? items : WithoutSeparators(items), m.items);
        }
        // Comparing the list of missing captions with an empty one makes a failure print the
        // captions themselves.
        EXPECT_EQ(Missing(c.buttons, ButtonCaptions(*w)), Texts{});
        for (const std::string& name : c.pictureButtons) {
            // Without a caption the button can be found only by its object name; the base class
            // lets any kind of button match.
            EXPECT_NE(w->findChild<const QAbstractButton*>(QString::fromStdString(name)), nullptr)
                << name;
        }
    }
}

TEST_F(WindowCensusTest, EditorPagesInTheirOrderWithTheirButtons) {
    Texts tabs;
    for (const PageCensus& p : kEditorPages) {
        tabs.push_back(p.tab);
    }
    // Must stop the test on a difference: the loop below indexes kEditorPages by page number, and
    // a page beyond the sixteen described would read past its end.
    ASSERT_EQ(TabCaptions(*fVedit->cPage), tabs);
    for (int i = 0; i < fVedit->cPage->count(); ++i) {
        const PageCensus& p = kEditorPages[static_cast<std::size_t>(i)];
        SCOPED_TRACE(p.tab);
        // Searches only page i, so a "Neu" or "Übernehmen" on another page cannot stand in for one
        // missing here.
        EXPECT_EQ(Missing(p.buttons, ButtonCaptions(*fVedit->cPage->widget(i))), Texts{});
    }
}

// The graphical timetable's tool bar in its order, with the separator after "Sichern"; the
// sort button's caption is left open by its description (its hint is "Zeilen sortieren").
TEST_F(WindowCensusTest, TimetableToolBarInItsOrder) {
    Texts items;
    // Walks the actions in the bar's order and records each separator and tool button; an action
    // shown by another kind of widget adds no entry.
    for (QAction* a : fBildfpl->ToolBar1->actions()) {
        if (a->isSeparator()) {
            items.push_back("-");
        } else if (auto* b = qobject_cast<QToolButton*>(fBildfpl->ToolBar1->widgetForAction(a))) {
            // The sort button is recognised by its pointer and entered under a fixed text, so its
            // place is checked while its real caption stays free.
            items.push_back(b == fBildfpl->btnSort ? "(Zeilen sortieren)"
                                                   : b->text().toUtf8().toStdString());
        }
    }
    // The two "-" entries differ in origin: the fourth entry is the separator after "Sichern", the
    // one after "+" is the caption of a button.
    EXPECT_EQ(items, (Texts{"Neu", "Laden", "Sichern", "-", "Bearbeiten", "Refresh", "+", "-",
                            "(Zeilen sortieren)"}));
    EXPECT_EQ(fBildfpl->btnSort->toolTip().toStdString(), "Zeilen sortieren");
}

} // namespace
} // namespace varex
