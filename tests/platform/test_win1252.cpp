#include "platform/win1252.h"

#include <gtest/gtest.h>

using namespace varex;

TEST(Win1252, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const std::string utf8 = Win1252ToUtf8(all);
    EXPECT_EQ(Utf8ToWin1252(utf8), all);
}

TEST(Win1252, KnownCharacters) {
    EXPECT_EQ(Win1252ToUtf8("\xE4\xF6\xFC\xDF"), "äöüß");
    EXPECT_EQ(Win1252ToUtf8("\x80"), "€");
    EXPECT_EQ(Utf8ToWin1252("Übernehmen"), "\xDC"
                                           "bernehmen");
    EXPECT_EQ(Utf8ToWin1252("„x“"), "\x84x\x93");
    EXPECT_EQ(Utf8ToWin1252("日"), "?");        // not in Windows-1252
    EXPECT_EQ(Utf8ToWin1252("a\xFF"), "a\xFF"); // stray byte kept as it is
}
