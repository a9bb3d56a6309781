#include "engine/flight_tape.h"

#include "data/autoroute_tab.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/varexallg.h"
#include "data/varexhard.h"
#include "engine/command_list.h"
#include "engine/cycle_recorder.h"
#include "engine/engine_state.h"
#include "platform/byte_codec.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace varex::flight {

namespace {
constexpr std::uint64_t kCheckPrime = 0x9E3779B97F4A7C15ULL;
std::uint64_t CheckWord(const unsigned char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}
std::uint64_t CheckMix(std::uint64_t h) {
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return h;
}
} // namespace

void CycleCheck::Block(const unsigned char* block) {
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t h = (lane_[k] ^ CheckWord(block + 8 * k)) * kCheckPrime;
        lane_[k] = (h << 31) | (h >> 33);
    }
}

void CycleCheck::Add(const char* bytes, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    length_ += size;
    if (carried_ > 0) {
        const std::size_t take = std::min(size, sizeof carry_ - carried_);
        std::memcpy(carry_ + carried_, p, take);
        carried_ += take;
        p += take;
        size -= take;
        if (carried_ < sizeof carry_) {
            return;
        }
        Block(carry_);
        carried_ = 0;
    }
    for (; size >= sizeof carry_; p += sizeof carry_, size -= sizeof carry_) {
        Block(p);
    }
    std::memcpy(carry_, p, size);
    carried_ = size;
}

