// "&Grundstellen" pinned byte for byte on the sample and on the largest layout, with every record
// in noise (support/golden.h) so that each field shows whether the basic position writes it: the
// layout file image, the LED images (every LED lit before), the commands queued and the first
// error (no symbols exist, so each element's refresh fails and the first failure is reported
// at the end).
#include "commands/grundstellung.h"

#include "data/datafile.h"
#include "data/trenn_tab.h"
#include "data/varexhard.h"
#include "platform/convert.h"
#include "support/engine_test.h"
#include "support/fixture_layout.h"
#include "support/golden.h"
#include "support/operation_layout.h"
#include "support/sample_layout.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace varex {
namespace {

class GrundstellungGolden : public test::EngineTest {
protected:
    void TearDown() override { test::EmptyLayout(); }

    std::string BasicPosition() {
        for (int k = 1; k <= 800; ++k) {
            hard.Led1Dat[k] = 1;
            hard.Led2Dat[k] = 1;
            hard.Led3Dat[k] = 1;
        }
        std::string error = "none";
        try {
            Grundstellen();
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::string out = BuildLayoutFile();
        out += "\nLEDs ";
        for (int k = 1; k <= 800; ++k) {
            out += static_cast<char>('0' + hard.Led1Dat[k].load());
            out += static_cast<char>('0' + hard.Led2Dat[k].load());
            out += static_cast<char>('0' + hard.Led3Dat[k].load());
        }
        out += "\nqueued";
        for (const std::string& c : Queued()) {
            out += " " + c;
        }
        out += "\nerror " + error;
        return out;
    }
};

TEST_F(GrundstellungGolden, OnTheSample) {
    test::SampleLayout();
    test::ScrambleLayout(41);
    AnzTrenn = 17;
    test::ExpectDigest("sample_grundstellung.bin", BasicPosition(), "469d7ad48778ed71");
}

TEST_F(GrundstellungGolden, OnTheLargestLayout) {
    test::OperationLayout();
    test::ScrambleLayout(42);
    AnzTrenn = MaxTrenn;
    test::ExpectDigest("operation_grundstellung.bin", BasicPosition(), "38db45dec1c3b6f0");
}

} // namespace
} // namespace varex
