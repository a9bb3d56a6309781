// The journal's writer on real files, with faults planted in its system calls: a new journal and
// its header, a counted entry on the disk after everything queued before it, a folder that
// refuses writing, a full disk in the middle of a line, a flush that fails after the line is
// written, the file removed or replaced by a folder, a journal of another layout, the writer
// killed in the middle of a line (a child process), and a writer held at its write while entries
// keep coming. After every fault the file reads whole again, every entry once, the damage noted.
#include "data/protokoll_schreiber.h"

#include "platform/filereplace.h"
#include "support/faulty_append.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace varex {
namespace {

using test::FaultyAppend;
using test::TempFolder;

std::string Now() {
    return "05.01.2026 10:00:00";
}

ProtokollEintrag E(const std::string& befehl, const std::string& zw = "") {
    ProtokollEintrag e;
    e.zeit = Now();
    e.art = zw.empty() ? "ausgeführt" : kArtGeprueft;
    e.freigabe = zw.empty() ? "" : kMitZaehlung;
    e.quelle = "Tastatur";
    e.befehl = befehl;
    e.antwort = befehl;
    e.zw = zw;
    return e;
}

ProtokollLeser Read(const std::string& path) {
    return LiesProtokoll(ReadWholeFile(path));
}

// The numbers the file's lines begin with, each line that has one.
std::vector<long> Numbers(const std::string& path) {
    std::vector<long> out;
    const std::string text = ReadWholeFile(path);
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        const std::size_t bar = text.find(" | ", at);
        if (bar != std::string::npos && bar > at && bar - at <= 6 &&
            std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            out.push_back(std::stol(text.substr(at, bar - at)));
        }
        if (text.find('\n', at) == std::string::npos) {
            break;
        }
    }
    return out;
}

std::vector<std::string> Befehle(const ProtokollLeser& l) {
    std::vector<std::string> out;
    for (const ProtokollEintrag& e : l.Eintraege()) {
        out.push_back(e.befehl);
    }
    return out;
}

class Schreiber : public ::testing::Test {
protected:
    TempFolder dir_{"protokoll"};
    std::string path_ = dir_.Path("Beispiel.protokoll");
    std::unique_ptr<ProtokollSchreiber> Open(const std::string& anlage = "Beispiel.dat") {
        return std::make_unique<ProtokollSchreiber>(path_, anlage, Now);
    }
};

TEST_F(Schreiber, NewJournalThenCountedEntryAfterTheQueuedOnes) {
    auto w = Open();
    EXPECT_TRUE(w->Eroeffnet().neu);
    ASSERT_TRUE(FileExists(path_)) << "made at the opening, with its header";
    w->Einreihen(E("WU,10W1"));
    w->Einreihen(E("WU,10W2"));
    EXPECT_EQ(w->SofortSchreiben(E("FHA,20N1", "0000>0001")), 0);
    // On the disk when it returns: read without waiting for the thread.
    const ProtokollLeser l = Read(path_);
    EXPECT_TRUE(l.Schaeden().empty());
    EXPECT_EQ(Befehle(l), (std::vector<std::string>{"WU,10W1", "WU,10W2", "FHA,20N1"}));
    EXPECT_EQ(l.Eintraege().back().nr, 3);
    EXPECT_EQ(l.Zw(), 1);
    w->Einreihen(E("WU,10W3"));
    w->Flush();
    EXPECT_EQ(Read(path_).Eintraege().size(), 4u);
    EXPECT_EQ(w->Geschrieben(), 4u);
    // Opened again, it goes on with the chain and its numbers.
    w.reset();
    w = Open();
    EXPECT_FALSE(w->Eroeffnet().neu);
    EXPECT_EQ(w->Eroeffnet().zw, 1);
    w->Einreihen(E("WU,10W4"));
    w->Flush();
    const ProtokollLeser again = Read(path_);
    EXPECT_TRUE(again.Schaeden().empty());
    EXPECT_EQ(again.Eintraege().back().nr, 5);
}

