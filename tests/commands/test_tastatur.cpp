// The main window's keyboard table: which keys type into the command line, with which buttons,
// and the arrow steps through the views.
#include "commands/tastatur.h"

#include <gtest/gtest.h>

#include <string>

namespace varex {
namespace {

TEST(Tastatur, LettersAndDigitsTypeAndEnableTheButtons) {
    struct Fall {
        int vk;
        char zeichen;
    };
    const Fall faelle[] = {{'A', 'A'}, {'Z', 'Z'}, {'0', '0'}, {'9', '9'},
                           {96, '0'},  {100, '4'}, {105, '9'}};
    for (const Fall& f : faelle) {
        const TastenErgebnis r = TasteAnwenden("F", f.vk);
        EXPECT_EQ(r.Wirkung, TastenWirkung::Zeile) << f.vk;
        EXPECT_EQ(r.Zeile, std::string("F") + f.zeichen) << f.vk;
        EXPECT_EQ(r.Knoepfe, KnopfWirkung::Freigeben) << f.vk;
    }
}

TEST(Tastatur, PunctuationKeysTypeWithoutTouchingTheButtons) {
    const std::pair<int, const char*> faelle[] = {
        {188, "10A,"}, {189, "10A-"}, {190, "10A."}, {191, "10A#"}};
    for (const auto& [vk, zeile] : faelle) {
        const TastenErgebnis r = TasteAnwenden("10A", vk);
        EXPECT_EQ(r.Wirkung, TastenWirkung::Zeile) << vk;
        EXPECT_EQ(r.Zeile, zeile) << vk;
        EXPECT_EQ(r.Knoepfe, KnopfWirkung::Bleiben) << vk;
    }
}

TEST(Tastatur, OtherKeysAreConsumedWithoutAStrayCharacter) {
    // select, print, execute, print screen, Insert, Delete, help, the Windows keys, the
    // application key, sleep, the numeric pad's operators and decimal key, F1 to F24, Enter,
    // Escape, Tab, Shift, Home, End, page keys, the other OEM keys
    std::vector<int> keys{41,  42,  43,  44,  45,  46,  47,  58,  64,  91, 92, 93,  95,  106,
                          107, 108, 109, 110, 111, 13,  27,  9,   16,  17, 18, 33,  34,  35,
                          36,  186, 187, 192, 219, 220, 221, 222, 226, 0,  -1, 255, 1000};
    for (int vk = 112; vk <= 135; ++vk) {
        keys.push_back(vk);
    }
    for (int vk : keys) {
        const TastenErgebnis r = TasteAnwenden("W1", vk);
        EXPECT_EQ(r.Wirkung, TastenWirkung::Nichts) << vk;
        EXPECT_EQ(r.Zeile, "W1") << vk;
        EXPECT_EQ(r.Knoepfe, KnopfWirkung::Bleiben) << vk;
        EXPECT_EQ(TastenZeichen(vk), 0) << vk;
    }
}

TEST(Tastatur, SpaceOnlyAfterTwoCharacters) {
    EXPECT_EQ(TasteAnwenden("", VkSpace).Wirkung, TastenWirkung::Nichts);
    EXPECT_EQ(TasteAnwenden("W", VkSpace).Zeile, "W");
    const TastenErgebnis r = TasteAnwenden("ZN", VkSpace);
    EXPECT_EQ(r.Zeile, "ZN ");
    EXPECT_EQ(r.Knoepfe, KnopfWirkung::Bleiben);
    // characters, not bytes: "Ü" alone is one
    EXPECT_EQ(TasteAnwenden("\xC3\x9C", VkSpace).Wirkung, TastenWirkung::Nichts);
}

TEST(Tastatur, BackspaceRemovesOneCharacterAndTheLastDisablesTheButtons) {
    TastenErgebnis r = TasteAnwenden("WU,", VkBack);
    EXPECT_EQ(r.Zeile, "WU");
    EXPECT_EQ(r.Knoepfe, KnopfWirkung::Bleiben);
    r = TasteAnwenden("W", VkBack);
    EXPECT_EQ(r.Wirkung, TastenWirkung::Zeile);
    EXPECT_EQ(r.Zeile, "");
    EXPECT_EQ(r.Knoepfe, KnopfWirkung::Sperren);
    r = TasteAnwenden("", VkBack);
    EXPECT_EQ(r.Wirkung, TastenWirkung::Nichts);
    EXPECT_EQ(r.Zeile, "");
    EXPECT_EQ(r.Knoepfe, KnopfWirkung::Bleiben);
    // an umlaut goes whole
    EXPECT_EQ(TasteAnwenden("B\xC3\xBC", VkBack).Zeile, "B");
    EXPECT_EQ(TasteAnwenden("\xC3\xBC", VkBack).Knoepfe, KnopfWirkung::Sperren);
}

TEST(Tastatur, ArrowKeys) {
    EXPECT_EQ(TasteAnwenden("X", VkUp).Wirkung, TastenWirkung::PfeilHoch);
    EXPECT_EQ(TasteAnwenden("X", VkDown).Wirkung, TastenWirkung::PfeilRunter);
    EXPECT_EQ(TasteAnwenden("X", VkLeft).Wirkung, TastenWirkung::PfeilLinks);
    EXPECT_EQ(TasteAnwenden("X", VkRight).Wirkung, TastenWirkung::PfeilRechts);
    EXPECT_EQ(TasteAnwenden("X", VkRight).Zeile, "X");
}

TEST(Tastatur, ArrowStepsStayWithinTheViewsInUse) {
    EXPECT_EQ(PfeilSchritt(2, 1, 3), 3);
    EXPECT_EQ(PfeilSchritt(3, 1, 3), 3);
    EXPECT_EQ(PfeilSchritt(2, -1, 3), 1);
    EXPECT_EQ(PfeilSchritt(1, -1, 3), 1); // view 0 is never reached
    EXPECT_EQ(PfeilSchritt(1, 1, 1), 1);
    // fewer views in use than the index: back within them
    EXPECT_EQ(PfeilSchritt(5, 1, 2), 2);
    EXPECT_EQ(PfeilSchritt(1, 1, 0), 1);
}

} // namespace
} // namespace varex
