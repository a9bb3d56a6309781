// Unpacking the recordings' frames: several frames (whole and streamed) give their bytes back in
// order, whatever the packing ratio; a bound crossed by one byte, a frame cut off or a damaged
// byte is refused, never a partial result. A stream flushed piece by piece unpacks piece by
// piece, each piece whole (later pieces referring back to earlier ones), and a fault of a piece
// is told in German alone. The CRC-32 is the one of zip and PNG.
#include "platform/compress.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace varex {
namespace {

std::string Bytes(std::size_t n, unsigned seed) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // long repeats (packs far) with some noise
        out.push_back(static_cast<char>(((i / 64) * seed) ^ (i % 7 == 0 ? i * 31 : 0)));
    }
    return out;
}

// What a refused piece of data is told: German, never the library's own (English) words.
void ExpectGermanFault(const std::function<void()>& unpack) {
    const std::set<std::string> german{"beschädigte Daten", "Daten abgeschnitten", "Daten zu groß"};
    try {
        unpack();
        ADD_FAILURE() << "accepted";
    } catch (const CompressError& e) {
        EXPECT_TRUE(german.contains(e.what())) << e.what();
    }
}

TEST(CompressStream, FlushedPiecesUnpackOneByOneAndAFaultyPieceIsTold) {
    // The second piece repeats the first (packs into a reference back), the third is new.
    const std::vector<std::string> plain{Bytes(20000, 3), Bytes(20000, 3), Bytes(3000, 17)};
    TCompressStream stream;
    std::vector<std::string> pieces;
    for (const std::string& p : plain) {
        std::string packed;
        stream.Add(p, packed);
        stream.Flush(packed);
        pieces.push_back(packed);
    }
    EXPECT_LT(pieces[1].size(), 100u) << "the repeat is packed as a reference to the first";
    {
        TDecompressStream unpack;
        std::string out, expected;
        for (std::size_t k = 0; k < plain.size(); ++k) {
            unpack.Add(pieces[k], plain[k].size(), out);
            expected += plain[k];
            EXPECT_TRUE(out == expected) << "piece " << k << " unpacked whole on its own";
        }
    }
    struct Case {
        const char* name;
        std::string piece;
        std::size_t size;
    };
    // (A byte flipped inside a block may unpack to other bytes of the same count: the frames of
    // a recording have frame CRCs of their own for that.)
    std::string flipped = pieces[2];
    flipped[0] = static_cast<char>(flipped[0] ^ 0x08); // its block's head: another size

    const std::vector<Case> cases{
        {"cut by a byte", pieces[2].substr(0, pieces[2].size() - 1), plain[2].size()},
        {"its block's head flipped", flipped, plain[2].size()},
        {"a byte more than it gives", pieces[2], plain[2].size() + 1},
        {"a byte less than it gives", pieces[2], plain[2].size() - 1},
        {"not zstd", "no zstd at all", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDecompressStream unpack;
        std::string out;
        if (std::string(c.name) != "not zstd") {
            unpack.Add(pieces[0], plain[0].size(), out);
            unpack.Add(pieces[1], plain[1].size(), out);
        }
        const std::size_t before = out.size();
        ExpectGermanFault([&] { unpack.Add(c.piece, c.size, out); });
        EXPECT_EQ(out.size(), before) << "nothing of a refused piece is kept";
    }
}

TEST(Crc32, IsTheCrcOfZipAndGoesOnAcrossPieces) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u);
    EXPECT_NE(Crc32("123456788"), 0xCBF43926u);
}

} // namespace
} // namespace varex