TEST_F(Schreiber, AFolderThatRefusesWritingRefusesTheCountedEntryOnly) {
    auto w = Open();
    {
        FaultyAppend faults;
        faults.openError = EACCES;
        EXPECT_EQ(w->SofortSchreiben(E("FHA,20N1", "0000>0001")), EACCES);
        w->Einreihen(E("WU,10W1"));
        w->Flush();
        EXPECT_EQ(w->Fehler(), EACCES);
        EXPECT_EQ(Read(path_).Eintraege().size(), 0u);
    }
    // Writable again: what waited is written, the refused counted entry is not.
    w->Flush();
    EXPECT_EQ(w->Fehler(), 0);
    const ProtokollLeser l = Read(path_);
    EXPECT_TRUE(l.Schaeden().empty());
    EXPECT_EQ(Befehle(l), std::vector<std::string>{"WU,10W1"});
    EXPECT_FALSE(l.Zw().has_value());
}

TEST_F(Schreiber, AFullDiskInTheMiddleOfALine) {
    auto w = Open();
    w->Einreihen(E("WU,10W1"));
    w->Flush();
    {
        FaultyAppend faults;
        faults.writeError = ENOSPC;
        faults.writeBudget = 20; // part of the next line reaches the disk
        w->Einreihen(E("WU,10W2"));
        w->Einreihen(E("WU,10W3"));
        w->Flush();
        EXPECT_EQ(w->Fehler(), ENOSPC);
        EXPECT_EQ(w->SofortSchreiben(E("FHA,20N1", "0000>0001")), ENOSPC);
    }
    w->Flush();
    EXPECT_EQ(w->Fehler(), 0);
    const ProtokollLeser l = Read(path_);
    // The cut line stays and is noted; every entry is there once, the refused one not at all.
    ASSERT_EQ(l.Schaeden().size(), 1u);
    EXPECT_EQ(l.Schaeden()[0].zeile, 3);
    EXPECT_TRUE(l.NeueSchaeden().empty());
    std::vector<std::string> befehle;
    for (const ProtokollEintrag& e : l.Eintraege()) {
        if (e.art != kArtBruch) {
            befehle.push_back(e.befehl);
        }
    }
    EXPECT_EQ(befehle, (std::vector<std::string>{"WU,10W1", "WU,10W2", "WU,10W3"}));
    // No number twice: the entry cut at the full disk bore number 2, its whole line has 3.
    EXPECT_EQ(Numbers(path_), (std::vector<long>{1, 2, 3, 4, 5}));
}

// The issue's editor: the journal's last line without its line end. It reads whole; the next
// entry follows it with the next number and the chain; nothing is told, now or later.
TEST_F(Schreiber, ALastLineWithoutItsLineEndGoesOnWhole) {
    {
        auto w = Open();
        for (int i = 1; i <= 3; ++i) {
            w->Einreihen(E("WU,10W" + std::to_string(i)));
        }
    }
    std::string text = ReadWholeFile(path_);
    text.pop_back();
    std::filesystem::remove(path_);
    std::ofstream(path_, std::ios::binary) << text;
    {
        auto w = Open();
        EXPECT_TRUE(w->Eroeffnet().schaeden.empty()) << w->Eroeffnet().schaeden.front().text;
        w->Einreihen(E("WU,10W4"));
    }
    EXPECT_EQ(ReadWholeFile(path_).substr(0, text.size() + 1), text + "\n");
    auto w = Open();
    EXPECT_TRUE(w->Eroeffnet().schaeden.empty()) << w->Eroeffnet().schaeden.front().text;
    const ProtokollLeser l = Read(path_);
    EXPECT_TRUE(l.Schaeden().empty());
    EXPECT_EQ(Befehle(l), (std::vector<std::string>{"WU,10W1", "WU,10W2", "WU,10W3", "WU,10W4"}));
    EXPECT_EQ(Numbers(path_), (std::vector<long>{1, 2, 3, 4}));
}

