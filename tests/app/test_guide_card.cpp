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
#include "platform/portio.h"
#include "support/app/sample_program.h"
#include "support/emulated_board.h"
#include "support/fake_kernel.h"
#include "support/manual_clock.h"
#include "support/qt/list_clicks.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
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

// Every address the chapter names: a register of the card, a port the program asks for, or a
// register of a parallel port whose base the configuration page takes.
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
    for (const SimulationCause cause :
         {SimulationCause::NoRight, SimulationCause::Locked, SimulationCause::NotOffered,
          SimulationCause::NoCard, SimulationCause::NotBidirectional}) {
        messages.push_back(SimulationMessage(
            cause, cause == SimulationCause::NotOffered ? ENOSYS
                   : cause == SimulationCause::NoCard || cause == SimulationCause::NotBidirectional
                       ? 0
                       : EPERM));
    }
    PortRefusal refusal;
    refusal.systemError = EPERM;
    refusal.view.fileHasRight = true;
    refusal.view.nosuidMount = true;
    messages.push_back(SimulationMessage(SimulationCause::RightNotGiven, refusal));
    refusal.systemError = EINVAL;
    refusal.first = 0xE000;
    refusal.last = 0xE002;
    messages.push_back(SimulationMessage(SimulationCause::RangeRefused, refusal));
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
        DirectPortIo direct(test::FakeKernel::System());
        test::SampleProgram program("guide_card_first");
        std::ofstream(program.Folder() / kIniFileName, std::ios::binary)
            << "[Karten]\nLeds1=1\nTaster1=1\n"
            << ports;
        SetPortIo(&direct);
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
        SetPortIo(nullptr);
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
