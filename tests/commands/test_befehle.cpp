/*
 * Checks how a typed command text is classified, which table row runs it and how a refusal is
 * worded, with no window or layout set up. The check and execution tables are shared by the whole
 * program, so a test that needs to see which row is taken swaps recording or failing procedures
 * into them through a probe object, which puts the real ones back when it goes out of scope. The
 * recording procedures reach the live probe's log through one global pointer, so probes may follow
 * each other but must not overlap.
 */
#include "commands/befehle.h"

#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

struct KlasseFall {
    const char* text;
    bool required;
    // True only together with `required` in the table below: a counted command is also one that
    // needs release.
    bool counting;
};

// The classification of every command word of the panel (and a few texts that only look like
// one).
TEST(Klassifizieren, EveryCommandWord) {
    // Near neighbours sit together on purpose: "UDA" needs a release and "UDE" does not, and "DHA"
    // counts without a comma while a bare "F" is nothing.
    const std::vector<KlasseFall> faelle = {
        {"AZG,30B1", true, true},
        {"BHA,30A", true, true},
        {"BS,30A", false, false},
        {"BE,30A", true, false},
        {"DHA", true, true},
        {"EA,S1", false, false},
        {"EE1,30A", false, false},
        {"EE2,30A", false, false},
        {"EK,30K1", false, false},
        {"EL,S1", true, false},
        {"F,30A.30B", true, false},
        {"FA,30B", true, false},
        {"FHA,30B", true, true},
        {"FAE,30W1", true, false},
        {"FHAE,30W1", true, true},
        {"HAGT,30A", false, false},
        {"LSE", false, false},
        {"LSA", false, false},
        {"LOE,30B1", false, false},
        {"SBE,30A", true, false},
        {"SBA,30A", false, false},
        {"SS,30A", false, false},
        {"SE,30A", true, false},
        {"UA,30U1", true, false},
        {"UAE,30U1", true, false},
        {"UAS,30U1", true, false},
        {"UDE,30U1", false, false},
        {"UDA,30U1", true, false},
        {"UE,30U1", false, false},
        {"WU,30W1", false, false},
        {"WUS,30W1", false, false},
        {"WUE,30W1", true, false},
        {"WHU,30W1", true, true},
        {"ZN,30B1", false, false},
        {"ZN 12,30B1 ZNS", false, false},
        {"#F,12", false, false},
        {"#F047", false, false},
        {"#A12", false, false},
        {"#STEIN", false, false},
        {"#S,12.1", false, false},
        {"30A.30B", false, false},
        // case-sensitive, and the start of the text only
        {"f,30A.30B", false, false},
        {"x,F,", false, false},
        {"", false, false},
        {"F", false, false},
        {"E", false, false},
        {"WH", false, false},
    };
    for (const KlasseFall& fall : faelle) {
        const TKfErgebnis k = Klassifizieren(fall.text);
        EXPECT_EQ(k.Required, fall.required) << fall.text;
        EXPECT_EQ(k.Counting, fall.counting) << fall.text;
    }
}

// A procedure that records which word ran it.
std::vector<std::string>* ranLog = nullptr;

template <int N> void Rec(TBefehl& b) {
    ranLog->push_back(std::to_string(N) + ":" + b.Text);
    b.CmdOk = true;
}

// Puts recording procedures into every row of a table for the life of the object.
class TableProbe {
public:
    // Saves the procedures in row order before anything is replaced. The rows themselves stay
    // unchanged until Set or LogAll is called.
    explicit TableProbe(std::span<TBefehlsWort> tabelle) : tabelle_(tabelle) {
        for (const TBefehlsWort& row : tabelle_) {
            saved_.push_back(row.Proc);
        }
        ranLog = &ran;
    }
    // Puts entry i back into row i, so the table must keep its size and order while the probe
    // lives. The log pointer becomes null, not its former value, which is why a second probe
    // inside the first would break the outer one's logging.
    ~TableProbe() {
        for (std::size_t i = 0; i < tabelle_.size(); ++i) {
            tabelle_[i].Proc = saved_[i];
        }
        ranLog = nullptr;
    }
    void Set(std::string_view wort, TBefehlProc proc) {
        for (TBefehlsWort& row : tabelle_) {
            if (row.Wort == wort) {
                row.Proc = proc;
                return;
            }
        }
        // A misspelt word fails the test here; otherwise the real procedure would stay in place
        // and run unnoticed.
        ADD_FAILURE() << "no row " << wort;
    }
    // Every row runs a procedure that logs its word.
    void LogAll() {
        for (TBefehlsWort& row : tabelle_) {
            row.Proc = &LogWord;
        }
    }
    // Static, so that it fits a plain procedure pointer; it therefore finds the log through the
    // global and needs a live probe. It logs the command's whole text, not the word of the row.
    static void LogWord(TBefehl& b) {
        ranLog->push_back(b.Text);
        b.CmdOk = true;
    }
    std::vector<std::string> ran;

private:
    std::span<TBefehlsWort> tabelle_;
    std::vector<TBefehlProc> saved_;
};

