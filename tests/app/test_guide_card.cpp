// The guide's chapter "Betrieb mit der Interface-Karte" (docs/Bedienung.md) against the
// program: it is in the table of contents; the ini settings it shows are read as it says and
// its defaults are the program's; every port address it names is one the program asks for or
// takes as the adapter's base; every caption and text it quotes („…“) is one that the program
// shows (its windows started without ports and with a card, its menus, its messages); and the
// cycle counter it tells of in simulation is the one the main window shows.
#include "app/program_windows.h"
#include "data/config.h"
#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "editor/vedit.h"
#include "gui/first_use.h"
#include "panel/tolvane.h"
#include "panel/vinfo.h"
#include "platform/portio.h"
#include "support/app/sample_program.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;

const fs::path kGuide = fs::path(VAREX_DOCS_DIR) / "Bedienung.md";
constexpr const char* kTitle = "Betrieb mit der Interface-Karte";

std::string ReadGuide() {
    std::ifstream in(kGuide, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The chapter: from its heading to the next chapter's.
std::string Chapter(const std::string& guide) {
    const std::regex heading("\\n## [0-9]+\\. " + std::string(kTitle) + "\\n");
    std::smatch m;
    if (!std::regex_search(guide, m, heading)) {
        return {};
    }
    const std::size_t begin = static_cast<std::size_t>(m.position(0)) + 1;
    const std::size_t end = guide.find("\n## ", begin + 3);
    return guide.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::vector<std::string> Matches(const std::string& text, const std::regex& re, int group = 1) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it) {
        found.push_back((*it)[group].str());
    }
    return found;
}

// Every text the windows show: captions of buttons, labels, boxes, pages, fields, menu items
// (without their "&"), window titles.
void CollectTexts(const std::vector<QWidget*>& windows, std::set<std::string>& texts) {
    auto add = [&texts](const QString& text) {
        QString plain = text;
        plain.remove('&');
        if (!plain.isEmpty()) {
            texts.insert(plain.toStdString());
        }
    };
    for (QWidget* window : windows) {
        add(window->windowTitle());
        for (auto* w : window->findChildren<QAbstractButton*>()) {
            add(w->text());
        }
        for (auto* w : window->findChildren<QLabel*>()) {
            add(w->text());
        }
        for (auto* w : window->findChildren<QGroupBox*>()) {
            add(w->title());
        }
        for (auto* w : window->findChildren<QLineEdit*>()) {
            add(w->text());
        }
        for (auto* w : window->findChildren<QTabWidget*>()) {
            for (int i = 0; i < w->count(); ++i) {
                add(w->tabText(i));
            }
        }
        for (auto* a : window->findChildren<QAction*>()) {
            add(a->text());
        }
    }
}

// The direct port backend on a system that grants the ports and whose card answers (every
// input reads 0).
DirectPortIo::System CardSystem() {
    return {[](unsigned long, unsigned long, int) { return 0; },
            [](std::uint16_t) { return std::uint8_t{0}; }, [](std::uint8_t, std::uint16_t) {}};
}

TEST(GuideCard, ChapterIsInTheTableOfContents) {
    const std::string guide = ReadGuide();
    const std::string chapter = Chapter(guide);
    ASSERT_FALSE(chapter.empty()) << "no chapter \"" << kTitle << "\" in " << kGuide;
    std::smatch number;
    ASSERT_TRUE(std::regex_search(chapter, number, std::regex("^## ([0-9]+)\\. ")));
    const std::string entry = number[1].str() + ". [" + kTitle + "](#" + number[1].str() +
                              "-betrieb-mit-der-interface-karte)";
    EXPECT_NE(guide.find("\n" + entry + "\n"), std::string::npos) << entry;
}

// The ini example of the chapter, read at the program's start, selects what it says; without
// the section the program takes the defaults the chapter names.
TEST(GuideCard, PortsSettingsAreReadAsTheChapterSays) {
    const std::string chapter = Chapter(ReadGuide());
    ASSERT_FALSE(chapter.empty());
    const std::size_t at = chapter.find("    [Ports]\n");
    ASSERT_NE(at, std::string::npos) << "no [Ports] example";
    std::istringstream block(chapter.substr(at));
    std::string ini;
    for (std::string line; std::getline(block, line) && line.rfind("    ", 0) == 0;) {
        ini += line.substr(4) + "\n";
    }
    std::smatch base;
    ASSERT_TRUE(std::regex_search(ini, base, std::regex("Basis=\\$([0-9A-F]+)")));
    const int example = std::stoi(base[1].str(), nullptr, 16);
    EXPECT_NE(ini.find("LPT=1\n"), std::string::npos);
    // The defaults as the chapter names them.
    EXPECT_NE(chapter.find("`LPT=0`"), std::string::npos);
    EXPECT_NE(chapter.find("`Basis=$278`"), std::string::npos);

    for (const bool withExample : {true, false}) {
        SCOPED_TRACE(withExample ? "the chapter's example" : "no section");
        test::SampleProgram program(withExample ? "guide_card_ports" : "guide_card_default");
        if (withExample) {
            std::ofstream(program.Folder() / kIniFileName, std::ios::binary) << ini;
        }
        program.Start();
        TvarexHard& hard = program.Hard();
        if (withExample) {
            EXPECT_TRUE(fVedit->aLPT->isChecked());
            EXPECT_EQ(hard.LptModus.load(), 1);
            EXPECT_EQ(hard.LptDatenPort.load(), example);
            EXPECT_EQ(hard.LptSteuerPort.load(), example + 2);
        } else {
            EXPECT_TRUE(fVedit->aISA->isChecked());
            EXPECT_EQ(hard.LptModus.load(), 0);
            EXPECT_EQ(fVedit->aLPTbas->text(), "$278");
            EXPECT_EQ(hard.LptDatenPort.load(), kLptDefaultBase);
        }
    }
}

// Every address the chapter names: a register of the card, a port the program asks for, or a
// register of a parallel port whose base the configuration page takes.
TEST(GuideCard, AddressesAreThoseThePortsUse) {
    const std::string chapter = Chapter(ReadGuide());
    ASSERT_FALSE(chapter.empty());
    const std::vector<std::string> addresses = Matches(chapter, std::regex("\\$([0-9A-F]{3})\\b"));
    ASSERT_FALSE(addresses.empty());
    auto asked = [](int p) {
        return (p >= 0x300 && p <= 0x31F) || (p >= 0x330 && p <= 0x333) ||
               (p >= kLptDefaultBase && p <= kLptDefaultBase + 2);
    };
    auto adapterRegister = [](int p) {
        for (int offset = 0; offset <= 2; ++offset) {
            bool refused = true;
            char text[8];
            std::snprintf(text, sizeof text, "$%X", static_cast<unsigned>(p - offset));
            if (LptBaseFromField(text, refused) == p - offset && !refused) {
                return true;
            }
        }
        return false;
    };
    for (const std::string& a : addresses) {
        const int p = std::stoi(a, nullptr, 16);
        EXPECT_TRUE(asked(p) || adapterRegister(p)) << "$" << a;
    }
    // The card's registers and the ranges the program asks for, as the ISA box shows them.
    EXPECT_NE(chapter.find("$300 bis $307"), std::string::npos);
    EXPECT_NE(chapter.find("$300 bis $31F und $330 bis $333"), std::string::npos);
}

// Every „…“ quote of the chapter is a text the program shows: the windows without ports and
// with a card that answers, every page of the editor built, and the messages of each cause.
TEST(GuideCard, QuotedTextsAreThoseOfTheProgram) {
    const std::string chapter = Chapter(ReadGuide());
    ASSERT_FALSE(chapter.empty());
    std::set<std::string> texts;
    std::vector<std::string> messages;
    DirectPortIo card(CardSystem());
    for (PortIo* io : {static_cast<PortIo*>(nullptr), static_cast<PortIo*>(&card)}) {
        test::SampleProgram program(io == nullptr ? "guide_card_simu" : "guide_card_card");
        SetPortIo(io);
        program.Start();
        fVedit->show(); // its pages are built when it is first shown
        FirstUse(fInfo)->show();
        CollectTexts(program.Windows().All(), texts);
        messages.insert(messages.end(), program.prompter.messages.begin(),
                        program.prompter.messages.end());
        fInfo->close();
        fVedit->hide();
        // The switch's other caption.
        fVedit->btnHard->click();
        texts.insert(fVedit->btnHard->text().toStdString());
    }
    for (const SimulationCause cause : {SimulationCause::NoRight, SimulationCause::Locked,
                                        SimulationCause::NotOffered, SimulationCause::NoCard}) {
        messages.push_back(SimulationMessage(cause, cause == SimulationCause::NotOffered ? ENOSYS
                                                    : cause == SimulationCause::NoCard   ? 0
                                                                                         : EPERM));
    }
    for (const std::string& message : messages) {
        std::istringstream lines(message);
        for (std::string line; std::getline(lines, line);) {
            texts.insert(line);
        }
    }
    std::vector<std::string> quotes = Matches(chapter, std::regex("„([^“]+)“"));
    ASSERT_GE(quotes.size(), 10u);
    for (std::string& quote : quotes) {
        // a quote that the guide's lines break is one text
        quote = std::regex_replace(quote, std::regex("\\s+"), " ");

        const bool shown = std::any_of(texts.begin(), texts.end(), [&quote](const std::string& t) {
            return t.find(quote) != std::string::npos;
        });
        EXPECT_TRUE(shown) << "„" << quote << "“ is no text of the program";
    }
}

// The counter in simulation: the chapter's figure is what the main window shows with the
// sample in operation (each scan pauses for the detector interval).
TEST(GuideCard, CycleCounterInSimulation) {
    const std::string chapter = Chapter(ReadGuide());
    std::smatch figure;
    ASSERT_TRUE(std::regex_search(chapter, figure,
                                  std::regex("In der Simulation[^.]*etwa ([0-9]+) Zyklen")));
    const int said = std::stoi(figure[1].str());
    test::SampleProgram program("guide_card_counter");
    program.Start();
    program.prompter.messages.clear();
    ASSERT_NO_FATAL_FAILURE(program.LoadAll());
    ASSERT_NO_FATAL_FAILURE(program.OperationOn());
    ASSERT_TRUE(program.Pass(3000));
    const int shown = std::stoi(program.Main().lUmlauf->text().toStdString());
    EXPECT_LE(std::abs(shown - said), 1) << "the main window shows " << shown;
}

} // namespace
} // namespace varex
