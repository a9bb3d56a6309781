#include "data/fst_element_kind.h"
#include "data/strassen_tab.h"

#include <gtest/gtest.h>

#include <string>

namespace varex {
namespace {

// A route element whose kind text has the length byte len and the character c behind it.
TvarexFstElement Element(std::uint8_t len, char c) {
    TvarexFstElement e{};
    e.Num = 1;
    e.Typ.len = len;
    e.Typ.chars[0] = c;
    return e;
}

TEST(FstElementKind, EachKindIsItsLetter) {
    const struct {
        char letter;
        FstElementKind kind;
        bool block;
    } kinds[] = {{'B', FstElementKind::Block, true},   {'H', FstElementKind::HBlock, true},
                 {'P', FstElementKind::PBlock, true},  {'G', FstElementKind::Gleis, false},
                 {'U', FstElementKind::BahnUG, false}, {'\0', FstElementKind::Unknown, false}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(std::string(1, k.letter));
        EXPECT_EQ(static_cast<char>(k.kind), k.letter);
        EXPECT_EQ(IsBlockKind(k.kind), k.block);
        if (k.kind != FstElementKind::Unknown) {
            EXPECT_EQ(FstElementKindOf(k.letter), k.kind);
            TvarexFstElement e{};
            e.Typ = std::string(1, k.letter);
            EXPECT_EQ(KindOf(e), k.kind);
            EXPECT_EQ(IsBlockElement(e), k.block);
        }
    }
}

// Every byte that is not one of the five letters is no kind: lower-case letters, the other
// capitals, digits, a blank, Windows-1252 letters and the byte 0 alike.
TEST(FstElementKind, EveryOtherByteIsUnknown) {
    int known = 0;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const FstElementKind kind = KindOf(Element(1, c));
        EXPECT_EQ(kind, FstElementKindOf(c)) << b;
        if (kind == FstElementKind::Unknown) {
            EXPECT_FALSE(IsBlockElement(Element(1, c))) << b;
        } else {
            EXPECT_EQ(static_cast<char>(kind), c) << b;
            ++known;
        }
    }
    EXPECT_EQ(known, 5);
    EXPECT_EQ(FstElementKindOf('b'), FstElementKind::Unknown);
    EXPECT_EQ(FstElementKindOf('g'), FstElementKind::Unknown);
    EXPECT_EQ(FstElementKindOf('\xc4'), FstElementKind::Unknown); // "Ä"
}

// The kind is read from the characters that count: an empty text is no kind even with a letter
// left behind it (assigning "" keeps the old byte), a damaged length byte reads as one
// character.
TEST(FstElementKind, OnlyTheCharactersThatCountAreRead) {
    EXPECT_EQ(KindOf(Element(0, 'B')), FstElementKind::Unknown);
    EXPECT_FALSE(IsBlockElement(Element(0, 'P')));
    TvarexFstElement e{};
    e.Typ = "G";
    e.Typ = "";
    EXPECT_EQ(e.Typ.chars[0], 'G');
    EXPECT_EQ(KindOf(e), FstElementKind::Unknown);
    EXPECT_EQ(KindOf(Element(7, 'U')), FstElementKind::BahnUG);
    EXPECT_EQ(KindOf(Element(255, 'H')), FstElementKind::HBlock);
    // A text longer than the field is cut to its first character when stored.
    e.Typ = "BX";
    EXPECT_EQ(KindOf(e), FstElementKind::Block);
}

} // namespace
} // namespace varex
