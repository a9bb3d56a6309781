// The guide's chapter "Betrieb mit der Interface-Karte" (docs/Bedienung.md) against the
// program: it is in the table of contents; the ini settings it shows are read as it says and
// its defaults are the program's; every port address it names is one the program asks for or
// takes as the adapter's base; every caption and text it quotes („…“) is one that the program
// shows (its windows started without ports and with a card, its menus, its messages); and the
// cycle counter it tells of in simulation is the one the main window shows.
#include "app/program_windows.h"
#include "controls/numedit.h"
#include "data/config.h"
#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "editor/hardware_monitor.h"
#include "editor/vedit.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/vaction.h"
#include "gui/first_use.h"
#include "panel/tolvane.h"
#include "panel/vinfo.h"
#include "platform/port_owners.h"
#include "platform/portio.h"
#include "platform/ppdev_port.h"
#include "support/app/sample_program.h"
#include "support/cause_messages.h"
#include "support/emulated_board.h"
#include "support/fake_kernel.h"
#include "support/fake_port_start.h"
#include "support/fake_ppdev.h"
#include "support/manual_clock.h"
#include "support/qt/list_clicks.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

// The indented block (a code example) that starts at `at`, without its indent.
std::string IndentedBlock(const std::string& text, std::size_t at) {
    std::istringstream block(text.substr(at));
    std::string lines;
    for (std::string line; std::getline(block, line) && line.rfind("    ", 0) == 0;) {
        lines += line.substr(4) + "\n";
    }
    return lines;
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
        for (auto* c : window->findChildren<QComboBox*>()) {
            for (int i = 0; i < c->count(); ++i) {
                add(c->itemText(i));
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
    const std::string ini = IndentedBlock(chapter, at);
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

// Every address the chapter names: a register of the card, a port the program asks for, a
// register of a parallel port whose base the configuration page takes, or a port of the system
// that no base may reach (the chapter names them as refused).
TEST(GuideCard, AddressesAreThoseThePortsUse) {
    const std::string chapter = Chapter(ReadGuide());
    ASSERT_FALSE(chapter.empty());
    const std::vector<std::string> addresses =
        Matches(chapter, std::regex("\\$([0-9A-F]{3,4})\\b"));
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
    auto systemPort = [](int p) {
        return SystemPortOwner(static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(p),
                               test::kPcIoports)
            .has_value();
    };
    for (const std::string& a : addresses) {
        const int p = std::stoi(a, nullptr, 16);
        EXPECT_TRUE(asked(p) || adapterRegister(p) || systemPort(p)) << "$" << a;
    }
    // The ports of the system the chapter names are refused as bases.
    bool refused = false;
    LptBaseFromField("$CF7", refused);
    EXPECT_TRUE(refused);
    EXPECT_NE(chapter.find("$CF8 bis $CFF"), std::string::npos);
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
        // A test of the card on the monitor pages while operation runs: refused.
        OpenCommandLists();
        fVedit->HardwareMonitor().btnLesenClick();
        CloseCommandLists();
        messages.insert(messages.end(), program.prompter.messages.begin(),
                        program.prompter.messages.end());
        fInfo->close();
        fVedit->hide();
        // The switch's other caption.
        fVedit->btnHard->click();
        texts.insert(fVedit->btnHard->text().toStdString());
    }
    const std::vector<std::string> causes = test::CauseMessages();
    messages.insert(messages.end(), causes.begin(), causes.end());
    // What the configuration page shows of the hardware test, each way: the ports refused, no
    // card, a port that is not bidirectional.
    {
        SimulatedPortIo none;
        TvarexHard simulated(&none);
        texts.insert(HardwareTestText(simulated));
        test::EmulatedBoard board;
        board.UseAdapter(0x378);
        board.SetBidirectional(false);
        TvarexHard adapter(&board);
        adapter.LptModus = 1;
        adapter.SetLptBasis(0x378);
        adapter.InitHardware();
        adapter.TestCard();
        texts.insert(HardwareTestText(adapter));
        board.SetBidirectional(true);
        for (int i = 1; i <= 1024; ++i) {
            board.SetRawInput(i, 0xFF);
        }
        adapter.TestCard();
        texts.insert(HardwareTestText(adapter));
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

// The README's table of the causes, against the program: every second line it names begins a
// message the program shows, and every cause the program tells has its row (the sandbox's
// refusal and those of the parallel port's device too), so that a message never sends the user
// to a section that does not know it.
TEST(GuideCard, ReadmeTellsEveryCause) {
    std::ifstream in(fs::path(VAREX_DOCS_DIR).parent_path() / "README.md", std::ios::binary);
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string> rows =
        Matches(readme, std::regex("\\n\\| \"(Ursache: [^|]+)\" \\|"));
    ASSERT_GE(rows.size(), 10u);
    std::vector<std::string> lines;
    for (const std::string& message : test::CauseMessages()) {
        std::istringstream text(message);
        for (std::string line; std::getline(text, line);) {
            if (line.rfind("Ursache: ", 0) == 0) {
                lines.push_back(line);
            }
        }
    }
    ASSERT_GE(lines.size(), 15u);
    for (const std::string& row : rows) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&row](const std::string& l) { return l.rfind(row, 0) == 0; }))
            << "the README's \"" << row << "\" begins no message of the program";
    }
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [&line](const std::string& r) { return line.rfind(r, 0) == 0; }))
            << "no row of the README for \"" << line << "\"";
    }
}

