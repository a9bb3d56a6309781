// The program's journal as the processor's recorder and the program's listener, on the manual
// clock: what each event becomes, the counted check on the disk before the processor counts, a
// journal that cannot be written (counted releases refused with cause and folder, told once,
// everything else kept and written later), the counter at a load (it goes on from the later of
// the state's and the journal's; told once, with both numbers), a fault noted at the time it
// happened, damage told once with its place, entries before any layout, and a layout saved under
// a new name (the new journal names the old one's last entry and check value).
#include "commands/betriebsprotokoll.h"

#include "data/config.h"
#include "platform/filereplace.h"
#include "platform/post_queue.h"
#include "support/faulty_append.h"
#include "support/manual_clock.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace varex {
namespace {

using Kind = CommandEvent::Kind;

class Journal : public ::testing::Test {
protected:
    void TearDown() override {
        journal_.Flush();
        GuiPosts().Drain();
        DatenDatei.clear();
    }

    // The journal's lines as read now (after what was noted is written).
    ProtokollLeser Read() {
        journal_.Flush();
        return LiesProtokoll(ReadWholeFile(ProtokollPfad(layout_)));
    }
    std::vector<std::string> Arten() {
        std::vector<std::string> out;
        const ProtokollLeser l = Read();
        for (const ProtokollEintrag& e : l.Eintraege()) {
            out.push_back(e.art);
        }
        return out;
    }
    void Load(const std::string& layout) {
        DatenDatei = layout;
        NoteProgramEvent(ProgramEvent::LayoutLoaded, layout);
    }
    std::string Counted(int before) {
        return RecordCommand({.kind = Kind::Checked,
                              .source = CommandSource::Tastatur,
                              .line = "FHA,20N1",
                              .reply = "FHA,20N1 KF mit Zählung",
                              .release = true,
                              .counted = true,
                              .counterBefore = before,
                              .counterAfter = before + 1});
    }

    test::ManualClock clock_{EncodeDate(2026, 12, 16) + EncodeTime(7, 58, 35, 0)};
    test::ScopedClock scoped_{clock_};
    test::ScriptedPrompter prompter_;
    test::TempFolder dir_{"journal"};
    std::string layout_ = dir_.Path("Beispiel.dat");
    // The writer's thread tells its failures through the GUI's post queue, drained here as the
    // GUI thread drains it.
    TBetriebsprotokoll journal_;
};

TEST_F(Journal, EveryEventAnEntryAndTheCountedCheckOnTheDiskFirst) {
    NoteProgramEvent(ProgramEvent::ProgramStart, "Version 1.2.0.0");
    EXPECT_EQ(journal_.Waiting(), 1u) << "no layout yet";
    EXPECT_EQ(Counted(0), "kein Betriebsprotokoll, keine Anlage geladen");
    Load(layout_);
    EXPECT_EQ(journal_.Path(), dir_.Path("Beispiel.protokoll"));
    NoteProgramEvent(ProgramEvent::OperationOn);
    RecordCommand({.kind = Kind::LineChanged, .line = "F"});
    RecordCommand({.kind = Kind::Executed, .line = "WU,10W1", .reply = "WU,10W1"});
    clock_.Advance(2000);
    ASSERT_EQ(Counted(41), "");
    // Written before the processor goes on: read from the file without a flush.
    {
        const ProtokollLeser now = LiesProtokoll(ReadWholeFile(journal_.Path()));
        ASSERT_FALSE(now.Eintraege().empty());
        const ProtokollEintrag& c = now.Eintraege().back();
        EXPECT_EQ(c.art, "geprüft");
        EXPECT_EQ(c.freigabe, "mit Zählung");
        EXPECT_EQ(c.zw, "0041>0042");
        EXPECT_EQ(c.zeit, "16.12.2026 07:58:37");
        EXPECT_EQ(c.befehl, "FHA,20N1");
    }
    RecordCommand({.kind = Kind::Kf1, .line = "FHA,20N1", .release = true, .counted = true});
    RecordCommand({.kind = Kind::Refused,
                   .line = "FHA,20N1",
                   .reply = "FHA,20N1  abgewiesen",
                   .release = true,
                   .counted = true});
    RecordCommand({.kind = Kind::Checked,
                   .source = CommandSource::Symbol,
                   .line = "FA,20N1",
                   .release = true});
    RecordCommand({.kind = Kind::Cancelled,
                   .line = "FA,20N1",
                   .release = true,
                   .end = ReleaseEnd::Zustand,
                   .change = ProgramEvent::OperationOff});
    RecordCommand({.kind = Kind::Refused,
                   .source = CommandSource::Zuglauf,
                   .line = "10N1.20N1",
                   .reply = "ZL Zug = 3 Strasse 0"});
    NoteProgramEvent(ProgramEvent::Fault, "Kurzschluss: KZ3");
    NoteProgramEvent(ProgramEvent::LayoutClosed);
    EXPECT_TRUE(journal_.Path().empty());
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Programmstart", "Anlage geladen", "Varex ein",
                                                 "ausgeführt", "geprüft", "KF1", "KF2 abgewiesen",
                                                 "geprüft", "abgebrochen (Varex aus)", "abgewiesen",
                                                 "Störung", "Alles schliessen"}));
    const ProtokollLeser l = Read();
    EXPECT_TRUE(l.Schaeden().empty());
    EXPECT_EQ(l.Eintraege()[0].antwort, "Version 1.2.0.0");
    EXPECT_EQ(l.Eintraege()[7].freigabe, "ohne Zählung");
    EXPECT_EQ(l.Eintraege()[7].quelle, "Symbol");
    EXPECT_EQ(l.Eintraege()[9].quelle, "Zuglauf");
    EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(Journal, NotWritableRefusesCountedReleasesAndTellsItOnce) {
    Load(layout_);
    {
        test::FaultyAppend faults;
        faults.writeError = ENOSPC;
        const std::string why = Counted(0);
        EXPECT_EQ(why, "Betriebsprotokoll nicht schreibbar (Datenträger voll, Ordner " +
                           dir_.Dir().string() + ")");
        EXPECT_EQ(Counted(0), why);
        RecordCommand({.kind = Kind::Executed, .line = "WU,10W1"});
        journal_.Flush();
        GuiPosts().Drain();
        ASSERT_EQ(prompter_.messages.size(), 1u);
        EXPECT_NE(prompter_.messages[0].find("kann nicht geschrieben werden: Datenträger voll"),
                  std::string::npos);
        EXPECT_NE(prompter_.messages[0].find(dir_.Dir().string()), std::string::npos);
    }
    // Written again: what waited is there, the refused checks are not; a later failure is told
    // again.
    EXPECT_EQ(Counted(0), "");
    GuiPosts().Drain();
    const std::vector<std::string> arten = Arten();
    EXPECT_EQ(std::count(arten.begin(), arten.end(), "geprüft"), 1);
    EXPECT_EQ(std::count(arten.begin(), arten.end(), "ausgeführt"), 1);
    EXPECT_EQ(std::count(arten.begin(), arten.end(), "Störung"), 1) << "the failure noted";
    test::FaultyAppend faults;
    faults.openError = EROFS;
    EXPECT_NE(Counted(1).find("Datenträger schreibgeschützt"), std::string::npos);
    GuiPosts().Drain();
    EXPECT_EQ(prompter_.messages.size(), 2u);
}

