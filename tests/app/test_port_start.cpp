// The program's start on a system whose ports fail, or answer without a card, or reach the
// card: the message (its fixed first line and the cause on the second), "Simu", the editor's
// hardware switch, and what the info dialog names.
#include "app/program_windows.h"
#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "editor/vedit.h"
#include "gui/first_use.h"
#include "panel/tolvane.h"
#include "panel/vinfo.h"
#include "platform/portio.h"
#include "support/emulated_board.h"
#include "support/fake_kernel.h"
#include "support/fake_port_start.h"
#include "support/fake_ppdev.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace varex {
namespace {

constexpr const char* kFirstLine = "Kein Porttreiber installiert, Programm läuft als Simulation!";

// Ports that the system refuses for want of the right.
class NoRightPort : public PortIo {
public:
    bool EnablePorts(std::uint16_t, std::uint16_t) override { return false; }
    std::uint8_t In(std::uint16_t port) override {
        throw PortError(port, PortDenial::NoRight, EPERM);
    }
    void Out(std::uint16_t port, std::uint8_t) override {
        throw PortError(port, PortDenial::NoRight, EPERM);
    }
};

class PortStart : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("varex_port_start_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ProgrammPfadVorgabe = dir_.string() + "/";
    }
    void TearDown() override {
        windows_.reset();
        hard_.reset();
        ProgrammPfadVorgabe.clear();
        SetVarex(nullptr);
        SetPortIo(nullptr);
        std::filesystem::remove_all(dir_);
    }
    // The program's start on the port backend io, as the program starts it.
    void Start(PortIo& io) {
        SetPortIo(&io);
        hard_ = std::make_unique<TvarexHard>(&io);
        SetVarex(hard_.get());
        windows_ = CreateProgramWindows();
        fTolvane->show();
    }
    std::string InfoText() { return FirstUse(fInfo)->lbPorts->text().toStdString(); }

    std::filesystem::path dir_;
    test::ManualClock clock_;
    test::ScopedClock scoped_{clock_};
    test::ScriptedPrompter prompter_;
    std::unique_ptr<TvarexHard> hard_;
    std::unique_ptr<ProgramWindows> windows_;
};

TEST_F(PortStart, RefusedPortsAreToldWithTheirCause) {
    NoRightPort refused;
    Start(refused);
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{std::string(kFirstLine) +
                                       "\nUrsache: keine Rechte für die Ports (EPERM). Abhilfe: "
                                       "dem Programm das Recht cap_sys_rawio geben (setcap), "
                                       "siehe README, Abschnitt „Portzugriff ohne root“."});
    EXPECT_FALSE(fTolvane->lbSimu->isHidden());
    // No ports: no hardware test, and the page says so, not that no card was found.
    EXPECT_EQ(fVedit->lbHardware->text(), "kein Portzugriff");
    // Without ports the operator cannot switch to the card.
    EXPECT_TRUE(fVedit->btnHard->isChecked());
    EXPECT_FALSE(fVedit->btnHard->isEnabled());
    EXPECT_EQ(InfoText().rfind("Kein Portzugriff: Programm läuft als Simulation.\nUrsache: keine "
                               "Rechte für die Ports (EPERM).",
                               0),
              0u)
        << InfoText();
}

// Every input byte reads 255: nothing drives the lines, no card is there.
TEST_F(PortStart, PortsThatAnswerWithoutACardAreToldToo) {
    test::EmulatedBoard board;
    for (int i = 1; i <= 1024; ++i) {
        board.SetRawInput(i, 0xFF);
    }
    Start(board);
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{std::string(kFirstLine) +
                                       "\nUrsache: die Ports antworten, aber keine Karte wurde "
                                       "gefunden. Abhilfe: Karte, Kabel und Adresse (Seite "
                                       "„Config“, „Interface“) prüfen."});
    EXPECT_EQ(fVedit->lbHardware->text(), "keine Hardware gefunden");
    EXPECT_FALSE(fTolvane->lbSimu->isHidden());
    // The ports are there: the operator may still switch to the card.
    EXPECT_TRUE(fVedit->btnHard->isChecked());
    EXPECT_TRUE(fVedit->btnHard->isEnabled());
    EXPECT_EQ(InfoText(),
              "Portzugriff, ISA-Karte an $300:\nkeine Hardware gefunden, Programm läuft als "
              "Simulation.");
}

TEST_F(PortStart, CardThatAnswersStartsWithoutAMessage) {
    test::EmulatedBoard board;
    Start(board);
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_EQ(fVedit->lbHardware->text(), "Hardware gefunden");
    EXPECT_TRUE(fTolvane->lbSimu->isHidden());
    EXPECT_EQ(InfoText(), "Portzugriff, ISA-Karte an $300:\nHardware gefunden.");
}

// The start on the kernel as today's Linux behaves, with the card behind a PCIe parallel port
// at $E000, as the guide's example configures it.
class KernelStart : public PortStart {
protected:
    KernelStart() { test::FakeKernel::Get().Attach(&board_); }
    void TearDown() override {
        PortStart::TearDown();
        ports_.reset();
    }
    // The program's start as it takes its ports (data/port_start.h), then its windows.
    void StartAtE000() {
        std::ofstream(dir_ / "Tolvane0.ini") << "[Ports]\nLPT=1\nBasis=$E000\n";
        board_.UseAdapter(0xE000);
        ports_ = std::make_unique<test::FakePortStart>((dir_ / "Tolvane0.ini").string());
        Start(ports_->Backend());
    }
    test::EmulatedBoard board_;
    std::unique_ptr<test::FakePortStart> ports_;
    test::KernelReset kernel_;
};

