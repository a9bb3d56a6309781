// The record rules of the data layer, pinned byte for byte on the sample and on the largest
// layout: the defaults of the fixed tables, the values of a new element, the resets of a load
// with and without the operating state, the loads of layout files, and the operating-state file
// written and applied. The tables are filled with noise first (support/golden.h), so that every
// field shows whether a rule writes it and with what.
#include "data/bahnug_tab.h"
#include "data/betriebsdaten.h"
#include "data/block_tab.h"
#include "data/datafile.h"
#include "data/gleis_tab.h"
#include "data/layoutdefaults.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/tastenbefehl_tab.h"
#include "data/trenn_tab.h"
#include "data/zug_tab.h"
#include "platform/convert.h"
#include "support/fixture_layout.h"
#include "support/golden.h"
#include "support/operation_layout.h"
#include "support/recording_layout_windows.h"
#include "support/sample_layout.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// What a load leaves: the file image of the tables, the counts the load sets, the name list of
// the separation points and the calls to the windows.
std::string Loaded(const std::string& path, bool keep) {
    test::RecordingLayoutWindows w;
    w.symbols = false;
    std::string out = LoadData(path, keep, w) ? "loaded\n" : "refused\n";
    out += BuildLayoutFile();
    out += "\nSBZaehler " + IntToStr(SBZaehler) + " AnzTrenn " + IntToStr(AnzTrenn) + " Anz " +
           IntToStr(AnzSignale) + " " + IntToStr(AnzStrassen) + " " + IntToStr(AnzSonstige) + " " +
           IntToStr(AnzBahnUG) + " " + IntToStr(AnzGleise) + " " + IntToStr(AnzTastenBefehle) +
           " " + IntToStr(AnzSondertasten) + "\n";
    for (const std::string& item : NameList(EditorList::liTrenn).Items()) {
        out += item + "|";
    }
    for (const std::string& call : w.calls) {
        out += "\n" + call.substr(0, call.find(" - "));
    }
    for (const auto& row : w.soTast) {
        out += "\n" + row[0] + "=" + row[1];
    }
    return out;
}

// Every record's fields in noise but those the reader checks (places, views, the separation
// points' detail view), so that the file loads and every rule of a load shows.
void NoiseThatLoads(unsigned seed) {
    const test::KeptPlaces places;
    test::ScrambleLayout(seed);
    places.Restore();
    for (TvarexTrenn& t : TrennTab) {
        t.Lupe = static_cast<std::int16_t>(std::clamp<int>(t.Lupe, 0, 8));
    }
    for (TvarexZug& z : ZugTab) {
        z.Ort = 0; // a load keeping the run state refuses two trains in one block
    }
}

TEST_F(FieldGolden, LoadsOfLayoutFiles) {
    test::TempFolder dir("field_golden_load");
    const struct {
        const char* name;
        void (*layout)();
        unsigned noise; // 0: none
        const char* digest;
        const char* digestKept;
    } cases[] = {
        {"operation", test::OperationLayout, 0, "c37645670dd4fc82", "e33797a9d6d369ab"},
        {"sample_noise", test::SampleLayout, 33, "149a2770bfa85a6e", "362a30ef5644851d"},
        {"operation_noise", test::OperationLayout, 34, "514e4a5f07a3cfdd", "7bb78f9b07757c5e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.layout();
        if (c.noise != 0) {
            NoiseThatLoads(c.noise);
        }
        const std::string path = dir.Path(std::string(c.name) + ".dat");
        SaveData(path);
        test::EmptyLayout();
        ExpectDigest(std::string(c.name) + "_loaded.dat", Loaded(path, false), c.digest);
        test::EmptyLayout();
        ExpectDigest(std::string(c.name) + "_loaded_kept.dat", Loaded(path, true), c.digestKept);
        test::EmptyLayout();
    }
}

// The operating-state file written from the trains in noise, and an image in noise applied to
// the layout in noise, with and without the layout's run state.
std::string OperatingState(bool keep, unsigned seed) {
    std::string out = BuildBetriebsdaten(4711);
    std::string noise(kBetriebsdatenBytes, '\0');
    test::ScrambleBytes(noise.data(), noise.size(), seed);
    TBetriebsdaten daten;
    for (int i = 1; i <= MaxZuege; ++i) {
        TvarexBetrZug e = ReadBetrZug(noise, 23 + static_cast<std::size_t>(i - 1) * kBetrZugBytes);
        e.Ort = static_cast<std::int16_t>(std::clamp<int>(e.Ort, 0, MaxBloecke));
        daten.zuege[static_cast<std::size_t>(i - 1)] = e;
    }
    daten.zaehler = 77;
    const BLoadResult r = ApplyBetriebsdaten(daten, keep);
    out += "\nactive " + IntToStr(r.aktiveZuege) + " blocks";
    for (int b : r.bloecke) {
        out += " " + IntToStr(b);
    }
    out += "\n" + BuildLayoutFile();
    return out;
}

TEST_F(FieldGolden, OperatingStateInNoise) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        test::SampleLayout();
        test::ScrambleLayout(35);
        ExpectDigest(keep ? "sample_state_kept.bin" : "sample_state.bin", OperatingState(keep, 36),
                     keep ? "29b17480df8c2a8e" : "8cf000cde6e11c9c");
        test::OperationLayout();
        test::ScrambleLayout(37);
        ExpectDigest(keep ? "operation_state_kept.bin" : "operation_state.bin",
                     OperatingState(keep, 38), keep ? "d21bddb62986c204" : "954b9095fe53288e");
    }
}

} // namespace
} // namespace varex