// The operating state's counter against the journal's: "ZW" goes on from the later one, so that
// it never steps back and no number is counted twice; a difference is told once, with both
// numbers, and noted with the counter gone on from.
TEST_F(Journal, TheCounterGoesOnFromTheLaterOfStateAndJournal) {
    const struct {
        const char* what;
        int journal; // the last count's "after"
        int stored;
        int weiter;
    } cases[] = {
        {"the same", 42, 42, 42},
        {"a state saved before the last count (killed, ended without saving)", 42, 40, 42},
        {"a state that went on (the journal edited or replaced)", 42, 45, 45},
        {"the journal's count went on past 9999", 1, 9998, 1},
        {"a state beyond what ZW counts", 42, 12000, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        journal_.Flush();
        std::filesystem::remove(ProtokollPfad(layout_));
        prompter_.messages.clear();
        Load(layout_);
        ASSERT_EQ(Counted((c.journal + 9999) % 10000), "");
        EXPECT_EQ(journal_.CounterLoaded(c.stored), c.weiter);
        if (c.journal == c.stored) {
            EXPECT_TRUE(prompter_.messages.empty());
        } else {
            ASSERT_EQ(prompter_.messages.size(), 1u);
            EXPECT_EQ(prompter_.messages[0].rfind(kZaehlwerkMeldung, 0), 0u);
            EXPECT_NE(prompter_.messages[0].find("Betriebsdaten bringen ZW " + ZwText(c.stored)),
                      std::string::npos)
                << prompter_.messages[0];
            EXPECT_NE(prompter_.messages[0].find("zeigt ZW " + ZwText(c.journal)),
                      std::string::npos)
                << prompter_.messages[0];
            EXPECT_NE(prompter_.messages[0].find("von " + ZwText(c.weiter) + " an weiter"),
                      std::string::npos)
                << prompter_.messages[0];
            // Loaded again: noted, not told again.
            EXPECT_EQ(journal_.CounterLoaded(c.stored), c.weiter);
            EXPECT_EQ(prompter_.messages.size(), 1u);
        }
        const ProtokollLeser l = Read();
        EXPECT_EQ(l.Eintraege().back().art, kArtZaehlwerk);
        EXPECT_EQ(l.Zw(), c.weiter);
        // The next count goes on from there.
        ASSERT_EQ(Counted(c.weiter), "");
        NoteProgramEvent(ProgramEvent::LayoutClosed);
    }
    // The journal opened again goes on from its counter: a state that brings it tells nothing.
    Load(layout_);
    prompter_.messages.clear();
    EXPECT_EQ(journal_.CounterLoaded(43), 43);
    EXPECT_TRUE(prompter_.messages.empty());
}

// A fault told in a message is noted when it happens, before the operator answers the message.
TEST_F(Journal, AFaultIsNotedWhenItHappened) {
    Load(layout_);
    {
        // The operator reads the message for 50 s.
        struct Reading : test::ScriptedPrompter {
            explicit Reading(test::ManualClock& c) : clock(c) {}
            void ShowMessage(const std::string& text) override {
                clock.Advance(50000);
                ScriptedPrompter::ShowMessage(text);
            }
            test::ManualClock& clock;
        } reading(clock_);
        TellFault("Datei kann nicht geschrieben werden: x");
        ASSERT_EQ(reading.messages.size(), 1u);
    }
    SetPrompter(&prompter_);
    const ProtokollEintrag e = Read().Eintraege().back();
    EXPECT_EQ(e.art, kArtStoerung);
    EXPECT_EQ(e.zeit, "16.12.2026 07:58:35");
}

TEST_F(Journal, DamageAndAnotherLayoutAreToldOnceWithTheirPlaces) {
    Load(layout_);
    for (int i = 0; i < 3; ++i) {
        RecordCommand({.kind = Kind::Executed, .line = "WU,10W" + std::to_string(i)});
    }
    NoteProgramEvent(ProgramEvent::LayoutClosed);
    journal_.Flush();
    std::string text =
        ReadWholeFile(journal_.Path().empty() ? ProtokollPfad(layout_) : journal_.Path());
    text.replace(text.find("WU,10W1"), 7, "WU,10W9");
    std::ofstream(ProtokollPfad(layout_), std::ios::binary | std::ios::trunc) << text;
    Load(layout_);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_NE(prompter_.messages[0].find("ist beschädigt:\nZeile 4: Zeile verändert"),
              std::string::npos)
        << prompter_.messages[0];
    NoteProgramEvent(ProgramEvent::LayoutClosed);
    Load(layout_);
    EXPECT_EQ(prompter_.messages.size(), 1u);
    // Another layout's journal under this name.
    NoteProgramEvent(ProgramEvent::LayoutClosed);
    const std::string other = dir_.Path("Andere.dat");
    std::filesystem::copy_file(ProtokollPfad(layout_), ProtokollPfad(other));
    Load(other);
    ASSERT_EQ(prompter_.messages.size(), 2u);
    EXPECT_NE(
        prompter_.messages[1].find("gehört zur Anlage „Beispiel.dat“. Es wird für „Andere.dat“ "
                                   "weitergeführt."),
        std::string::npos)
        << prompter_.messages[1];
}

TEST_F(Journal, SavedUnderANewNameTheJournalFollowsTheLayout) {
    Load(layout_);
    ASSERT_EQ(Counted(6), "");
    const std::string neu = dir_.Path("Neu.dat");
    DatenDatei = neu;
    NoteProgramEvent(ProgramEvent::Saved, ChangeFileExt(neu, ".bda"));
    EXPECT_EQ(journal_.Path(), ProtokollPfad(neu));
    RecordCommand({.kind = Kind::Executed, .line = "WU,10W1"});
    journal_.Flush();
    // The old journal ends naming the new one; the new one names the old one, its last entry
    // and that entry's check value.
    const ProtokollLeser alt = LiesProtokoll(ReadWholeFile(ProtokollPfad(layout_)));
    EXPECT_EQ(alt.Eintraege().back().art, kArtFortsetzung);
    EXPECT_EQ(alt.Eintraege().back().antwort,
              std::string(kFortgesetztIn) + ProtokollPfad(neu) + "“");
    const ProtokollLeser l = LiesProtokoll(ReadWholeFile(ProtokollPfad(neu)));
    EXPECT_TRUE(l.Schaeden().empty());
    EXPECT_EQ(l.Anlage(), "Neu.dat");
    EXPECT_EQ(l.Zw(), 7) << "the counter carried over";
    ASSERT_FALSE(l.Eintraege().empty());
    const std::optional<ProtokollVorgaenger> v = VorgaengerVon(l.Eintraege().front());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->pfad, ProtokollPfad(layout_));
    EXPECT_EQ(v->nr, alt.LetzteNr());
    EXPECT_EQ(v->pruefwert, alt.LetzterPruefwert());
    // Its story reads on across both.
    const ProtokollGeschichte g =
        Geschichte(ProtokollPfad(neu), LiesProtokoll(ReadWholeFile(ProtokollPfad(neu))).Eintraege(),
                   [](const std::string& path, std::string& out) {
                       out = ReadWholeFile(path);
                       return true;
                   });
    EXPECT_TRUE(g.hinweise.empty());
    EXPECT_EQ(g.eintraege.size(), alt.Eintraege().size() + l.Eintraege().size());
    EXPECT_EQ(g.eintraege.front().art, "Anlage geladen");
    EXPECT_EQ(g.eintraege.back().befehl, "WU,10W1");
    journal_.CounterLoaded(7);
    EXPECT_TRUE(prompter_.messages.empty());
}

} // namespace
} // namespace varex