std::uint32_t CycleCheck::Value() const {
    std::uint64_t h = length_ * kCheckPrime;
    for (const std::uint64_t lane : lane_) {
        h = CheckMix(h ^ lane) * kCheckPrime;
    }
    for (std::size_t k = 0; k < carried_; ++k) {
        h = (h ^ carry_[k]) * kCheckPrime;
    }
    h = CheckMix(h);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

namespace {

// ---- the tables

template <auto& Tab> struct Ops {
    using Table = std::remove_reference_t<decltype(Tab)>;
    using T = std::remove_cvref_t<decltype(std::as_const(Tab)[0])>;
    static constexpr bool kFixed = requires { Table::length; };

    static int Count() {
        if constexpr (kFixed) {
            return static_cast<int>(Table::length);
        } else {
            return Tab.Length();
        }
    }
    static const unsigned char* Read(int i) {
        return reinterpret_cast<const unsigned char*>(&std::as_const(Tab)[i]);
    }
    static void Write(int i, std::string_view bytes) {
        if (bytes.size() != sizeof(T)) {
            throw RangeError();
        }
        T& item = Tab[i];
        std::memcpy(static_cast<void*>(&item), bytes.data(), sizeof(T));
    }
    static std::string Whole() {
        const T* first = std::as_const(Tab).data();
        return std::string(reinterpret_cast<const char*>(first),
                           static_cast<std::size_t>(Count()) * sizeof(T));
    }
    static void Replace(std::string_view bytes) { Tab.Replace(bytes); }
    static int Low() {
        if constexpr (kFixed) {
            return Table::low;
        } else {
            return 0;
        }
    }
    static TapTable Entry(const char* name) {
        return {name,   &Tab,   RecordFields<T>(), sizeof(T), Low(), &Count, &Read,
                &Write, &Whole, &Replace};
    }
};

const std::array<TapTable, 13>& Tables() {
    static const std::array<TapTable, 13> tables{
        Ops<BlockTab>::Entry("BlockTab"),
        Ops<MelderTab>::Entry("MelderTab"),
        Ops<WeichenTab>::Entry("WeichenTab"),
        Ops<StreckenTab>::Entry("StreckenTab"),
        Ops<ZugTab>::Entry("ZugTab"),
        Ops<TrennTab>::Entry("TrennTab"),
        Ops<SchalterTab>::Entry("SchalterTab"),
        Ops<SignalTab>::Entry("SignalTab"),
        Ops<StrassenTab>::Entry("StrassenTab"),
        Ops<SonstTab>::Entry("SonstTab"),
        Ops<BahnUGTab>::Entry("BahnUGTab"),
        Ops<GleisTab>::Entry("GleisTab"),
        Ops<TastenBefehlTab>::Entry("TastenBefehlTab"),
    };
    return tables;
}

// ---- groups of plain values: each value's bytes in order

struct Value {
    const char* name;
    void* at;
    std::size_t size;
};

template <typename T> Value V(const char* name, T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return {name, &value, sizeof(T)};
}

const std::vector<Value>& GlobalValues() {
    static const std::vector<Value> values{
        V("CycleCount", CycleCount),
        V("HeartbeatPhase", HeartbeatPhase),
        V("LastSecond", LastSecond),
        V("Modellzeit", Modellzeit),
        V("Zeitfaktor", Zeitfaktor),
        V("SekundeVorbei", SekundeVorbei),
        V("ArmedRounds", ArmedRounds),
        V("InfoZaehler", InfoZaehler),
        V("STEin", STEin),
        V("CurrentRoute", CurrentRoute),
        V("AdvancedRoute", AdvancedRoute),
        V("TurnoutStep", TurnoutStep),
        V("RouteStep", RouteStep),
        V("RouteElement", RouteElement),
        V("RouteReversed", RouteReversed),
        V("CrossingJobs", CrossingJobs),
        V("TrainListGeneration", TrainListGeneration),
        V("AnzHGleise", AnzHGleise),
        V("AnzWeichen", AnzWeichen),
        V("AnzStrecken", AnzStrecken),
        V("AnzSignale", AnzSignale),
        V("AnzStrassen", AnzStrassen),
        V("AnzSonstige", AnzSonstige),
        V("AnzBahnUG", AnzBahnUG),
        V("AnzGleise", AnzGleise),
        V("AnzTrenn", AnzTrenn),
        V("AnzTastenBefehle", AnzTastenBefehle),
        V("AnzSondertasten", AnzSondertasten),
        V("AnzZugLaeufe", AnzZugLaeufe),
        V("SBZaehler", SBZaehler),
    };
    return values;
}

// f(n) with the value's length n: the common lengths as constants, so that a copy or a
// comparison of one value is no call.
template <typename F> decltype(auto) WithLength(std::size_t size, F f) {
    switch (size) {
    case 1:
        return f(std::integral_constant<std::size_t, 1>{});
    case 2:
        return f(std::integral_constant<std::size_t, 2>{});
    case 4:
        return f(std::integral_constant<std::size_t, 4>{});
    case 8:
        return f(std::integral_constant<std::size_t, 8>{});
    default:
        return f(size);
    }
}

std::size_t ValuesSize(const std::vector<Value>& values) {
    std::size_t n = 0;
    for (const Value& v : values) {
        n += v.size;
    }
    return n;
}

// Built at the end of every cycle: the string made long enough once (their length counted once),
// each value copied to its place.
void BuildGlobals(std::string& out) {
    const std::vector<Value>& values = GlobalValues();
    static const std::size_t size = ValuesSize(values);
    const std::size_t from = out.size();
    out.resize(from + size);
    char* at = out.data() + from;
    for (const Value& v : values) {
        WithLength(v.size, [&](auto n) { std::memcpy(at, v.at, n); });
        at += v.size;
    }
}

void ApplyValues(const std::vector<Value>& values, std::string_view bytes) {
    if (bytes.size() != ValuesSize(values)) {
        throw TapeError("Werte falscher Länge");
    }
    std::size_t at = 0;
    for (const Value& v : values) {
        std::memcpy(v.at, bytes.data() + at, v.size);
        at += v.size;
    }
}

std::string ValueName(const std::vector<Value>& values, std::size_t offset) {
    std::size_t at = 0;
    for (const Value& v : values) {
        if (offset < at + v.size) {
            return v.size > 8 ? std::string(v.name) + " (Byte " + std::to_string(offset - at) + ")"
                              : std::string(v.name);
        }
        at += v.size;
    }
    return "Byte " + std::to_string(offset);
}

// Atomic values: (name, load, store) in a fixed order, each kept as a 32-bit number.
struct AtomicValue {
    const char* name;
    std::int32_t (*load)();
    void (*store)(std::int32_t);
};

template <auto& A> AtomicValue At(const char* name) {
    using T = typename std::remove_reference_t<decltype(A)>::value_type;
    return {name, [] { return static_cast<std::int32_t>(A.load()); },
            [](std::int32_t v) { A.store(static_cast<T>(v)); }};
}

const std::vector<AtomicValue>& WidgetCopies() {
    static const std::vector<AtomicValue> values{
        At<GeneralStop>("GeneralStop"),
        At<ClockPaused>("ClockPaused"),
        At<ShowErr>("ShowErr"),
        At<EditorVisible>("EditorVisible"),
        At<CabTrain>("CabTrain"),
        At<CabSliderValue>("CabSliderValue"),
        At<HardwareAktiv>("HardwareAktiv"),
        At<RunCount>("RunCount"),
        At<ZwStand>("ZwStand"),
    };
    return values;
}

std::vector<AtomicValue> ConfigValuesList() {
    std::vector<AtomicValue> values{
        At<MelderIntervall>("MelderIntervall"),
        At<FahrIntervall>("FahrIntervall"),
        At<TastenIntervall>("TastenIntervall"),
        At<DrehreglerIntervall>("DrehreglerIntervall"),
        At<RWPause>("RWPause"),
        At<WLage>("WLage"),
        At<StopRW>("StopRW"),
        At<GleisBM>("GleisBM"),
        At<RangDirekt>("RangDirekt"),
        At<FotosEin>("FotosEin"),
        At<ImpulsStandard>("ImpulsStandard"),
        At<ImpulsPause>("ImpulsPause"),
        At<ImpulsAktuell>("ImpulsAktuell"),
        At<AnzLupen>("AnzLupen"),
        At<AnzBerue>("AnzBerue"),
    };
    return values;
}
const std::vector<AtomicValue>& ConfigValues() {
    static const std::vector<AtomicValue> values = ConfigValuesList();
    return values;
}

void BuildAtomics(const std::vector<AtomicValue>& values, std::string& out) {
    const std::size_t from = out.size();
    out.resize(from + values.size() * 4);
    char* at = out.data() + from;
    for (const AtomicValue& v : values) {
        const std::int32_t x = v.load();
        std::memcpy(at, &x, sizeof x);
        at += sizeof x;
    }
}

std::string_view ApplyAtomics(const std::vector<AtomicValue>& values, std::string_view bytes) {
    if (bytes.size() < values.size() * 4) {
        throw TapeError("Werte falscher Länge");
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::int32_t x = 0;
        std::memcpy(&x, bytes.data() + 4 * i, sizeof x);
        values[i].store(x);
    }
    return bytes.substr(values.size() * 4);
}

// The hardware component's chain lengths and interface port.
std::array<WindowValue<std::uint16_t>*, 14> HardwareCounts(TvarexHard& h) {
    return {&h.BlockAnzahl,   &h.HBlockAnzahl,  &h.MelderAnzahl,  &h.WeichenAnzahl, &h.SignalAnzahl,
            &h.EinDatenBytes, &h.Taster1Anzahl, &h.Taster2Anzahl, &h.Led1Anzahl,    &h.Led2Anzahl,
            &h.Led3Anzahl,    &h.LptDatenPort,  &h.LptStatusPort, &h.LptSteuerPort};
}
constexpr const char* kHardwareNames[] = {
    "BlockAnzahl",   "HBlockAnzahl",  "MelderAnzahl",  "WeichenAnzahl",
    "SignalAnzahl",  "EinDatenBytes", "Taster1Anzahl", "Taster2Anzahl",
    "Led1Anzahl",    "Led2Anzahl",    "Led3Anzahl",    "LptDatenPort",
    "LptStatusPort", "LptSteuerPort", "LptModus",      "LedNurAenderung"};

void BuildTrainRuns(std::string& out) {
    TByteWriter w(out);
    const GrowTable<TvarexZNummer>& runs = ZugLaeufe;
    w.Unsigned(static_cast<std::uint64_t>(runs.Length()));
    for (int r = 0; r < runs.Length(); ++r) {
        const TvarexZNummer& run = runs[r];
        w.Raw(static_cast<const TvarexZNummerImage*>(&run), sizeof(TvarexZNummerImage));
        w.Unsigned(static_cast<std::uint64_t>(run.ZLauf.Length()));
        if (run.ZLauf.Length() > 0) {
            w.Raw(run.ZLauf.data(),
                  sizeof(TvarexZLauf) * static_cast<std::size_t>(run.ZLauf.Length()));
        }
    }
}

void ApplyTrainRuns(std::string_view bytes) {
    TByteReader r(bytes);
    GrowTable<TvarexZNummer> runs;
    const auto n = static_cast<int>(r.Unsigned(GrowTable<TvarexZNummer>::maxLength));
    runs.SetLength(n);
    for (int i = 0; i < n; ++i) {
        TvarexZNummer& run = runs[i];
        std::memcpy(static_cast<TvarexZNummerImage*>(&run),
                    r.Raw(sizeof(TvarexZNummerImage)).data(), sizeof(TvarexZNummerImage));
        const auto steps = static_cast<std::size_t>(r.Unsigned(GrowTable<TvarexZLauf>::maxLength));
        run.ZLauf.Replace(r.Raw(steps * sizeof(TvarexZLauf)));
    }
    std::swap(ZugLaeufe, runs);
}

void BuildAutoRoutes(std::string& out) {
    TByteWriter w(out);
    const std::vector<TAutoRouteZeile> rows = AutoRouteZeilen();
    w.Unsigned(rows.size());
    for (const TAutoRouteZeile& row : rows) {
        for (const std::string* cell : {&row.Zug, &row.Block, &row.RouteV, &row.RouteR}) {
            w.Bytes(*cell);
        }
    }
}

void ApplyAutoRoutes(std::string_view bytes) {
    TByteReader r(bytes);
    const std::uint64_t n = r.Unsigned(1000000);
    std::vector<TAutoRouteZeile> rows;
    for (std::uint64_t i = 0; i < n; ++i) {
        TAutoRouteZeile row;
        for (std::string* cell : {&row.Zug, &row.Block, &row.RouteV, &row.RouteR}) {
            *cell = std::string(r.Bytes(4096));
        }
        rows.push_back(std::move(row));
    }
    SetAutoRouteZeilen(std::move(rows));
}

} // namespace

std::span<const TapTable> TapTables() {
    return Tables();
}

int TapTableOf(const void* table) {
    const auto& tables = Tables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].table == table) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const char* BlobName(Blob blob) {
    switch (blob) {
    case Blob::Globals:
        return "Globale Werte";
    case Blob::Atomics:
        return "Fensterzustand";
    case Blob::Config:
        return "Einstellungen";
    case Blob::CommandLists:
        return "Befehlslisten";
    case Blob::Hardware:
        return "Schnittstelle";
    case Blob::Singles:
        return "Stellpult";
    case Blob::AutoRoutes:
        return "Autorouten";
    case Blob::TrainRuns:
        return "Zugläufe";
    }
    return "?";
}