// The chapter's first start-up on the card behind a PCIe parallel port: its ini example read at
// the start, the ports granted by the kernel as today's Linux grants them, "Hardware gefunden";
// then one LED lit from "Varex 1", and one detector and one button seen with "Karte lesen" on
// "Varex 2", at the test step the chapter names.
TEST(GuideCard, FirstStartUpOnTheCard) {
    const std::string chapter = Chapter(ReadGuide());
    ASSERT_FALSE(chapter.empty());
    const std::size_t at = chapter.find("    [Ports]\n");
    ASSERT_NE(at, std::string::npos);
    const std::string ports = IndentedBlock(chapter, at);
    std::smatch base;
    ASSERT_TRUE(std::regex_search(ports, base, std::regex("Basis=\\$([0-9A-F]+)")));
    const auto example = static_cast<std::uint16_t>(std::stoi(base[1].str(), nullptr, 16));
    EXPECT_GE(example, 0xD000) << "the example is a PCIe card's address";
    std::smatch step;
    ASSERT_TRUE(std::regex_search(chapter, step, std::regex("mit Fahrstufe ([0-9]+) vorwärts")));

    test::EmulatedBoard board;
    board.UseAdapter(example);
    const test::KernelReset kernel;
    test::FakeKernel::Get().Attach(&board);
    {
        test::SampleProgram program("guide_card_first");
        std::ofstream(program.Folder() / kIniFileName, std::ios::binary)
            << "[Karten]\nLeds1=1\nTaster1=1\n"
            << ports;
        test::FakePortStart start((program.Folder() / kIniFileName).string());
        program.Start();
        EXPECT_TRUE(program.prompter.messages.empty()) << program.prompter.messages[0];
        EXPECT_EQ(fVedit->lbHardware->text(), "Hardware gefunden");
        EXPECT_EQ(fVedit->btnHard->text(), "Hardware = True");
        EXPECT_TRUE(program.Main().lbSimu->isHidden());

        fVedit->show();
        vedit::THardwareMonitor& monitor = fVedit->HardwareMonitor();
        EXPECT_EQ(monitor.eStufe->Text(), step[1].str());
        fVedit->cPage->setCurrentWidget(fVedit->cPage->findChild<QWidget*>("shVarex1"));
        test::DoubleClickItem(monitor.Lled1, 4);
        EXPECT_TRUE(board.Led(1, 5));
        fVedit->cPage->setCurrentWidget(fVedit->cPage->findChild<QWidget*>("shVarex2"));
        EXPECT_FALSE(board.Led(1, 5)) << "leaving the page switches the test off";
        board.SetDetector(3);
        board.SetChainButton(1005);
        QTest::mouseClick(monitor.btnLesen, Qt::LeftButton);
        EXPECT_EQ(monitor.LBox9->item(2)->text(), "003/ X");
        EXPECT_EQ(monitor.LBox10->findItems("1005/ X", Qt::MatchExactly).size(), 1);
        QTest::mouseClick(monitor.btnLesen, Qt::LeftButton);
        fVedit->hide();
        EXPECT_TRUE(program.prompter.messages.empty()) << program.prompter.messages[0];
        EXPECT_TRUE(board.Faults().empty());
        EXPECT_TRUE(test::FakeKernel::Get().Faults().empty());
        program.Stop();
    }
}

