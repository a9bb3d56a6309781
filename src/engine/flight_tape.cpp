/*
 * Turns the program's live state into bytes and back: table records through one row of functions
 * per table, the other values group by group, and everything together as one picture. BuildGroup
 * and ApplyGroup are a pair, so an order or size changed in one must change in the other. Most
 * records travel as raw memory, which only a program with the same record layout can read back;
 * RecordSignature condenses that layout into a short text to compare. CycleCheck stands apart:
 * bytes go in through Add, and Value gives the check number of all of them so far. Tables, train
 * runs and desk values are globals used directly, and no lock is taken around them here.
 */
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
// Odd, so multiplying by it modulo 2^64 is reversible: two different inputs never give the same
// product.
constexpr std::uint64_t kCheckPrime = 0x9E3779B97F4A7C15ULL;
// Copies the eight bytes because p may point anywhere in the data, also where a 64-bit word may
// not be read directly. The word is in the machine's byte order, so the check number depends on it
// too.
std::uint64_t CheckWord(const unsigned char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}
// Carries the high bits down into the low ones, which a multiplication alone never does. Each of
// the three steps is reversible, so no difference between two values is lost here.
std::uint64_t CheckMix(std::uint64_t h) {
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return h;
}
} // namespace

// Takes 32 bytes, one 8-byte word for each of the four lanes, which don't depend on one another.
// The rotation by 31 brings the well-mixed high bits down, so that the next multiplication spreads
// them again. For a given lane value, a changed word always gives a changed lane.
void CycleCheck::Block(const unsigned char* block) {
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t h = (lane_[k] ^ CheckWord(block + 8 * k)) * kCheckPrime;
        lane_[k] = (h << 31) | (h >> 33);
    }
}

// The result doesn't depend on how the bytes are cut into calls: an incomplete block waits in
// carry_ until later bytes fill it. With a carry of the 32 bytes that Block reads, 10 bytes and
// then 30 make one block of 10 + 22 and leave 8 waiting.
void CycleCheck::Add(const char* bytes, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    length_ += size;
    if (carried_ > 0) {
        const std::size_t take = std::min(size, sizeof carry_ - carried_);
        std::memcpy(carry_ + carried_, p, take);
        carried_ += take;
        p += take;
        size -= take;
        // Still no full block: the bytes stay in carry_, and the code below must not run, since it
        // would set carried_ to the remaining size, 0, and lose them.
        if (carried_ < sizeof carry_) {
            return;
        }
        Block(carry_);
        carried_ = 0;
    }
    for (; size >= sizeof carry_; p += sizeof carry_, size -= sizeof carry_) {
        Block(p);
    }
    // Less than a block is left and carry_ is empty by now, so the rest goes to its start.
    std::memcpy(carry_, p, size);
    carried_ = size;
}