bool BlobByGeneration(Blob blob) {
    return blob == Blob::AutoRoutes || blob == Blob::TrainRuns;
}

std::uint64_t BlobGeneration(Blob blob) {
    switch (blob) {
    case Blob::AutoRoutes:
        return AutoRouteGeneration();
    case Blob::TrainRuns:
        return ZugLaeufe.Generation();
    default:
        return 0;
    }
}

std::string BuildBlob(Blob blob, TvarexHard& hard) {
    std::string out;
    BuildBlob(blob, hard, out);
    return out;
}

namespace {

// The train list's bytes: its length, then each train. They are kept with the list they were
// built from and built again only when the list differs: the groups are built at every taking
// of the lock, the list changes only when the window rebuilds it. (Per thread: the recorder
// builds on the control thread, a picture on the window thread.)
void AppendTrainList(std::string& out) {
    thread_local std::vector<int> builtFrom;
    thread_local std::string built;
    if (built.empty() || TrainList != builtFrom) {
        built.clear();
        TByteWriter w(built);
        w.Unsigned(TrainList.size());
        for (int t : TrainList) {
            w.Signed(t);
        }
        builtFrom = TrainList;
    }
    out += built;
}

} // namespace

void BuildBlob(Blob blob, TvarexHard& hard, std::string& out) {
    out.clear();
    switch (blob) {
    case Blob::Globals:
        BuildGlobals(out);
        return;
    case Blob::Atomics:
        BuildAtomics(WidgetCopies(), out);
        AppendTrainList(out);
        return;
    case Blob::Config: {
        BuildAtomics(ConfigValues(), out);
        for (int k = 1; k <= 32; ++k) {
            const std::int32_t x = KartenImpulse[k].load();
            out.append(reinterpret_cast<const char*>(&x), sizeof x);
        }
        return;
    }
    case Blob::CommandLists:
        SaveCommandLists(out);
        return;
    case Blob::Hardware: {
        for (WindowValue<std::uint16_t>* n : HardwareCounts(hard)) {
            const std::uint16_t x = n->load();
            out.append(reinterpret_cast<const char*>(&x), sizeof x);
        }
        out.push_back(static_cast<char>(hard.LptModus.load()));
        out.push_back(static_cast<char>(hard.LedNurAenderung.load()));
        return;
    }
    case Blob::Singles:
        out.append(reinterpret_cast<const char*>(&Stellpult), sizeof Stellpult);
        out.append(reinterpret_cast<const char*>(&ZugSpeicherPos), sizeof ZugSpeicherPos);
        return;
    case Blob::AutoRoutes:
        BuildAutoRoutes(out);
        return;
    case Blob::TrainRuns:
        BuildTrainRuns(out);
        return;
    }
}