// ---- the first start-up, step by step

// One numbered step of the chapter's first start-up: its heading (the bold words) and its text.
struct Step {
    int number;
    std::string heading;
    std::string text;
};

// The numbered steps of "Erste Inbetriebnahme Schritt für Schritt", in the guide's order.
std::vector<Step> FirstStartUpSteps(const std::string& chapter) {
    const std::size_t begin = chapter.find("### Erste Inbetriebnahme Schritt für Schritt");
    const std::size_t end = chapter.find("\n### ", begin + 4);
    if (begin == std::string::npos) {
        return {};
    }
    const std::string section = chapter.substr(begin, end - begin);
    const std::regex item("\n([0-9]+)\\. \\*\\*([^*]+)\\*\\*");
    std::vector<Step> steps;
    std::vector<std::size_t> at;
    for (auto it = std::sregex_iterator(section.begin(), section.end(), item);
         it != std::sregex_iterator(); ++it) {
        steps.push_back({std::stoi((*it)[1].str()),
                         std::regex_replace((*it)[2].str(), std::regex("\\s+"), " "), ""});
        at.push_back(static_cast<std::size_t>(it->position(0)));
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::size_t to = i + 1 < at.size() ? at[i + 1] : section.size();
        steps[i].text =
            std::regex_replace(section.substr(at[i], to - at[i]), std::regex("\\s+"), " ");
    }
    return steps;
}

// The card field beside the caption in the box "Karten".
QSpinBox* CardField(const std::string& caption) {
    QWidget* box = fVedit->findChild<QWidget*>("gbKarten");
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text().toStdString() != caption) {
            continue;
        }
        for (QSpinBox* spin : box->findChildren<QSpinBox*>()) {
            if (std::abs(spin->y() + 3 - label->y()) <= 3) {
                return spin;
            }
        }
    }
    return nullptr;
}

// The entry of a list with the given text (-1: none).
int EntryOf(QListWidget* list, const std::string& text) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().toStdString() == text) {
            return i;
        }
    }
    return -1;
}

// The first match of re's group 1 in a step's text ("" when there is none).
std::string Found(const Step& step, const std::string& re) {
    std::smatch m;
    return std::regex_search(step.text, m, std::regex(re)) ? m[1].str() : std::string();
}