TEST_F(KernelStart, CardAtAPcieAddressIsFound) {
    StartAtE000();
    EXPECT_TRUE(prompter_.messages.empty()) << prompter_.messages[0];
    EXPECT_EQ(fVedit->lbHardware->text(), "Hardware gefunden");
    EXPECT_TRUE(fTolvane->lbSimu->isHidden());
    EXPECT_EQ(Varex().LptDatenPort.load(), 0xE000);
    EXPECT_EQ(board_.ModeWord(1), 0x89);
    EXPECT_EQ(InfoText(), "Direkter Portzugriff (ioperm), Adapter am Parallelport $E000:\nHardware "
                          "gefunden.");
    EXPECT_TRUE(board_.Faults().empty());
    EXPECT_TRUE(test::FakeKernel::Get().Faults().empty());
    // The right used once, for the adapter's ports, and given up.
    ASSERT_EQ(test::FakeKernel::Get().IopermCalls().size(), 1u);
    EXPECT_EQ(test::FakeKernel::Get().IopermCalls()[0].from, 0xE000u);
    EXPECT_FALSE(test::FakeKernel::Get().RightsLeft());
}

TEST_F(KernelStart, PortThatIsNotBidirectionalIsToldAtTheStart) {
    board_.SetBidirectional(false);
    StartAtE000();
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{std::string(kFirstLine) + "\n" +
                                       CauseLine(SimulationCause::NotBidirectional, 0)});
    EXPECT_EQ(fVedit->lbHardware->text(), "Port nicht bidirektional");
    EXPECT_FALSE(fTolvane->lbSimu->isHidden());
    // The ports are there: once the port is set right, the operator may switch to the card.
    EXPECT_TRUE(fVedit->btnHard->isChecked());
    EXPECT_TRUE(fVedit->btnHard->isEnabled());
}

TEST_F(KernelStart, RightOfTheFileThatDoesNotReachTheProcess) {
    RightView view;
    view.fileHasRight = true;
    view.noNewPrivs = true;
    test::FakeKernel::Get().SetRight(0);
    test::FakeKernel::Get().SetView(view);
    StartAtE000();
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0],
              std::string(kFirstLine) +
                  "\nUrsache: die Programmdatei hat das Recht cap_sys_rawio, das System gibt es "
                  "dem Programm aber nicht (EPERM): das Programm läuft mit no_new_privs "
                  "(NoNewPrivs: 1 in /proc/self/status, z. B. in einer Sandbox). Abhilfe: es ohne "
                  "diese Sperre starten.");
    EXPECT_EQ(fVedit->lbHardware->text(), "kein Portzugriff");
    EXPECT_FALSE(fVedit->btnHard->isEnabled());
}

// A sandbox's filter of system calls: the right held, the kernel not locked down, ioperm
// refused all the same. The message says so, and sends the user to the README's section.
TEST_F(KernelStart, RefusalOfASandboxsFilter) {
    RightView view;
    view.fileHasRight = true;
    view.lockdown = 0;
    test::FakeKernel::Get().SetSyscallFilter(true);
    test::FakeKernel::Get().SetView(view);
    StartAtE000();
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0],
              std::string(kFirstLine) + "\n" + CauseLine(SimulationCause::Filtered, EPERM));
    EXPECT_NE(prompter_.messages[0].find("Sandbox"), std::string::npos);
    EXPECT_NE(prompter_.messages[0].find("siehe README, Abschnitt „Portzugriff ohne root“"),
              std::string::npos);
    EXPECT_EQ(fVedit->lbHardware->text(), "kein Portzugriff");
}

// The start with the ini file choosing the parallel port's device of the kernel's driver: the
// card found through it, no message, and the info dialog names the device.
TEST_F(PortStart, CardThroughTheDeviceOfTheKernelsDriver) {
    test::EmulatedBoard board;
    board.UseAdapter(0xE000);
    const test::KernelReset kernel;
    const test::PpdevReset driver;
    test::FakePpdev::Get().AddPort(0, &board, 0xE000);
    std::ofstream(dir_ / "Tolvane0.ini")
        << "[Ports]\nLPT=1\nBasis=$E000\nPortzugriff=/dev/parport0\n";
    test::FakePortStart ports((dir_ / "Tolvane0.ini").string());
    Start(ports.Backend());
    EXPECT_TRUE(prompter_.messages.empty()) << prompter_.messages[0];
    EXPECT_EQ(fVedit->lbHardware->text(), "Hardware gefunden");
    EXPECT_TRUE(fTolvane->lbSimu->isHidden());
    EXPECT_TRUE(test::FakePpdev::Get().Claimed(0));
    EXPECT_EQ(InfoText(), "Portzugriff über /dev/parport0 (ppdev), Adapter am Parallelport:\n"
                          "Hardware gefunden.");
    EXPECT_TRUE(board.Faults().empty());
    windows_.reset();
    hard_.reset();
}

} // namespace
} // namespace varex