// A journal damaged throughout: the entry "Protokollbruch" names every line, and what is wrong
// with the first few of them; opened again, nothing new.
TEST_F(Schreiber, DamageThroughoutIsNotedInOneEntryOfItsOwnSize) {
    {
        auto w = Open();
        for (int i = 1; i <= 200; ++i) {
            w->Einreihen(E("WU,10W" + std::to_string(i)));
        }
    }
    std::string text = ReadWholeFile(path_);
    // Every other line's text changed.
    for (std::size_t at = text.find('\n') + 1, line = 2; at < text.size();
         at = text.find('\n', at) + 1, ++line) {
        if (line % 2 == 0) {
            text[at + 10] ^= 1; // a digit of the date
        }
    }
    std::filesystem::remove(path_);
    std::ofstream(path_, std::ios::binary) << text;
    const std::size_t before = text.size();
    {
        auto w = Open();
        EXPECT_EQ(w->Eroeffnet().schaeden.size(), 100u);
    }
    const ProtokollLeser l = Read(path_);
    ASSERT_EQ(l.Eintraege().back().art, kArtBruch);
    EXPECT_EQ(BruchZeilen(l.Eintraege().back().befehl).size(), 100u);
    EXPECT_NE(l.Eintraege().back().antwort.find("; und 90 weitere Zeilen"), std::string::npos);
    EXPECT_LT(ReadWholeFile(path_).size() - before, 2000u);
    EXPECT_TRUE(Open()->Eroeffnet().schaeden.empty());
}

TEST_F(Schreiber, ACountedLineThatReachedTheFileButNotTheDiskIsDeclaredVoid) {
    auto w = Open();
    {
        FaultyAppend faults;
        faults.fsyncError = EIO;
        EXPECT_EQ(w->SofortSchreiben(E("FHA,20N1", "0041>0042")), EIO);
    }
    w->Einreihen(E("WU,10W1"));
    w->Flush();
    const ProtokollLeser l = Read(path_);
    EXPECT_TRUE(l.Schaeden().empty());
    ASSERT_EQ(l.Eintraege().size(), 3u);
    EXPECT_EQ(l.Eintraege()[0].befehl, "FHA,20N1");
    EXPECT_EQ(l.Eintraege()[1].art, kArtUngueltig);
    EXPECT_EQ(l.Eintraege()[1].befehl, "Nr. 000001");
    // The counter as the journal leaves it is the one before the refused release.
    EXPECT_EQ(l.Zw(), 41);
    EXPECT_EQ(l.Eintraege()[2].befehl, "WU,10W1");
}

TEST_F(Schreiber, TheFileRemovedOrReplacedByAFolder) {
    auto w = Open();
    w->Einreihen(E("WU,10W1"));
    w->Flush();
    std::filesystem::remove(path_);
    EXPECT_EQ(w->SofortSchreiben(E("FHA,20N1", "0000>0001")), ENOENT);
    EXPECT_FALSE(FileExists(path_)) << "never made anew behind the reader's back";
    std::filesystem::create_directory(path_);
    EXPECT_EQ(w->SofortSchreiben(E("FHA,20N1", "0000>0001")), EISDIR);
    w->Einreihen(E("WU,10W2"));
    w->Flush();
    EXPECT_EQ(w->Fehler(), EISDIR);
    // Opened again on the folder: told, nothing written.
    auto other = Open();
    EXPECT_EQ(other->Eroeffnet().fehler, EISDIR);
    EXPECT_EQ(other->SofortSchreiben(E("FHA,20N1", "0000>0001")), EISDIR);
}

TEST_F(Schreiber, AJournalOfAnotherLayoutIsTakenOverOnce) {
    {
        auto w = Open("Andere.dat");
        w->Einreihen(E("WU,10W1"));
    }
    auto w = Open("Beispiel.dat");
    EXPECT_TRUE(w->Eroeffnet().fremd);
    EXPECT_EQ(w->Eroeffnet().fremdeAnlage, "Andere.dat");
    w->Einreihen(E("WU,10W2"));
    w->Flush();
    const ProtokollLeser l = Read(path_);
    EXPECT_EQ(l.Anlage(), "Beispiel.dat");
    EXPECT_EQ(l.Eintraege()[1].art, kArtUebernommen);
    w.reset();
    EXPECT_FALSE(Open("Beispiel.dat")->Eroeffnet().fremd);
}