void ApplyBlob(Blob blob, std::string_view bytes, TvarexHard& hard) {
    switch (blob) {
    case Blob::Globals:
        ApplyValues(GlobalValues(), bytes);
        return;
    case Blob::Atomics: {
        TByteReader r(ApplyAtomics(WidgetCopies(), bytes));
        std::vector<int> trains;
        const std::uint64_t n = r.Unsigned(100000);
        for (std::uint64_t i = 0; i < n; ++i) {
            trains.push_back(Narrow<int>(r.Signed()));
        }
        // The list as the window wrote it, without counting a new generation: the globals hold
        // the generation the cycle saw.
        TrainList = std::move(trains);
        return;
    }
    case Blob::Config: {
        const std::string_view rest = ApplyAtomics(ConfigValues(), bytes);
        if (rest.size() != 32 * 4) {
            throw TapeError("Einstellungen falscher Länge");
        }
        for (int k = 1; k <= 32; ++k) {
            std::int32_t x = 0;
            std::memcpy(&x, rest.data() + 4 * (k - 1), sizeof x);
            KartenImpulse[k].store(x);
        }
        return;
    }
    case Blob::CommandLists:
        LoadCommandLists(bytes);
        return;
    case Blob::Hardware: {
        const auto counts = HardwareCounts(hard);
        if (bytes.size() != counts.size() * 2 + 2) {
            throw TapeError("Schnittstelle falscher Länge");
        }
        for (std::size_t i = 0; i < counts.size(); ++i) {
            std::uint16_t x = 0;
            std::memcpy(&x, bytes.data() + 2 * i, sizeof x);
            counts[i]->store(x);
        }
        hard.LptModus = static_cast<std::uint8_t>(bytes[bytes.size() - 2]);
        hard.LedNurAenderung = static_cast<std::uint8_t>(bytes.back());
        return;
    }
    case Blob::Singles:
        if (bytes.size() != sizeof Stellpult + sizeof ZugSpeicherPos) {
            throw TapeError("Stellpult falscher Länge");
        }
        std::memcpy(static_cast<void*>(&Stellpult), bytes.data(), sizeof Stellpult);
        std::memcpy(static_cast<void*>(&ZugSpeicherPos), bytes.data() + sizeof Stellpult,
                    sizeof ZugSpeicherPos);
        return;
    case Blob::AutoRoutes:
        ApplyAutoRoutes(bytes);
        return;
    case Blob::TrainRuns:
        ApplyTrainRuns(bytes);
        return;
    }
    throw TapeError("unbekannte Wertegruppe");
}