// Which execution row a text selects: the row's word, or "" for the route name row.
std::vector<std::string> RowsFor(const std::string& text) {
    // Tries the rows one at a time: only the row under trial has a procedure, so a result of 1
    // means that this row took the text. Collecting all hits also shows a text that two rows would
    // accept.
    std::vector<std::string> words;
    for (TBefehlsWort& row : Ausfuehrungen()) {
        // A fresh probe for each trial restores the whole table before the next row is tried.
        TableProbe probe(Ausfuehrungen());
        for (TBefehlsWort& other : Ausfuehrungen()) {
            other.Proc = nullptr;
        }
        row.Proc = &TableProbe::LogWord;
        TBefehl b{text};
        if (BefehlAusfuehren(Ausfuehrungen(), b) == 1) {
            words.emplace_back(row.Wort);
        }
    }
    return words;
}

TEST(Ausfuehren, TextSelectsItsWordAlone) {
    struct Fall {
        const char* text;
        std::vector<std::string> rows;
    };
    // A list holding "" means the route name row took the text; an empty list means no row did.
    // "#stein" finds "#STEIN", so these words ignore case here, unlike the classification above.
    const std::vector<Fall> faelle = {
        {"#F,456", {"#F,"}},
        {"#F047", {"#F"}},
        {"#F0,7", {}}, // "#F" only without a comma anywhere
        {"#A12", {"#A"}},
        {"#STEIN", {"#STEIN"}},
        {"#stein", {"#STEIN"}},
        {"#StAuS", {"#STAUS"}},
        {"#S,12.1", {"#S,"}},
        {"#S40", {"#S"}},
        {"#H212", {"#H2"}},
        {"#O100", {"#O"}},
        {"#X12", {}},
        {"BE,30A", {"BE"}},
        {"EE1,30A", {"EE1"}},
        {"FAE,30W1", {"FAE,"}},
        {"FHAE,30W1", {"FHAE,"}},
        {"UA,30U1", {"UA,"}},
        {"UAE,30U1", {"UAE"}},
        {"WU,30W1", {"WU,"}},
        {"WUS,30W1", {"WUS"}},
        {"ZN 12,30B1 ZNS", {"ZN "}},
        {"ZN,30B1", {"ZN,"}},
        {"30A.30B", {""}},
        {"DHA", {""}}, // no word begins with "D": a route name
        {"", {""}},
        {"Fx", {}}, // a known first character without a word is refused
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(RowsFor(fall.text), fall.rows) << fall.text;
    }
}

TEST(Pruefen, OnlyReleaseWordsHaveChecks) {
    // With every check replaced by the logger, the result depends only on whether a row is found,
    // not on the state of a layout.
    TableProbe probe(Pruefungen());
    probe.LogAll();
    for (const char* text : {"BE,30A", "FHAE,30W1", "WHU,30W1", "UDA,30U1", "SBE,30A"}) {
        TBefehl b{text};
        EXPECT_EQ(Pruefen(b), 1) << text;
    }
    // "DHA" and the texts of other first characters have no check: refused
    for (const char* text : {"DHA", "30A.30B", "", "#F1"}) {
        TBefehl b{text};
        EXPECT_EQ(Pruefen(b), 0) << text;
        EXPECT_FALSE(b.CheckOk) << text;
    }
}

