// The input hints over the card counts and the element counts.
#include "data/config.h"
#include "editor/hints.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace varex::vedit {
namespace {

// The card counts in the order of the configuration page: block, auxiliary block, detector,
// turnout, signal, button chains 1 and 2, LED chains 1 to 3.
using Cards = std::array<int, 10>;

// HintCounts builds on ChannelCounts, so the assignment through the base reference replaces only
// the channel part. The element and view counts keep the values a fresh HintCounts has, and a row
// therefore states nothing but its cards.
HintCounts FromCards(const Cards& cards) {
    HintCounts c;
    static_cast<ChannelCounts&>(c) = ChannelCountsFromCards(cards);
    return c;
}

// Cards become channel numbers before they reach the text. Five block cards give buttons 1-20,
// four to a card; one auxiliary card gives 257-260; two cards of chain 1 give 1001-1064, 32 to a
// card. TastSEnter adds the range 513-999 to the same numbers.
TEST(HintText, FollowsTheCardCounts) {
    struct Case {
        Cards cards;
        Hint hint;
        const char* text;
    };
    // The rows fix the limits as well as the plain ranges. Without block cards the button hints
    // report no cards, even where chains 1 and 2 have some, and LED chains 2 and 3 likewise count
    // for nothing without chain 1. A middle chain that is absent is just left out. Block buttons
    // end at 256: 64 cards reach it exactly, and 100 cards, which would give 400, still show 256.
    // Other steps are 2 blocks, 8 detectors, 16 coils and 8 turnouts to a card.
    const Case cases[] = {
        // Buttons: block cards, auxiliary-block cards, chains 1 and 2.
        {{5, 1, 0, 0, 0, 2, 0, 0, 0, 0},
         Hint::TastEnter,
         " Taster von 1-20, 257-260, 1001-1064 oder 0"},
        {{5, 1, 0, 0, 0, 2, 0, 0, 0, 0},
         Hint::TastSEnter,
         " Taster 1-20, 257-260, 1001-1064, 513-999 oder 0"},
        {{1, 0, 0, 0, 0, 0, 1, 0, 0, 0}, Hint::TastEnter, " Taster von 1-4, 2001-2032 oder 0"},
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::TastSEnter, " Taster 1-4, 513-999 oder 0"},
        {{0, 1, 0, 0, 0, 2, 2, 0, 0, 0},
         Hint::TastEnter,
         " Keine Tasterkarten definiert, Wert = 0"},
        {{0, 0, 0, 0, 0, 2, 0, 0, 0, 0},
         Hint::TastSEnter,
         " Keine Tasterkarten definiert, Wert = 0"},
        {{64, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::TastEnter, " Taster von 1-256 oder 0"},
        {{100, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::TastEnter, " Taster von 1-256 oder 0"},
        // LEDs.
        {{0, 0, 0, 0, 0, 0, 0, 3, 0, 0}, Hint::LedEnter, " Led von 1-96 oder 0"},
        {{0, 0, 0, 0, 0, 0, 0, 3, 1, 2},
         Hint::LedEnter,
         " Led von 1-96, 1001-1032, 2001-2064 oder 0"},
        {{0, 0, 0, 0, 0, 0, 0, 1, 0, 1}, Hint::LedEnter, " Led von 1-32, 2001-2032 oder 0"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 1, 1}, Hint::LedEnter, " Keine Ledkarten definiert, Wert = 0"},
        // Blocks.
        {{5, 1, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::HBlockEnter, " Block von 1 - 10 oder 0"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::HBlockEnter, " Block von 1 - 0 oder 0"},
        {{5, 1, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::HiBlockEnter, " Hilfsblock von 201 - 204 oder 0"},
        {{5, 1, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::BlockLinkEnter, " Block von 1-10, 201-204 oder 0"},
        {{5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::BlockLinkEnter, " Block von 1-10 oder 0"},
        {{0, 3, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::BlockLinkEnter, " Es sind keine Blöcke definiert"},
        {{5, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         Hint::wBlockDEnter,
         " Block von 1-10 oder 0 oder Link (bei DKW)"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         Hint::wBlockDEnter,
         " Es sind keine Blöcke definiert oder Link (bei DKW)"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         Hint::BlockAlleEnter,
         " Block von 0 - 600 möglich (Definierte Blöcke)"},
        // Detectors.
        {{0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, Hint::MelderEnter, " Melder von 1 - 16"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::MelderEnter, " Keine Melder definiert"},
        {{0, 0, 2, 0, 0, 0, 0, 0, 0, 0},
         Hint::MelderMEnter,
         " Melder von 1 - 16 oder -1 Abhängig von Fst"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Hint::MelderMEnter, " Keine Melder definiert"},
        {{0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         Hint::wMelderDEnter,
         " Melder von 1 - 8 oder Link (bei DKW)"},
        // Coils and turnout outputs.
        {{0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, Hint::FormSigEnter, " Spule von 1 - 32 oder 0"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         Hint::FormSigEnter,
         " Wert = 0, Es sind keine Signale (Spulen) definiert"},
        {{0, 0, 0, 3, 0, 0, 0, 0, 0, 0},
         Hint::WeicheEnter,
         " Es sind Weichen von 1 - 24 oder 0 möglich"},
    };
    for (const Case& c : cases) {
        // The rows share one expectation, so the trace is what tells which row failed.
        SCOPED_TRACE(c.text);
        // Comparing with an optional keeps a hint that yields no text apart from one that yields a
        // wrong text.
        EXPECT_EQ(HintText(c.hint, FromCards(c.cards)), std::optional<std::string>(c.text));
    }
}

// Signals, routes and crossings are numbered from 0, so three signals read "0 - 2" and one
// crossing reads "0 - 0"; with none defined the value is -1. Trennstellen and Strecken are
// numbered from 1, so four read "1 - 4", and 0 is the value for none.
TEST(HintText, FollowsTheElementAndViewCounts) {
    struct Case {
        int count; // of the elements the hint names; the views for LupeEnter and BeruEnter
        Hint hint;
        const char* text;
    };
    // The two view hints name the count itself as the upper end: 8 gives "0 - 8", and 0 gives "0 -
    // 0" instead of a text about missing definitions.
    const Case cases[] = {
        {3, Hint::SignalEnter, " Signal von 0 - 2 oder -1 (kein Signal)"},
        {0, Hint::SignalEnter, " Wert -1 (Es sind noch keine Signale definiert)"},
        {3, Hint::FstEnter, " Fahrstr. von 0 - 2 oder -1 (keine Fst)"},
        {0, Hint::FstEnter, " Wert -1 (Es sind noch keine Fahrstrassen definiert)"},
        {1, Hint::uMasterEnter, " BÜ von 0 - 0 oder -1"},
        {0, Hint::uMasterEnter, " Wert = -1, es sind keine BÜ definiert"},
        {4, Hint::TrennEnter, " Trennstelle von 1 - 4 oder 0"},
        {0, Hint::TrennEnter, " Wert = 0, es sind keine Trennstellen definiert"},
        {2, Hint::StreckeEnter, " Strecke von 1 - 2 oder 0"},
        {0, Hint::StreckeEnter, " Wert = 0, es sind keine Eingl. Strecken definiert"},
        {8, Hint::LupeEnter, " Lupe von 0 - 8"},
        {0, Hint::BeruEnter, " Beru von 0 - 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HintCounts counts;
        // One number goes into all seven counts, so a row needs only the hint and not the field
        // behind it.
        counts.anzSignale = counts.anzStrassen = counts.anzBahnUG = counts.anzTrenn =
            counts.anzStrecken = counts.lupe = counts.beru = c.count;
        EXPECT_EQ(HintText(c.hint, counts), std::optional<std::string>(c.text));
    }
}

// Hint::None yields no value at all, while AnzeigeExith yields an empty text. A caller has to tell
// these two results apart.
TEST(HintText, FixedTextsBeginWithABlankAndNoneLeavesThePanel) {
    const HintCounts counts;
    EXPECT_EQ(HintText(Hint::None, counts), std::nullopt);
    EXPECT_EQ(HintText(Hint::AnzeigeExith, counts), std::optional<std::string>(""));
    EXPECT_EQ(HintText(Hint::zNumEnter, counts),
              std::optional<std::string>(" Fahrreglernummern 1 - 400"));
    EXPECT_EQ(HintText(Hint::KorrEnter, counts),
              std::optional<std::string>(" Wert von -5 bis 5 (-50% - + 50%)"));
    // The walk casts integers back to Hint, so it needs the enumerators from HBlockEnter to
    // wPauseEnter to be consecutive. A hint with an empty text or none has to stay outside this
    // range, or the checks below fail.
    for (int h = static_cast<int>(Hint::HBlockEnter); h <= static_cast<int>(Hint::wPauseEnter);
         ++h) {
        const std::optional<std::string> text = HintText(static_cast<Hint>(h), counts);
        // This has to be an ASSERT, because the next lines dereference the optional.
        ASSERT_TRUE(text.has_value()) << h;
        // More than one character means that the leading blank is followed by some text.
        EXPECT_GT(text->size(), 1U) << h;
        EXPECT_EQ(text->front(), ' ') << h;
    }
}

} // namespace
} // namespace varex::vedit
