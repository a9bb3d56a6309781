// The record rules of the data layer, pinned byte for byte on the sample and on the largest
// layout: the defaults of the fixed tables, the values of a new element, the resets of a load
// with and without the operating state. The tables are filled with noise first
// (support/golden.h), so that every field shows whether a rule writes it and with what.
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/varexallg.h"
#include "platform/convert.h"
#include "support/fixture_layout.h"
#include "support/golden.h"
#include "support/operation_layout.h"
#include "support/recording_layout_windows.h"
#include "support/sample_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace varex {
namespace {

using test::ExpectDigest;

class FieldGolden : public ::testing::Test {
protected:
    void TearDown() override { test::EmptyLayout(); }
};

TEST_F(FieldGolden, ClearLayoutDataOverNoise) {
    test::SampleLayout();
    test::ScrambleLayout(11);
    ClearLayoutData();
    ExpectDigest("clear_layout_data.dat", BuildLayoutFile(), "30a6fc95f6160457");
}

TEST_F(FieldGolden, CloseLayoutDataOverNoise) {
    test::SampleLayout();
    test::ScrambleLayout(12);
    CloseLayoutData();
    ExpectDigest("close_layout_data.dat", BuildLayoutFile(), "73e7963a1ef29c65");
}

template <typename T>
void NewRecord(std::string& out, void (*init)(T&, std::int16_t), unsigned seed) {
    T record;
    test::ScrambleBytes(&record, sizeof record, seed);
    init(record, 7);
    out.append(reinterpret_cast<const char*>(&record), sizeof record);
}

TEST_F(FieldGolden, NewElementsOverNoise) {
    std::string bytes;
    NewRecord(bytes, InitSignalNew, 21);
    NewRecord(bytes, InitStrasseNew, 22);
    NewRecord(bytes, InitSonstNew, 23);
    NewRecord(bytes, InitBahnUGNew, 24);
    NewRecord(bytes, InitGleisNew, 25);
    ExpectDigest("new_elements.bin", bytes, "45c692323cae7cb7");
}

// The resets of a load over the layout in noise; the file image and the count of signals in
// automatic operation.
std::string LoadResets(bool keepRunState) {
    ApplyLoadResets(keepRunState);
    return BuildLayoutFile() + "SBZaehler " + IntToStr(SBZaehler);
}

TEST_F(FieldGolden, LoadResetsOnTheSample) {
    test::SampleLayout();
    test::ScrambleLayout(31);
    ExpectDigest("sample_load_resets.dat", LoadResets(false), "9860849df85dca49");
    test::SampleLayout();
    test::ScrambleLayout(31);
    ExpectDigest("sample_load_resets_kept.dat", LoadResets(true), "67d0378770d99050");
}

TEST_F(FieldGolden, LoadResetsOnTheLargestLayout) {
    test::OperationLayout();
    test::ScrambleLayout(32);
    ExpectDigest("operation_load_resets.dat", LoadResets(false), "bd14fec0f03ba5ae");
    test::OperationLayout();
    test::ScrambleLayout(32);
    ExpectDigest("operation_load_resets_kept.dat", LoadResets(true), "d8a4f24e2723c5c5");
}

// The shipped sample loaded as the program loads it, with and without its operating state in
// the records, and saved again.
TEST_F(FieldGolden, TheShippedSampleLoaded) {
    const std::string path = std::string(VAREX_SAMPLES_DIR) + "/Beispiel.dat";
    const struct {
        bool keep;
        const char* name;
        const char* digest;
    } cases[] = {{false, "sample_loaded.dat", "6d4dbd916d37e786"},
                 {true, "sample_loaded_kept.dat", "8820f086d7518048"}};
    for (const auto& c : cases) {
        test::RecordingLayoutWindows w;
        test::EmptyLayout();
        ASSERT_TRUE(LoadData(path, c.keep, w));
        ExpectDigest(c.name, BuildLayoutFile(), c.digest);
        test::EmptyLayout(); // the symbols leave their views before the views go
    }
}

} // namespace
} // namespace varex