// Changes nothing in the object, so it can be asked between two calls of Add. The length goes in
// first, and the lanes are chained one after the other, so that the same lane values in another
// order give another result.
std::uint32_t CycleCheck::Value() const {
    std::uint64_t h = length_ * kCheckPrime;
    for (const std::uint64_t lane : lane_) {
        h = CheckMix(h ^ lane) * kCheckPrime;
    }
    // The bytes of the unfinished block are in no lane yet; without this step a change in the last
    // few bytes would go unnoticed.
    for (std::size_t k = 0; k < carried_; ++k) {
        h = (h ^ carry_[k]) * kCheckPrime;
    }
    h = CheckMix(h);
    // Folds the upper half into the lower one, so that all 64 bits count in the 32 returned.
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

namespace {

// ---- the tables

template <auto& Tab> struct Ops {
    using Table = std::remove_reference_t<decltype(Tab)>;
    using T = std::remove_cvref_t<decltype(std::as_const(Tab)[0])>;
    // Tells the two sorts of table apart by whether the type has a length of its own: those are of
    // fixed size and also have a low bound, the others are asked for their length at run time and
    // count from 0.
    static constexpr bool kFixed = requires { Table::length; };

    static int Count() {
        if constexpr (kFixed) {
            return static_cast<int>(Table::length);
        } else {
            return Tab.Length();
        }
    }
    // as_const picks the reading access; the plain operator[] is left to Write. The pointer leads
    // into the table itself, so it holds only as long as the table keeps its storage.
    static const unsigned char* Read(int i) {
        return reinterpret_cast<const unsigned char*>(&std::as_const(Tab)[i]);
    }
    static void Write(int i, std::string_view bytes) {
        // Checked before the table is touched: a record of another size would be half overwritten
        // or read past the end of the bytes.
        if (bytes.size() != sizeof(T)) {
            throw RangeError();
        }
        T& item = Tab[i];
        std::memcpy(static_cast<void*>(&item), bytes.data(), sizeof(T));
    }
    // The records lie one behind the other from data() on, so one copy takes the whole table: 100
    // records of 40 bytes give 4000 bytes, an empty table an empty string.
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
    // The values go into TapTable by position, so their order here must follow its declaration.
    static TapTable Entry(const char* name) {
        return {name,   &Tab,   RecordFields<T>(), sizeof(T), Low(), &Count, &Read,
                &Write, &Whole, &Replace};
    }
};

// The order is part of the format: TapTableOf gives a table's place in this list as its number,
// and RecordSignature goes through the list in the same order. A table moved or put in between
// changes the numbers of those after it.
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

// ---- groups of values: the recorded kinds of the state's declaration (engine/engine_state.h),
// and the hardware component's chain lengths and interface port

// The kind of the state's rows a group holds (Globals, Window, Settings).
bool DeclaredGroup(Group group, TStateKind& kind) {
    switch (group) {
    case Group::Globals:
        kind = TStateKind::Cycle;
        return true;
    case Group::Window:
        kind = TStateKind::Window;
        return true;
    case Group::Settings:
        kind = TStateKind::Setting;
        return true;
    default:
        return false;
    }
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

// Writes the number of runs, then for each run its fixed part as raw memory, its number of steps
// and the steps. The steps lie in a table of their own, outside the fixed part, so a raw copy of
// the whole object would not carry them.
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

// Reads what BuildTrainRuns writes into a table of its own and swaps it in at the end, so an
// exception on the way leaves ZugLaeufe as it was. The counts are read with the tables' greatest
// lengths as limits.
void ApplyTrainRuns(std::string_view bytes) {
    TByteReader r(bytes);
    GrowTable<TvarexZNummer> runs;
    const auto n = static_cast<int>(r.Unsigned(GrowTable<TvarexZNummer>::maxLength));
    runs.SetLength(n);
    for (int i = 0; i < n; ++i) {
        TvarexZNummer& run = runs[i];
        // Only the fixed part is overwritten; copying over the whole object would destroy the
        // inner workings of its ZLauf table.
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
        // ApplyAutoRoutes reads the four cells in this same order; nothing in the bytes says which
        // cell is which.
        for (const std::string* cell : {&row.Zug, &row.Block, &row.RouteV, &row.RouteR}) {
            w.Bytes(*cell);
        }
    }
}

// Gathers all rows before handing them over, so bytes that fail halfway leave the present routes
// alone. The limits are a million rows and 4096 bytes a cell.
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

// Compares addresses, not names or contents, so the table itself must be passed, not a copy; -1
// when it isn't one of the recorded ones.
int TapTableOf(const void* table) {
    const auto& tables = Tables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].table == table) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const char* GroupName(Group group) {
    switch (group) {
    case Group::Globals:
        return "Globale Werte";
    case Group::Window:
        return "Fensterzustand";
    case Group::Settings:
        return "Einstellungen";
    case Group::CommandLists:
        return "Befehlslisten";
    case Group::Hardware:
        return "Schnittstelle";
    case Group::Singles:
        return "Stellpult";
    case Group::AutoRoutes:
        return "Autorouten";
    case Group::TrainRuns:
        return "Zugläufe";
    }
    return "?";
}

// For these two groups GroupGeneration gives a real counter. For the others it gives a constant 0,
// so an equal number says nothing there about whether their values changed.
bool GroupByGeneration(Group group) {
    return group == Group::AutoRoutes || group == Group::TrainRuns;
}

std::uint64_t GroupGeneration(Group group) {
    switch (group) {
    case Group::AutoRoutes:
        return AutoRouteGeneration();
    case Group::TrainRuns:
        return ZugLaeufe.Generation();
    default:
        return 0;
    }
}

std::string BuildGroup(Group group, TvarexHard& hard) {
    std::string out;
    BuildGroup(group, hard, out);
    return out;
}

// Replaces what out held. A caller that passes the same string again, as BuildPicture does, can
// reuse its room instead of allocating for each group.
void BuildGroup(Group group, TvarexHard& hard, std::string& out) {
    out.clear();
    if (TStateKind kind; DeclaredGroup(group, kind)) {
        SaveState(kind, out);
        return;
    }
    switch (group) {
    case Group::Globals:
    case Group::Window:
    case Group::Settings:
        return; // (the state's declaration, above)
    case Group::CommandLists:
        SaveCommandLists(out);
        return;
    case Group::Hardware: {
        // 14 values of two bytes and the two option bytes below make 30 bytes, the length
        // ApplyGroup insists on.
        for (WindowValue<std::uint16_t>* n : HardwareCounts(hard)) {
            const std::uint16_t x = n->load();
            out.append(reinterpret_cast<const char*>(&x), sizeof x);
        }
        out.push_back(static_cast<char>(hard.LptModus.load()));
        out.push_back(static_cast<char>(hard.LedNurAenderung.load()));
        return;
    }
    case Group::Singles:
        out.append(reinterpret_cast<const char*>(&Stellpult), sizeof Stellpult);
        out.append(reinterpret_cast<const char*>(&ZugSpeicherPos), sizeof ZugSpeicherPos);
        return;
    case Group::AutoRoutes:
        BuildAutoRoutes(out);
        return;
    case Group::TrainRuns:
        BuildTrainRuns(out);
        return;
    }
}

// Puts a group built by BuildGroup back into the live state. The groups copied as raw memory are
// checked for their exact length first, so that a wrong length changes nothing.
void ApplyGroup(Group group, std::string_view bytes, TvarexHard& hard) {
    if (TStateKind kind; DeclaredGroup(group, kind)) {
        LoadState(kind, bytes);
        return;
    }
    switch (group) {
    case Group::Globals:
    case Group::Window:
    case Group::Settings:
        return; // (the state's declaration, above)
    case Group::CommandLists:
        LoadCommandLists(bytes);
        return;
    case Group::Hardware: {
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
    case Group::Singles:
        if (bytes.size() != sizeof Stellpult + sizeof ZugSpeicherPos) {
            throw TapeError("Stellpult falscher Länge");
        }
        std::memcpy(static_cast<void*>(&Stellpult), bytes.data(), sizeof Stellpult);
        std::memcpy(static_cast<void*>(&ZugSpeicherPos), bytes.data() + sizeof Stellpult,
                    sizeof ZugSpeicherPos);
        return;
    case Group::AutoRoutes:
        ApplyAutoRoutes(bytes);
        return;
    case Group::TrainRuns:
        ApplyTrainRuns(bytes);
        return;
    }
    // Reached only with a number that is no Group, since each case above returns.
    throw TapeError("unbekannte Wertegruppe");
}

// Turns a byte's place in a group's bytes into the name of the value there, for instance to say
// where two states differ. Groups without a fixed layout give just the number of the byte.
std::string GroupFieldName(Group group, std::size_t offset) {
    if (TStateKind kind; DeclaredGroup(group, kind)) {
        // (The group as the replay has it now: a value's place within it is the same.)
        std::string bytes;
        SaveState(kind, bytes);
        const std::string name = StateNameAt(kind, bytes, offset);
        return name.empty() ? "Byte " + std::to_string(offset) : name;
    }
    switch (group) {
    case Group::Hardware: {
        // The chain lengths and ports two bytes each, then the two option bytes.
        constexpr std::size_t kCounts = std::size(kHardwareNames) - 2;
        // Offset 5 is the second byte of value 2, MelderAnzahl; offset 28 gives 14 + 28 - 28 = 14,
        // LptModus, and 29 gives LedNurAenderung. Anything beyond is held at the last name.
        const std::size_t k = offset < 2 * kCounts ? offset / 2 : kCounts + offset - 2 * kCounts;
        return kHardwareNames[std::min<std::size_t>(k, std::size(kHardwareNames) - 1)];
    }
    case Group::Singles:
        if (offset < sizeof Stellpult) {
            return "Stellpult." + FieldNameAt(RecordFields<TvarexPult>(), offset);
        }
        return "ZugSpeicherPos." +
               FieldNameAt(RecordFields<TvarexZugSpeicher>(), offset - sizeof Stellpult);
    default:
        return "Byte " + std::to_string(offset);
    }
}

// Appends to out without clearing it, so a caller can put a header before the picture. The groups
// follow in the order of their numbers, without a name or number of their own, so a reader must
// take them in exactly this order.
void BuildPicture(TvarexHard& hard, const TCycleStateIo& cycle, std::string& out) {
    TByteWriter w(out);
    // The layout file is appended straight to out, without a copy of its own, so its size has to
    // be written beforehand. It must be exactly what AppendLayoutFile then adds, or everything
    // after it is read from the wrong place.
    w.Unsigned(LayoutFileSize());
    AppendLayoutFile(out);
    w.Bytes(hard.SaveState());
    w.Bytes(cycle.SaveCycleState());
    std::string group;
    for (int b = 0; b < kGroups; ++b) {
        BuildGroup(static_cast<Group>(b), hard, group);
        w.Bytes(group);
    }
}

namespace {

// Kind 2, number 10, text "ab" and a rule give "2,10,ab,R;". Of the rule only its presence counts:
// an address could differ from one start to the next and would change the signature with it.
void AppendValue(std::string& s, const TFieldValue& v) {
    s += std::to_string(static_cast<int>(v.kind)) + "," + std::to_string(v.number) + "," + v.text +
         (v.rule != nullptr ? ",R" : "") + ";";
}

} // namespace

// Calls itself for fields whose entries have fields of their own, in braces. The separators keep
// neighbouring numbers apart: offset 1 with size 23 must not read like offset 12 with size 3.
void AppendFieldsSignature(std::string& s, std::span<const TRecordField> fields) {
    for (const TRecordField& f : fields) {
        s += f.name;
        for (const std::size_t n : {f.offset, f.size, f.elementSize, f.unit}) {
            s += ":" + std::to_string(n);
        }
        for (const int n :
             {f.low, f.innerLow, static_cast<int>(f.type), f.onDelete ? 1 : 0, f.input.min,
              f.input.max, static_cast<int>(f.ref.kind), static_cast<int>(f.ref.kindsOf)}) {
            s += ":" + std::to_string(n);
        }
        s += "[";
        for (const TFieldValue* v : {&f.deflt, &f.load, &f.everyLoad, &f.basic, &f.added}) {
            AppendValue(s, *v);
        }
        for (const TRefLabel* label : {&f.ref.links, &f.ref.users}) {
            s += label->Listed() ? std::string(label->prefix) + label->suffix : std::string();
            s += ";";
        }
        if (!f.entryFields.empty()) {
            s += "{";
            AppendFieldsSignature(s, f.entryFields);
            s += "}";
        }
        s += "]";
    }
}

std::string RecordSignature() {
    // Every table's records field by field (names, places and what the rows say they mean), every
    // recorded value of the state's declaration (name, type, kind), the component's values.
    std::string s;
    for (const TapTable& t : Tables()) {
        s += t.name;
        s += ":" + std::to_string(t.size) + "(";
        AppendFieldsSignature(s, t.fields);
        s += ");";
    }
    for (const TStateRow& row : StateRows()) {
        // Rows without a save function are not recorded, so adding or removing one leaves the
        // signature as it is.
        if (row.save != nullptr) {
            s += std::string(row.name) + ":" + row.type + ":" +
                 std::to_string(static_cast<int>(row.kind)) + ";";
        }
    }
    for (const char* name : kHardwareNames) {
        s += name;
        s += ";";
    }
    s += "Pult(";
    AppendFieldsSignature(s, RecordFields<TvarexPult>());
    s += ");Speicher(";
    AppendFieldsSignature(s, RecordFields<TvarexZugSpeicher>());
    // The train runs are copied as raw memory without a field list in this text, so at least their
    // sizes go in. A change that keeps the sizes doesn't show here.
    s += ");Lauf:" + std::to_string(sizeof(TvarexZLauf)) + ":" +
         std::to_string(sizeof(TvarexZNummerImage)) +
         ";Datei:" + std::to_string(kEmptyLayoutFileBytes);
    // A short fingerprint of it: FNV-1a, 64 bits, as hex.
    std::uint64_t h = 1469598103934665603ULL;
    // Unsigned, because a plain char above 127 could be negative and would then flip the upper
    // bits of h as well.
    for (unsigned char c : s) {
        h = (h ^ c) * 1099511628211ULL;
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    // Fills from the right, lowest four bits first: a value ending in 2f puts f at place 15 and 2
    // at place 14. There are always 16 digits, with leading zeros kept.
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

// Negative times count as 0. 37230045 gives "10:20:30,045". The hours don't wrap at midnight:
// 90000000 gives "25:00:00,000". Even the largest value needs only 13 digits for the hours and so
// fits the buffer.
std::string TimeText(std::int64_t ms) {
    char text[32];
    const auto v = static_cast<long long>(ms < 0 ? 0 : ms);
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", v / 3600000, v / 60000 % 60,
                  v / 1000 % 60, v % 1000);
    return text;
}

} // namespace varex::flight