std::string BlobFieldName(Blob blob, std::size_t offset) {
    switch (blob) {
    case Blob::Globals:
        return ValueName(GlobalValues(), offset);
    case Blob::Atomics:
        if (offset / 4 < WidgetCopies().size()) {
            return WidgetCopies()[offset / 4].name;
        }
        return "TrainList";
    case Blob::Config:
        if (offset / 4 < ConfigValues().size()) {
            return ConfigValues()[offset / 4].name;
        }
        return "KartenImpulse[" + std::to_string((offset / 4 - ConfigValues().size()) + 1) + "]";
    case Blob::Hardware: {
        // The chain lengths and ports two bytes each, then the two option bytes.
        constexpr std::size_t kCounts = std::size(kHardwareNames) - 2;
        const std::size_t k = offset < 2 * kCounts ? offset / 2 : kCounts + offset - 2 * kCounts;
        return kHardwareNames[std::min<std::size_t>(k, std::size(kHardwareNames) - 1)];
    }
    case Blob::Singles:
        if (offset < sizeof Stellpult) {
            return "Stellpult." + FieldNameAt(RecordFields<TvarexPult>(), offset);
        }
        return "ZugSpeicherPos." +
               FieldNameAt(RecordFields<TvarexZugSpeicher>(), offset - sizeof Stellpult);
    default:
        return "Byte " + std::to_string(offset);
    }
}