// The chapter's first start-up followed on the program, step by step in the guide's order, for
// the adapter through the kernel's driver and for the adapter at the ports themselves: a program
// started for the first time (no ini file: one card of each kind the blocks, detectors and
// turnouts need, none of the others), the configuration page worked through its widgets, the
// card counts set with the arrows, then the wiring tested entry by entry. A step the guide adds,
// drops or puts in another order, or an example it changes, fails here.
TEST(GuideCard, FirstStartUpFollowsTheChaptersSteps) {
    const std::string chapter = Chapter(ReadGuide());
    const std::vector<Step> steps = FirstStartUpSteps(chapter);
    ASSERT_GE(steps.size(), 10u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].number, static_cast<int>(i) + 1) << steps[i].heading;
    }
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "through the driver" : "direct");
        // The card's coil chains as long as one turnout card and one signal card make them.
        test::EmulatedBoard board(test::BoardShape{16, 16, 1600, 800, 800, 1024});
        board.UseAdapter(0xE000);
        const test::KernelReset kernel;
        const test::PpdevReset driver;
        test::FakeKernel::Get().Attach(&board);
        test::FakePpdev::Get().AddPort(0, &board, 0xE000);
        test::SampleProgram program(device ? "guide_steps_device" : "guide_steps_direct");
        const std::string ini = (program.Folder() / kIniFileName).string();
        // The program's start takes its ports from the ini file (data/port_start.h).
        auto ports = std::make_unique<test::FakePortStart>(ini);
        program.Start();
        // A first start chooses the ISA card, which this PC lacks: the start says so, and what
        // the program wrote to the ISA card's ports (and, at the click on "LPT", to the default
        // base) reached nothing. From the interface chosen on, nothing goes astray.
        program.prompter.messages.clear();
        std::size_t chosenFaults = 0;
        fVedit->show();
        fVedit->cPage->setCurrentWidget(fVedit->shConfig);
        vedit::THardwareMonitor* monitor = &fVedit->HardwareMonitor();
        auto page = [](const char* name) {
            fVedit->cPage->setCurrentWidget(fVedit->cPage->findChild<QWidget*>(name));
        };
        bool cardsEntered = false;
        for (const Step& step : steps) {
            SCOPED_TRACE(std::to_string(step.number) + ". " + step.heading);
            const std::string& h = step.heading;
            if (h.find("Den Portzugriff wählen") == 0 ||
                h.find("Parallelport finden") != std::string::npos ||
                h.find("Modus des Ports") != std::string::npos ||
                h.find("Treiber des Systems") != std::string::npos ||
                h.find("das Recht geben") != std::string::npos) {
                // Done on the system; the fakes stand for a system set up so.
                continue;
            }
            if (h.find("„LPT“") == 0) {
                page("shConfig");
                QTest::mouseClick(fVedit->aLPT, Qt::LeftButton);
                if (device) {
                    const std::string entry = Found(step, "„Portzugriff“ „(/dev/parport[0-9]+)“");
                    ASSERT_FALSE(entry.empty()) << "the step names no device";
                    const int wanted =
                        fVedit->aPortzugriff->findText(QString::fromStdString(entry));
                    ASSERT_GE(wanted, 0) << entry;
                    fVedit->aPortzugriff->setFocus();
                    while (fVedit->aPortzugriff->currentIndex() != wanted) {
                        QTest::keyClick(fVedit->aPortzugriff, Qt::Key_Down);
                    }
                } else {
                    const std::string base = Found(step, "`(\\$[0-9A-F]+)`");
                    ASSERT_FALSE(base.empty()) << "the step names no base";
                    fVedit->aLPTbas->setFocus();
                    fVedit->aLPTbas->selectAll();
                    QTest::keyClicks(fVedit->aLPTbas, QString::fromStdString(base));
                    QTest::keyClick(fVedit->aLPTbas, Qt::Key_Return);
                    EXPECT_EQ(fVedit->aPortzugriff->currentText(), "direkt");
                }
                ASSERT_NE(step.text.find("„Config sichern“"), std::string::npos);
                QTest::mouseClick(fVedit->btnConfigSave, Qt::LeftButton);
                // Taken at the next start: the page says so, and nothing of it is opened yet.
                EXPECT_FALSE(fVedit->lbNeustart->isHidden());
                EXPECT_FALSE(test::FakePpdev::Get().Claimed(0));
                ASSERT_NE(step.text.find("neu starten"), std::string::npos)
                    << "the step does not start the program again";
                program.Stop();
                ports.reset();
                test::FakeKernel::Get().SetRight(1); // a new process: the right of the file
                ports = std::make_unique<test::FakePortStart>(ini);
                program.Start();
                fVedit->show();
                monitor = &fVedit->HardwareMonitor();
                page("shConfig");
                EXPECT_TRUE(fVedit->lbNeustart->isHidden());
                EXPECT_EQ(GetPortIo().Device(), device ? "/dev/parport0" : "");
                EXPECT_EQ(test::FakePpdev::Get().Claimed(0), device);
                chosenFaults = board.Faults().size();
                continue;
            }
            if (h.find("Karten eintragen") != std::string::npos) {
                page("shConfig");
                const std::regex field("„(Anzahl [^“]+)“ auf ([0-9]+)");
                int fields = 0;
                for (auto it = std::sregex_iterator(step.text.begin(), step.text.end(), field);
                     it != std::sregex_iterator(); ++it, ++fields) {
                    QSpinBox* spin = CardField((*it)[1].str());
                    ASSERT_NE(spin, nullptr) << (*it)[1].str();
                    const int wanted = std::stoi((*it)[2].str());
                    for (int i = 0; i < 70 && spin->value() < wanted; ++i) {
                        test::ClickUpArrow(spin);
                    }
                    EXPECT_EQ(spin->value(), wanted) << (*it)[1].str();
                }
                EXPECT_GE(fields, 3);
                QTest::mouseClick(fVedit->btnConfigSave, Qt::LeftButton);
                cardsEntered = true;
                continue;
            }
            if (h.find("„Hardware gefunden“ lesen") == 0) {
                EXPECT_EQ(fVedit->lbHardware->text(), "Hardware gefunden");
                EXPECT_EQ(fVedit->btnHard->text(), "Hardware = True");
                EXPECT_TRUE(program.Main().lbSimu->isHidden());
                continue;
            }
            if (h == "Eine LED.") {
                page("shVarex1");
                const std::string dark = Found(step, "etwa `([0-9]{4}o)`");
                ASSERT_FALSE(dark.empty());
                const int k = EntryOf(monitor->Lled1, dark);
                ASSERT_GE(k, 0) << "no entry " << dark << " to double-click";
                test::DoubleClickItem(monitor->Lled1, k);
                EXPECT_EQ(monitor->Lled1->item(k)->text().toStdString(), dark.substr(0, 4) + "X");
                EXPECT_TRUE(board.Led(1, k + 1));
                test::DoubleClickItem(monitor->Lled1, k);
                EXPECT_FALSE(board.Led(1, k + 1));
                continue;
            }
            if (h.find("Eine Weichenspule") == 0) {
                page("shVarex1");
                const std::string entry = Found(step, "etwa `([0-9]{3}/ -)`");
                const std::string pulsed = Found(step, "\\(`([0-9]{3}/ [12])`\\)");
                ASSERT_FALSE(entry.empty());
                const int k = EntryOf(monitor->LBox4, entry);
                ASSERT_GE(k, 0) << "no entry " << entry;
                const std::size_t before = board.CoilHistory().size();
                test::DoubleClickItem(monitor->LBox4, k);
                EXPECT_EQ(monitor->LBox4->item(k)->text().toStdString(), pulsed);
                ASSERT_EQ(board.CoilHistory().size(), before + 1);
                const test::CoilEvent coil = board.CoilHistory().back();
                EXPECT_EQ(coil.chain, test::CoilEvent::Turnout);
                EXPECT_EQ((coil.output + 1) / 2, k + 1) << "a coil of that turnout";
                EXPECT_FALSE(board.CoilPower()) << "the pulse has ended";
                ASSERT_GT(monitor->LBox6->count(), 0) << "no signal coil to pulse";
                test::DoubleClickItem(monitor->LBox6, 0);
                EXPECT_EQ(board.CoilHistory().back().chain, test::CoilEvent::Signal);
                EXPECT_FALSE(board.TwoCoilsEverPowered());
                continue;
            }
            if (h.find("Ein Block mit Fahrstrom") == 0) {
                page("shVarex1");
                const std::string stepNumber = Found(step, "mit Fahrstufe ([0-9]+) vorwärts");
                const std::string shown = Found(step, "\\(`([0-9]{3}/ [0-9]+)`\\)");
                ASSERT_FALSE(shown.empty());
                EXPECT_EQ(monitor->eStufe->Text(), stepNumber);
                const int block = std::stoi(shown.substr(0, 3));
                test::DoubleClickItem(monitor->LBox2, block - 1);
                EXPECT_EQ(monitor->LBox1->item(block - 1)->text().toStdString(), shown);
                EXPECT_EQ(board.BlockOutput(block), std::stoi(shown.substr(5)));
                test::DoubleClickItem(monitor->LBox2, block - 1);
                EXPECT_EQ(board.BlockOutput(block), 0);
                continue;
            }
            if (h.find("Ein Melder und ein Taster") == 0) {
                page("shVarex2");
                const std::string detector = Found(step, "etwa `([0-9]{3}/ X)`");
                ASSERT_FALSE(detector.empty());
                board.SetDetector(std::stoi(detector.substr(0, 3)));
                ASSERT_NE(step.text.find("`1005` Kette 1"), std::string::npos);
                board.SetChainButton(1005);
                QTest::mouseClick(monitor->btnLesen, Qt::LeftButton);
                EXPECT_GE(EntryOf(monitor->LBox9, detector), 0) << detector;
                EXPECT_GE(EntryOf(monitor->LBox10, "1005/ X"), 0);
                QTest::mouseClick(monitor->btnLesen, Qt::LeftButton);
                continue;
            }
            ADD_FAILURE() << "a step this test does not know: follow it here too";
        }
        EXPECT_TRUE(cardsEntered);
        fVedit->hide();
        EXPECT_TRUE(program.prompter.messages.empty()) << program.prompter.messages[0];
        EXPECT_EQ(board.Faults().size(), chosenFaults) << board.Faults().back();
        EXPECT_TRUE(test::FakeKernel::Get().Faults().empty());
        EXPECT_TRUE(test::FakePpdev::Get().Faults().empty());
        // "Config sichern" kept the choice and the cards for the next start.
        std::ifstream in(program.Folder() / kIniFileName);
        const std::string kept{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        EXPECT_NE(kept.find(device ? "Portzugriff=/dev/parport0" : "Portzugriff=direkt"),
                  std::string::npos)
            << kept;
        EXPECT_NE(kept.find("Leds1=1"), std::string::npos) << kept;
        program.Stop();
        ports.reset();
    }
}