TEST_F(Schreiber, KilledInTheMiddleOfALine) {
    {
        auto w = Open();
        w->Einreihen(E("WU,10W1"));
        w->Flush();
    }
    const std::int64_t before = static_cast<std::int64_t>(ReadWholeFile(path_).size());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child: its write ends the process half-way through the line.
        FaultyAppend faults;
        faults.killAfter = 30;
        auto w = Open();
        (void)w->SofortSchreiben(E("FHA,20N1", "0000>0001"));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(static_cast<std::int64_t>(ReadWholeFile(path_).size()), before + 30);

    auto w = Open();
    ASSERT_EQ(w->Eroeffnet().schaeden.size(), 1u);
    EXPECT_EQ(w->Eroeffnet().schaeden[0].zeile, 3);
    EXPECT_NE(w->Eroeffnet().schaeden[0].text.find("unvollständig"), std::string::npos);
    EXPECT_FALSE(w->Eroeffnet().zw.has_value()) << "the cut count is no count";
    w->Einreihen(E("WU,10W2"));
    w->Flush();
    const ProtokollLeser l = Read(path_);
    EXPECT_TRUE(l.NeueSchaeden().empty());
    ASSERT_EQ(l.Schaeden().size(), 1u);
    EXPECT_EQ(l.Schaeden()[0].zeile, 3);
    ASSERT_EQ(l.Eintraege().size(), 3u);
    EXPECT_EQ(l.Eintraege()[1].art, kArtBruch);
    EXPECT_EQ(l.Eintraege()[1].befehl, "Zeile 3");
    EXPECT_EQ(l.Eintraege()[2].befehl, "WU,10W2");
    EXPECT_TRUE(l.Eintraege()[2].geprueft);
}

TEST_F(Schreiber, AHeldWriterKeepsNoOneWaiting) {
    auto w = Open();
    FaultyAppend faults;
    faults.Gate(false);
    w->Einreihen(E("WU,10W1"));
    const auto start = std::chrono::steady_clock::now();
    while (!faults.Held()) {
        std::this_thread::yield();
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
    // The writer waits at its write: queuing goes on at once.
    for (int i = 2; i <= 500; ++i) {
        w->Einreihen(E("WU,10W" + std::to_string(i)));
    }
    EXPECT_GE(w->Wartend(), 499u);
    faults.Gate(true);
    w->Flush();
    const ProtokollLeser l = Read(path_);
    EXPECT_TRUE(l.Schaeden().empty());
    ASSERT_EQ(l.Eintraege().size(), 500u);
    EXPECT_EQ(l.Eintraege().back().befehl, "WU,10W500");
}

// Bad bytes of every kind in the file (a byte changed, dropped, doubled, a run cut out, bytes
// put in): reading never fails, the writer opens it, tells what it finds, and goes on so that the
// next reading finds every damage noted and the new entry whole at the end.
TEST_F(Schreiber, AnyDamageIsToldOnceAndTheJournalGoesOn) {
    {
        auto w = Open();
        for (int i = 0; i < 12; ++i) {
            w->Einreihen(E("WU,10W" + std::to_string(i), i % 3 == 0 ? "0000>0001" : ""));
        }
    }
    const std::string good = ReadWholeFile(path_);
    std::mt19937 random(53);
    for (int run = 0; run < 80; ++run) {
        std::string bad = good;
        const auto at = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        switch (run % 5) {
        case 0:
            bad[at(bad.size())] = static_cast<char>(at(256));
            break;
        case 1:
            bad.erase(at(bad.size()), 1);
            break;
        case 2: {
            const std::size_t p = at(bad.size());
            bad.insert(p, 1, bad[p]);
            break;
        }
        case 3: {
            const std::size_t p = at(bad.size());
            bad.erase(p, at(200));
            break;
        }
        default:
            bad.insert(at(bad.size()), std::string("\n|\\x\0#", 6));
            break;
        }
        std::filesystem::remove(path_);
        std::ofstream(path_, std::ios::binary) << bad;
        {
            auto w = Open();
            EXPECT_EQ(w->Eroeffnet().fehler, 0);
            w->Einreihen(E("WU,10W99"));
        }
        const ProtokollLeser l = Read(path_);
        EXPECT_TRUE(l.NeueSchaeden().empty()) << run << ": " << l.NeueSchaeden().front().zeile
                                              << " " << l.NeueSchaeden().front().text;
        ASSERT_FALSE(l.Eintraege().empty()) << run;
        EXPECT_EQ(l.Eintraege().back().befehl, "WU,10W99") << run;
        EXPECT_TRUE(l.Eintraege().back().geprueft) << run;
        EXPECT_EQ(l.Anlage(), "Beispiel.dat") << run;
    }
}

} // namespace
} // namespace varex
