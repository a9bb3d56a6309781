// The converter's output pinned byte for byte: for the previous-version files of the sample and
// of the largest layout (their current file images taken back to the previous record layouts),
// and for previous-version files in noise.
#include "altdatei.h"
#include "converter/umsetzen.h"
#include "converter/varexallg0.h"
#include "data/datafile.h"
#include "support/fixture_layout.h"
#include "support/golden.h"
#include "support/operation_layout.h"
#include "support/sample_layout.h"

#include <gtest/gtest.h>

#include <string>

using namespace varex;
using namespace varex::test;

namespace {

// The previous version's file of the tables as they stand: the header of that version, each
// train record without NrFplAlt (bytes 26..33), the desk record without lRte, Fpl and lFpl
// (bytes 212..217).
std::string PreviousFile() {
    const std::string now = BuildLayoutFile();
    std::string old = std::string("\x16") + "Ver. 1.2 vom 20.06.15 ";
    std::size_t at = 23;
    const std::size_t trains = 23 + 600 * 134 + 512 * 8 + 256 * 98 + 16 * 104;
    old += now.substr(at, trains - at);
    at = trains;
    for (int z = 0; z < 400; ++z, at += 212) {
        old += now.substr(at, 26) + now.substr(at + 34, 212 - 34);
    }
    const std::size_t desk = now.size() - 2513 * 14 - 16 - 228;
    old += now.substr(at, desk - at);
    old += now.substr(desk, 212) + now.substr(desk + 218, 228 - 218);
    old += now.substr(desk + 228);
    return old;
}

std::string Converted(const std::string& old) {
    const Pruefung0 p = PruefeDatei0(old);
    EXPECT_TRUE(p.ok()) << p.meldung;
    return UmsetzenInhalt(old, p);
}

TEST(UmsetzenGolden, TheSample) {
    SampleLayout();
    ExpectDigest("sample_converted.dat", Converted(PreviousFile()), "8820f086d7518048");
    EmptyLayout();
}

TEST(UmsetzenGolden, TheLargestLayout) {
    OperationLayout();
    ExpectDigest("operation_converted.dat", Converted(PreviousFile()), "eb4d5821957f7f8a");
    EmptyLayout();
}

TEST(UmsetzenGolden, FilesInNoise) {
    ExpectDigest("noise_converted_1.dat",
                 Converted(Zufallsdatei(71, 30, 20, 10, 5, 40, 12, 6).Bytes()), "3daf434cf8b2eabf");
    ExpectDigest("noise_converted_2.dat", Converted(Zufallsdatei(72, 1, 1, 1, 1, 1, 1, 1).Bytes()),
                 "5dbe67ae4179b788");
}

} // namespace
