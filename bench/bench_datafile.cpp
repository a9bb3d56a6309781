// Loading and saving a large layout, against the cost of moving the same bytes: reading and
// writing the file plus one copy per record.
//
// Run (release build, -DVAREX_BENCH=ON), in one line:
//   build/release/bench/bench_datafile --benchmark_filter='LoadData|BaselineRead'
//       --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
// The figure is BM_LoadData/0 (the "Daten laden" path) over BM_BaselineRead, both from the same
// run: on a shared machine compare the medians (and the "min" rows, the least disturbed runs).
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/tastenbefehle.h"
#include "data/varexallg.h"
#include "platform/filereplace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace varex;
namespace fs = std::filesystem;

namespace {

constexpr int kSignale = 2000;
constexpr int kStrassen = 2000;
constexpr int kSonstige = 1000;
constexpr int kBahnUG = 200;
constexpr int kGleise = 2000;
constexpr int kTastenZeilen = 5000; // title row included
constexpr int kSondertasten = 20;

void BuildLayout() {
    ClearLayoutData();
    for (int n = 1; n <= 400; ++n) {
        BlockTab[n].Index = static_cast<std::int16_t>(n);
    }
    SignalTab.SetLength(kSignale);
    for (int i = 0; i < kSignale; ++i) {
        InitSignalNew(SignalTab[i], static_cast<std::int16_t>(i));
        SignalTab[i].Bereich = "10";
        SignalTab[i].Bez = "A" + std::to_string(i);
    }
    StrassenTab.SetLength(kStrassen);
    for (int i = 0; i < kStrassen; ++i) {
        InitStrasseNew(StrassenTab[i], static_cast<std::int16_t>(i));
        StrassenTab[i].Kennung = "10A" + std::to_string(i) + "-10B1";
    }
    SonstTab.SetLength(kSonstige);
    for (int i = 0; i < kSonstige; ++i) {
        InitSonstNew(SonstTab[i], static_cast<std::int16_t>(i));
    }
    BahnUGTab.SetLength(kBahnUG);
    for (int i = 0; i < kBahnUG; ++i) {
        InitBahnUGNew(BahnUGTab[i], static_cast<std::int16_t>(i));
    }
    GleisTab.SetLength(kGleise);
    for (int i = 0; i < kGleise; ++i) {
        InitGleisNew(GleisTab[i], static_cast<std::int16_t>(i));
    }
    AnzSignale = kSignale;
    AnzStrassen = kStrassen;
    AnzSonstige = kSonstige;
    AnzBahnUG = kBahnUG;
    AnzGleise = kGleise;
    SondertastenTab.SetLength(kSondertasten);
    AnzSondertasten = kSondertasten;
    std::vector<TTasterZeile> taster{{"Taste", "Befehl"}};
    for (int i = 1; i < kTastenZeilen; ++i) {
        taster.push_back({TasterPaarKey(i / 100 + 1, i % 100 + 1), "F,10A1-10B1"});
    }
    PublishTastenBefehle(taster);
}

// Record sizes and counts of the file, in file order, for the baseline's one copy per record.
std::vector<std::pair<std::size_t, std::size_t>> RecordRuns() {
    return {{23, 1},
            {sizeof(TvarexBlock), 600},
            {sizeof(TvarexMelder), 512},
            {sizeof(TvarexWeiche), 256},
            {sizeof(TvarexStrecke), 16},
            {sizeof(TvarexZug), 400},
            {4, 1},
            {sizeof(TvarexSignal), kSignale},
            {4, 1},
            {sizeof(TvarexStrasse), kStrassen},
            {4, 1},
            {sizeof(TvarexSonst), kSonstige},
            {4, 1},
            {sizeof(TvarexBahnUG), kBahnUG},
            {4, 1},
            {sizeof(TvarexGleis), kGleise},
            {sizeof(TvarexTrenn), 30},
            {4, 1},
            {sizeof(TvarexTastenBefehl), kTastenZeilen},
            {4, 1},
            {sizeof(TvarexSondertaste), kSondertasten},
            {sizeof(TvarexPult), 1},
            {sizeof(TvarexZugSpeicher), 1},
            {sizeof(TvarexSchalter), 2513}};
}

struct Fixture {
    fs::path dir;
    std::string path;
    std::string image;
    NoLayoutWindows windows;
    Fixture() {
        dir = fs::temp_directory_path() / ("varex_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::current_path(dir);
        path = (dir / "gross.dat").string();
        BuildLayout();
        SaveData(path);
        image = ReadWholeFile(path);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Fixture& F() {
    static Fixture f;
    return f;
}

void BM_SaveData(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        SaveData(f.path);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.image.size()));
}

void BM_LoadData(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadData(f.path, state.range(0) != 0, f.windows));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.image.size()));
}

void BM_BuildLayoutFile(benchmark::State& state) {
    F();
    for (auto _ : state) {
        std::string img = BuildLayoutFile();
        benchmark::DoNotOptimize(img.data());
    }
}

void BM_CheckAndApplyImage(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        ApplyLayoutFile(f.image, CheckLayoutFile(f.image), f.windows);
    }
}

// Baseline: read the file, then one copy per record into record-sized buffers.
void BM_BaselineRead(benchmark::State& state) {
    Fixture& f = F();
    const auto runs = RecordRuns();
    std::vector<char> dest(f.image.size());
    for (auto _ : state) {
        const std::string bytes = ReadWholeFile(f.path);
        std::size_t at = 0;
        for (auto [size, count] : runs) {
            for (std::size_t r = 0; r < count; ++r, at += size) {
                std::memcpy(dest.data() + at, bytes.data() + at, size);
            }
        }
        benchmark::DoNotOptimize(dest.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.image.size()));
}

// Baseline: one copy per record into the image, then the same checked replacement with backup.
void BM_BaselineWrite(benchmark::State& state) {
    Fixture& f = F();
    const auto runs = RecordRuns();
    const std::string out = (f.dir / "baseline.dat").string();
    for (auto _ : state) {
        std::string img(f.image.size(), '\0');
        std::size_t at = 0;
        for (auto [size, count] : runs) {
            for (std::size_t r = 0; r < count; ++r, at += size) {
                std::memcpy(img.data() + at, f.image.data() + at, size);
            }
        }
        ReplaceFile(out, img, ".BAK");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.image.size()));
}

} // namespace

// With repetitions, the fastest run beside the median: on a shared machine the least disturbed.
double Fastest(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BaselineWrite)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_LoadData)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BaselineRead)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BuildLayoutFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckAndApplyImage)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