// The port time the chapter gives for the sample's cards is the port work of one scan (all
// that goes to the ports per scan interval: inputs, LEDs, short circuits, keys, the block
// chain), counted on the emulated board through the ISA card and the adapter at 1 us an access,
// not the mean of a cycle.
TEST(GuideCard, PortTimePerScanOfTheSampleCards) {
    const std::string chapter = Chapter(ReadGuide());
    std::smatch row;
    ASSERT_TRUE(std::regex_search(
        chapter, row,
        std::regex("\\| Beispiel:[^|]*\\| ([0-9]+),([0-9]) ms / ([0-9]+),([0-9]) ms \\|")));
    const double said[2] = {std::stod(row[1].str() + "." + row[2].str()),
                            std::stod(row[3].str() + "." + row[4].str())};
    ASSERT_NE(chapter.find("Portzeit je Abfrage"), std::string::npos);
    const bool generalStop = GeneralStop.load();
    for (const bool adapter : {false, true}) {
        SCOPED_TRACE(adapter ? "adapter" : "ISA");
        test::ManualClock clock;
        test::ScopedClock scoped(clock);
        test::EmulatedBoard board;
        TvarexHard hard(&board);
        if (adapter) {
            board.UseAdapter(0x278);
            hard.LptModus = 1;
        }
        const ChannelCounts c = ChannelCountsFromCards({4, 1, 1, 2, 1, 0, 0, 1, 0, 0});
        SetChannelCounts(hard, c);
        hard.EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
        hard.InitHardware();
        ASSERT_EQ(hard.PortSimulation(), 0);
        SetVarex(&hard);
        HardwareAktiv = 1;
        GeneralStop = true;
        OperationSwitch = true;
        std::int64_t scans = 0;
        std::int64_t from = 0;
        {
            trdAction thread(hard);
            thread.PartMark = [&](CyclePart part) {
                if (part == CyclePart::Blocks && ++scans == 1) {
                    from = board.PortAccesses();
                }
            };
            thread.Begin();
            std::int64_t to = 0;
            for (int ms = 0; ms < 3000; ++ms) {
                clock.Advance(1);
                thread.Cycle();
                if (scans == 101) {
                    to = board.PortAccesses();
                    break;
                }
            }
            ASSERT_EQ(scans, 101);
            // The port work of 100 scans, at 1 us an access, in ms per scan. The watchdog's writes
            // of the cycles between two scans count too; how many cycles run between two scans
            // depends on the machine (here each takes exactly its 1 ms pause), so the figure
            // may differ from the measured one by a few percent.
            const double perScan = static_cast<double>(to - from) / 100.0 / 1000.0;
            const double figure = said[adapter ? 1 : 0];
            EXPECT_NEAR(perScan, figure, 0.05 + 0.05 * figure) << perScan;
        }
        CloseCommandLists();
        OperationSwitch = false;
        SetVarex(nullptr);
    }
    HardwareAktiv = 1;
    GeneralStop = generalStop;
}