void BuildPicture(TvarexHard& hard, const TCycleStateIo& cycle, std::string& out) {
    TByteWriter w(out);
    w.Unsigned(LayoutFileSize());
    AppendLayoutFile(out);
    w.Bytes(hard.SaveState());
    w.Bytes(cycle.SaveCycleState());
    std::string blob;
    for (int b = 0; b < kBlobs; ++b) {
        BuildBlob(static_cast<Blob>(b), hard, blob);
        w.Bytes(blob);
    }
}

std::string RecordSignature() {
    std::string s;
    for (const TapTable& t : Tables()) {
        s += t.name;
        s += ":" + std::to_string(t.size) + ":" + std::to_string(t.fields.size()) + ";";
    }
    for (const Value& v : GlobalValues()) {
        s += v.name;
        s += ":" + std::to_string(v.size) + ";";
    }
    for (const char* name : kHardwareNames) {
        s += name;
        s += ";";
    }
    for (const auto* list : {&WidgetCopies(), &ConfigValues()}) {
        for (const AtomicValue& v : *list) {
            s += v.name;
            s += ";";
        }
    }
    s += "Pult:" + std::to_string(sizeof(TvarexPult)) +
         ";Speicher:" + std::to_string(sizeof(TvarexZugSpeicher)) +
         ";Lauf:" + std::to_string(sizeof(TvarexZLauf)) + ":" +
         std::to_string(sizeof(TvarexZNummerImage)) +
         ";Datei:" + std::to_string(kEmptyLayoutFileBytes);
    // A short fingerprint of it: FNV-1a, 64 bits, as hex.
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) {
        h = (h ^ c) * 1099511628211ULL;
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i) {
        hex[static_cast<std::size_t>(i)] = digits[h & 15];
        h >>= 4;
    }
    return hex;
}

const char* StageName(CyclePart part) {
    switch (part) {
    case CyclePart::Start:
        return "Start Thread-Schleife";
    case CyclePart::Second:
        return "Sekundentakt";
    case CyclePart::ScanPause:
        return "Pause der Abfrage";
    case CyclePart::Inputs:
        return "Eingänge";
    case CyclePart::Blocks:
        return "Block";
    case CyclePart::Detectors:
        return "Melder";
    case CyclePart::Turnouts:
        return "Weiche";
    case CyclePart::Tracks:
        return "Gleise";
    case CyclePart::Crossings:
        return "BahnUG";
    case CyclePart::Leds:
        return "LEDs";
    case CyclePart::Routes:
        return "Fahrstrassen";
    case CyclePart::CrossingTest:
        return "BahnUG-Test";
    case CyclePart::ShortCircuits:
        return "Kurzschluss";
    case CyclePart::Encoder:
        return "Drehregler";
    case CyclePart::Pulses:
        return "Schalten auslösen";
    case CyclePart::Keys:
        return "Tasten";
    case CyclePart::Drive:
        return "Fahren";
    case CyclePart::BlockOutputs:
        return "Blockausgänge";
    case CyclePart::Release:
        return "Ende des Zyklus";
    case CyclePart::End:
        return "Ende";
    }
    return "?";
}

std::string TimeText(std::int64_t ms) {
    char text[32];
    const auto v = static_cast<long long>(ms < 0 ? 0 : ms);
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", v / 3600000, v / 60000 % 60,
                  v / 1000 % 60, v % 1000);
    return text;
}

} // namespace varex::flight
