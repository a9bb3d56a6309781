// The sample layout shipped in samples/: the generator (tests/support/sample_layout) writes it
// again with the project's own writers, and the result must equal the shipped files byte for
// byte, so that the sample never drifts from what the writers produce. After a deliberate
// change of the sample, run this test once with VAREX_UPDATE_SAMPLES=1 set: it then copies the
// new files over the shipped ones (and still fails, so that the change is looked at).
#include "data/block_tab.h"
#include "data/zug_tab.h"
#include "support/fixture_layout.h"
#include "support/sample_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace varex {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SampleFiles, RegeneratedFilesEqualTheShippedOnes) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "varex_sample_files";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    test::WriteSampleFiles(dir.string());
    test::EmptyLayout();

    const std::filesystem::path shipped = VAREX_SAMPLES_DIR;
    const bool update = std::getenv("VAREX_UPDATE_SAMPLES") != nullptr;
    for (const char* name : test::kSampleFiles) {
        SCOPED_TRACE(name);
        const std::string made = ReadAll(dir / name);
        ASSERT_FALSE(made.empty());
        if (update) {
            std::filesystem::copy_file(dir / name, shipped / name,
                                       std::filesystem::copy_options::overwrite_existing);
            ADD_FAILURE() << "shipped sample file written anew";
        }
        const std::string kept = ReadAll(shipped / name);
        EXPECT_EQ(made.size(), kept.size());
        EXPECT_TRUE(made == kept) << "the shipped sample differs from what the writers make";
    }
    std::filesystem::remove_all(dir);
}

// A block shows the number of the train standing in it, and its track name while it is free:
// the control thread writes a train's number onto a block only when the block shows its
// track name, so a free block showing anything else never shows the trains that arrive.
TEST(SampleFiles, EveryBlockShowsItsTrackOrItsTrain) {
    test::SampleLayout();
    int blocks = 0;
    for (int b = 1; b <= BlockTab.high; ++b) {
        const TvarexBlock& block = BlockTab[b];
        if (block.Index == 0) {
            continue;
        }
        ++blocks;
        SCOPED_TRACE(b);
        if (block.Zug > 0) {
            EXPECT_EQ(block.ZugNr.view(), ZugTab[block.Zug].NrFpl.view());
        } else {
            EXPECT_EQ(block.ZugNr.view(), block.Gleis.view());
        }
    }
    EXPECT_EQ(blocks, test::sample::kBlocks);
    test::EmptyLayout();
}

} // namespace
} // namespace varex