// How the PC reaches the interface in a measurement.
enum class Way { Isa, Adapter, Device };

// The control thread at the given card counts on an empty layout, against an emulated board
// whose every access takes 1 us on the manual clock (through the kernel's driver each system
// call 0.3 us besides): how far apart, in ms of that clock, the occupancy was read (the time
// from one reading of the inputs at drive step 0 to the next).
std::int64_t OccupancyInterval(const std::array<int, 10>& cards, Way way, bool ledsOnChange) {
    using namespace std::chrono_literals;
    test::ManualClock clock;
    test::ScopedClock scoped(clock);
    test::EmulatedBoard board;
    const test::PpdevReset driver;
    std::unique_ptr<PpdevPortIo> device;
    PortIo* io = &board;
    if (way == Way::Device) {
        test::FakePpdev::Get().AddPort(0, &board, 0x278);
        device = std::make_unique<PpdevPortIo>("/dev/parport0", test::FakePpdev::System());
        io = device.get();
    }
    TvarexHard hard(io);
    if (way != Way::Isa) {
        board.UseAdapter(0x278);
        hard.LptModus = 1;
        hard.OpenPorts();
    }
    hard.LedNurAenderung = ledsOnChange ? 1 : 0;
    const ChannelCounts c = ChannelCountsFromCards(cards);
    SetChannelCounts(hard, c);
    hard.EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
    hard.InitHardware();
    EXPECT_EQ(hard.PortSimulation(), 0);
    board.SetAccessCost(1us, &clock);
    test::FakePpdev::Get().SetCallCost(300ns, &clock);
    SetVarex(&hard);
    const bool generalStop = GeneralStop.load();
    HardwareAktiv = 1;
    GeneralStop = true;
    OperationSwitch = true;
    std::vector<std::int64_t> reads;
    {
        trdAction thread(hard);
        thread.PartMark = [&](CyclePart part) {
            if (part == CyclePart::Inputs) {
                reads.push_back(clock.TimeOfDayMs());
            }
        };
        thread.Begin();
        // The thread's loop: a cycle, then its pause of 1 ms.
        for (int cycle = 0; cycle < 200 && reads.size() < 2; ++cycle) {
            thread.Cycle();
            clock.Sleep(1);
        }
    }
    CloseCommandLists();
    OperationSwitch = false;
    GeneralStop = generalStop;
    SetVarex(nullptr);
    board.SetAccessCost(0ns, nullptr);
    EXPECT_EQ(reads.size(), 2u);
    return reads.size() == 2 ? reads[1] - reads[0] : 0;
}