TEST(Pruefen, AzgIsAcceptedAtOnceElNeedsItsLine) {
    TBefehl azg{"AZG,30B1"};
    // No probe here: the real checks run, and the outcome is read from the flags instead of the
    // return value.
    Pruefen(azg);
    EXPECT_TRUE(azg.CheckOk);
    // a line that is not there: "already there", as the line check reports every failure
    TBefehl el{"EL,S1"};
    Pruefen(el);
    EXPECT_FALSE(el.CheckOk);
    EXPECT_TRUE(el.StateThere);
}

// Valid indexes are 1 to 256, both included.
CheckedArray<int, 1, 256> tabelle{};

// A procedure that takes a number from the text without checking it first.
void UncheckedIndex(TBefehl& b) {
    // Set before the line that can fail, so that the test can see the flag taken back after a
    // failure.
    b.StateThere = true;
    tabelle[StrToInt(Bezeichnung(b.Text, "WU"))] = 1;
    b.CmdOk = true;
}

TEST(Ausfuehren, TypedNumberOutsideTheTableIsRefusedNotRead) {
    TableProbe probe(Ausfuehrungen());
    probe.Set("WU,", &UncheckedIndex);
    // Above the range, just below it, negative, not a number, and empty: each fails inside the
    // procedure before CmdOk is set.
    for (const char* text : {"WU,999", "WU,0", "WU,-3", "WU,abc", "WU,"}) {
        TBefehl b{text};
        EXPECT_NO_THROW(Ausfuehren(b)) << text;
        EXPECT_FALSE(b.CmdOk) << text;
        // If the flag stayed set, the reply would claim "Zustand bereits vorhanden" instead of
        // "abgewiesen".
        EXPECT_FALSE(b.StateThere) << text;
        EXPECT_EQ(Abweisung(b), std::string(text) + "  abgewiesen");
    }
    // The highest valid number passes, which shows that the refusals above come from the numbers
    // and not from the replaced procedure.
    TBefehl ok{"WU,256"};
    Ausfuehren(ok);
    EXPECT_TRUE(ok.CmdOk);
    EXPECT_EQ(tabelle[256], 1);
}

TEST(Helpers, DesignationNumberCounterReplies) {
    // The word's length plus one character is cut off: three letters and the comma leave "30W12".
    EXPECT_EQ(Bezeichnung("WUS,30W12", "WUS"), "30W12");
    EXPECT_EQ(Bezeichnung("WUS;30W12", "WUS"), "30W12"); // any character in the comma's place
    EXPECT_EQ(Bezeichnung("WUS", "WUS"), "");
    EXPECT_EQ(Bezeichnung("", "FHAE"), "");

    EXPECT_EQ(NummerAus("12", 1, 256), 12);
    EXPECT_EQ(NummerAus("257", 1, 256), std::nullopt);
    EXPECT_EQ(NummerAus("0", 1, 256), std::nullopt);
    EXPECT_EQ(NummerAus("1x", 1, 256), std::nullopt);
    // Too large for a 32-bit int: it must give no number, not a wrapped one that might fall into
    // the range.
    EXPECT_EQ(NummerAus("99999999999", 1, 256), std::nullopt);

    EXPECT_EQ(ZaehlerWeiter("0000"), "0001");
    EXPECT_EQ(ZaehlerWeiter("0041"), "0042");
    EXPECT_EQ(ZaehlerWeiter("9998"), "9999");
    EXPECT_EQ(ZaehlerWeiter("9999"), "0000");
    // A text that is not a four-digit count is taken as zero, so the next value is "0001".
    EXPECT_EQ(ZaehlerWeiter("ZW"), "0001");
    EXPECT_EQ(ZaehlerWeiter(""), "0001");
    EXPECT_EQ(ZaehlerWeiter("-5"), "0001");
    EXPECT_EQ(ZaehlerWeiter("123456"), "0001");

    TBefehl b{"BE,30A"};
    EXPECT_EQ(Abweisung(b), "BE,30A  abgewiesen");
    b.StateThere = true;
    EXPECT_EQ(Abweisung(b), "BE,30A  Zustand bereits vorhanden");
    EXPECT_TRUE(IstAbweisung("BE,30A  abgewiesen"));
    EXPECT_TRUE(IstAbweisung("BE,30A  Zustand bereits vorhanden"));
    EXPECT_FALSE(IstAbweisung("\"KF2\" BEDIENEN"));
}

} // namespace
} // namespace varex