constexpr std::array<int, 10> kLargestCards{64, 64, 64, 32, 32, 16, 16, 25, 25, 25};

// The chapter's interval of the occupancy: every eighth drive step, so every 160 ms while a scan's
// port work stays within the 20 ms interval; at the largest counts through the adapter each cycle
// lasts as long as its port work, and the chapter's figures are those of the emulated board at
// 1 us an access (the machine's own computing comes on top).
TEST(GuideCard, OccupancyIntervalAsTheChapterSays) {
    const std::string chapter = Chapter(ReadGuide());
    std::smatch said;
    ASSERT_TRUE(std::regex_search(
        chapter, said,
        std::regex("Die Belegung liest das Programm bei jedem achten Fahrtakt[^.]*alle ([0-9]+) "
                   "ms[^.]*über den Adapter[^.]*etwa alle ([0-9]+),([0-9]+) s")))
        << "no interval of the occupancy";
    const std::int64_t normal = std::stoll(said[1].str());
    const double largest = std::stod(said[2].str() + "." + said[3].str()) * 1000.0;
    const std::int64_t sample =
        OccupancyInterval({4, 1, 1, 2, 1, 0, 0, 1, 0, 0}, Way::Adapter, false);
    EXPECT_NEAR(static_cast<double>(sample), static_cast<double>(normal), 8.0);
    const std::int64_t measured = OccupancyInterval(kLargestCards, Way::Adapter, false);
    EXPECT_NEAR(static_cast<double>(measured), largest, 0.1 * largest) << measured << " ms";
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
