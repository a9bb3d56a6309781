#include "engine/flight_recorder.h"

#include "data/datafile.h"
#include "data/layoutwindows.h"
#include "data/signal_tab.h"
#include "data/varexhard.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/flight_tape.h"
#include "engine/self_check.h"
#include "platform/byte_codec.h"
#include "platform/flag_guard.h"
#include "platform/layout_lock.h"
#include "platform/window_value.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace varex {

using namespace flight;

namespace {

// The tape is handed to the store once it holds kTapeHandOver bytes (or the store's
// kHandOverMs have passed);
// the store's room (TFlightStore::kRoom) is reserved for it anew, when the string the store gave
// back has less.
constexpr std::size_t kTapeHandOver = std::size_t{64} << 10;
static_assert(kTapeHandOver < TFlightStore::kRoom);
constexpr char kCycleTag = static_cast<char>(flight::kCycle);
constexpr char kUnlockTag = static_cast<char>(flight::kUnlock);
constexpr char kRelockTag = static_cast<char>(flight::kRelock);
constexpr char kInputSameTag = static_cast<char>(flight::kChainInSame);
// Groups of values numbered on the tape after the tables.
constexpr int kGroupTable = 100;

std::string Hex(unsigned v, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "$%0*X", digits, v);
    return text;
}

// The first byte from `from` on (before `to`) in which a differs from b, `to` when none does:
// eight bytes at a time, as most of what is compared is alike.
std::size_t FirstDifference(const unsigned char* a, const unsigned char* b, std::size_t from,
                            std::size_t to) {
    std::size_t i = from;
    for (std::uint64_t x = 0, y = 0; i + 8 <= to; i += 8) {
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) {
            const std::uint64_t d = x ^ y; // the bytes lie in memory order
            return i + static_cast<std::size_t>(std::endian::native == std::endian::little
                                                    ? std::countr_zero(d)
                                                    : std::countl_zero(d)) /
                           8;
        }
    }
    while (i < to && a[i] == b[i]) {
        ++i;
    }
    return i;
}

// The runs of bytes in which now differs from before (runs closer than four bytes joined).
template <typename F>
void Runs(const unsigned char* before, const unsigned char* now, std::size_t size, F f) {
    std::size_t i = 0;
    while (i < size) {
        i = FirstDifference(before, now, i, size);
        if (i >= size) {
            break;
        }
        std::size_t end = i + 1;
        std::size_t same = 0;
        for (std::size_t j = end; j < size && same < 4; ++j) {
            if (before[j] != now[j]) {
                end = j + 1;
                same = 0;
            } else {
                ++same;
            }
        }
        f(i, end - i);
        i = end;
    }
}

std::string RecordName(int table, long long index) {
    if (table >= kGroupTable) {
        return GroupName(static_cast<Group>(table - kGroupTable));
    }
    const auto tables = TapTables();
    if (table < 0 || table >= static_cast<int>(tables.size())) {
        return "Tabelle " + std::to_string(table);
    }
    return std::string(tables[static_cast<std::size_t>(table)].name) + "[" + std::to_string(index) +
           "]";
}

std::string FieldName(int table, std::size_t offset) {
    if (table >= kGroupTable) {
        return GroupFieldName(static_cast<Group>(table - kGroupTable), offset);
    }
    const auto tables = TapTables();
    if (table < 0 || table >= static_cast<int>(tables.size())) {
        return "Byte " + std::to_string(offset);
    }
    return FieldNameAt(tables[static_cast<std::size_t>(table)].fields, offset);
}

// A chain the hardware component writes whole, and one of its elements, in words.
std::string ChainName(unsigned chain) {
    if (chain >= 1 && chain <= 3) {
        return "LED-Kette " + std::to_string(chain);
    }
    return chain == static_cast<unsigned>(TChainIo::Chain::Blocks)
               ? "Blockkette"
               : "Kette " + std::to_string(chain);
}
std::string ChainElements(unsigned chain, std::size_t n) {
    return std::to_string(n) + (chain == static_cast<unsigned>(TChainIo::Chain::Blocks)
                                    ? (n == 1 ? " Block" : " Blöcke")
                                    : (n == 1 ? " LED" : " LEDs"));
}

// Where a written chain differs from the recorded one, in words ("" when the two are not writes
// of one chain).
std::string DescribeChainDifference(std::string_view recorded, std::string_view produced) {
    if (recorded.empty() || recorded[0] != static_cast<char>(kChainOut) || produced.empty() ||
        produced[0] != static_cast<char>(kChainOut)) {
        return {};
    }
    try {
        TByteReader a(recorded.substr(1));
        TByteReader b(produced.substr(1));
        const unsigned chain = a.Byte();
        if (b.Byte() != chain) {
            return {};
        }
        const std::string name = ChainName(chain);
        const unsigned paWas = a.Byte();
        const unsigned paIs = b.Byte();
        const std::string_view was = a.Bytes();
        const std::string_view is = b.Bytes();
        if (paWas != paIs) {
            return name + ", Spulenstrom (Port $0300): aufgezeichnet " + Hex(paWas, 2) +
                   ", jetzt " + Hex(paIs, 2);
        }
        if (was.size() != is.size()) {
            return name + ": aufgezeichnet " + ChainElements(chain, was.size()) + ", jetzt " +
                   ChainElements(chain, is.size());
        }
        for (std::size_t k = 0; k < was.size(); ++k) {
            if (was[k] != is[k]) {
                const bool blocks = chain == static_cast<unsigned>(TChainIo::Chain::Blocks);
                auto value = [blocks](char v) {
                    const auto u = static_cast<unsigned char>(v);
                    return blocks ? Hex(u, 2) : std::to_string(u);
                };
                return name + ", " + (blocks ? "Block " : "LED ") + std::to_string(k + 1) +
                       ": aufgezeichnet " + value(was[k]) + ", jetzt " + value(is[k]);
            }
        }
    } catch (const ByteCodecError&) {
    }
    return {};
}

// One event of the tape in words ("Port $0300 geschrieben: $05"). For a record, `field` names the
// field at that offset of its new bytes (SIZE_MAX: the first changed).
std::string Describe(std::string_view bytes, std::size_t field = SIZE_MAX) {
    try {
        TByteReader r(bytes);
        const std::uint8_t tag = r.Byte();
        if (tag >= kShortOut && tag < kShortOut + 8) {
            return "Port " + Hex(0x300u + (tag - kShortOut), 4) +
                   " geschrieben: " + Hex(r.Byte(), 2);
        }
        if (tag >= kShortIn && tag < kShortIn + 8) {
            return "Port " + Hex(0x300u + (tag - kShortIn), 4) + " gelesen";
        }
        switch (tag) {
        case kCycle:
            return "Beginn eines Zyklus";
        case kRelock:
            return "Ende der Pause der Abfrage";
        case kUnlock:
            return "Pause der Abfrage";
        case kPart:
            return "Stufe „" + std::string(StageName(static_cast<CyclePart>(r.Byte()))) + "“";
        case kClock:
            return "Uhr gelesen";
        case kNow:
            return "Datum und Uhrzeit gelesen";
        case kPortIn:
            return "Port " + Hex(static_cast<unsigned>(r.Unsigned()), 4) + " gelesen";
        case kPortInError:
            return "Port " + Hex(static_cast<unsigned>(r.Unsigned()), 4) + " abgewiesen";
        case kPortOutError:
            return "Schreiben abgewiesen";
        case kPortOut: {
            const auto port = static_cast<unsigned>(r.Unsigned());
            return "Port " + Hex(port, 4) + " geschrieben: " + Hex(r.Byte(), 2);
        }
        case kChainOut: {
            const unsigned chain = r.Byte();
            r.Byte();
            return ChainName(chain) + " geschrieben (" + ChainElements(chain, r.Bytes().size()) +
                   ")";
        }
        case kChainSame:
            return ChainName(r.Byte()) + " geschrieben wie zuvor";
        case kChainInSame:
            return "Eingangskette gelesen wie zuvor";
        case kChainIn: {
            r.Byte();
            const std::uint64_t n = r.Unsigned();
            const std::size_t got = r.Bytes().size();
            if (got < n) {
                return "Eingangskette gelesen, nach " + std::to_string(got) + " von " +
                       std::to_string(n) + " Bytes abgewiesen";
            }
            return "Eingangskette gelesen (" + std::to_string(n) + " Bytes)";
        }
        case kRecordOut: {
            const auto table = static_cast<int>(r.Unsigned());
            const long long index = r.Signed();
            const std::uint64_t runs = r.Unsigned();
            std::string text = RecordName(table, index);
            for (std::uint64_t k = 0; k < runs; ++k) {
                const std::size_t offset = static_cast<std::size_t>(r.Unsigned());
                const std::string_view now = r.Bytes();
                const bool wanted =
                    field == SIZE_MAX ? k == 0 : field >= offset && field < offset + now.size();
                if (wanted) {
                    const std::size_t at = field == SIZE_MAX ? offset : field;
                    return text + "." + FieldName(table, at) + " (Byte " + std::to_string(at) +
                           ") wird " + Hex(static_cast<unsigned char>(now[at - offset]), 2);
                }
            }
            return text + " ändert sich";
        }
        case kImageOut: {
            const auto image = static_cast<std::size_t>(r.Unsigned());
            const long long index = r.Signed();
            const unsigned value = r.Byte();
            static const char* const names[] = {
                "BlockDat",  "BlockKZ",   "WeichenLage", "SignalDat", "EinDat",
                "BlockEin",  "HBlockEin", "BlockMel",    "HBlockMel", "MelderBelegt",
                "TasterEin", "Led1Dat",   "Led2Dat",     "Led3Dat"};
            return std::string("Abbild ") + (image < std::size(names) ? names[image] : "?") + "[" +
                   std::to_string(index) + "] wird " + std::to_string(value);
        }
        case kEnd:
            return "Ende des Zyklus";
        case kView:
            return "Ansicht der Fenster";
        default:
            return "Eintrag '" + std::string(1, static_cast<char>(tag)) + "'";
        }
    } catch (const ByteCodecError&) {
        return "Ende der Aufzeichnung";
    }
}

// The length of the event at the start of bytes (0: cannot be read).
std::size_t EventLength(std::string_view bytes) {
    try {
        TByteReader r(bytes);
        const std::uint8_t tag = r.Byte();
        if ((tag >= kShortOut && tag < kShortOut + 8)) {
            r.Byte();
        } else if (tag >= kShortIn && tag < kShortIn + 8) {
            r.Byte();
        } else {
            switch (tag) {
            case kCycle:
            case kRelock:
            case kUnlock:
            case kChainInSame:
                break;
            case kPart:
                r.Byte();
                break;
            case kClock:
                r.Signed();
                break;
            case kNow:
                r.Double();
                break;
            case kPortIn:
            case kPortOut:
                r.Unsigned();
                r.Byte();
                break;
            case kPortInError:
                r.Unsigned();
                r.Bytes();
                break;
            case kPortOutError:
                r.Bytes();
                break;
            case kChainOut:
                r.Byte();
                r.Byte();
                r.Bytes();
                break;
            case kChainSame:
                r.Byte();
                break;
            case kChainIn: {
                r.Byte();
                const std::uint64_t n = r.Unsigned();
                if (r.Bytes().size() < n) {
                    r.Bytes();
                }
                break;
            }
            case kRecordOut: {
                r.Unsigned();
                r.Signed();
                const std::uint64_t runs = r.Unsigned();
                for (std::uint64_t k = 0; k < runs; ++k) {
                    r.Unsigned();
                    r.Bytes();
                }
                break;
            }
            case kImageOut:
                r.Unsigned();
                r.Signed();
                r.Byte();
                break;
            case kEnd:
                r.Unsigned();
                break;
            case kView:
                for (int p = 0; p < kViewParts; ++p) {
                    r.Unsigned();
                }
                break;
            default:
                return 0;
            }
        }
        return r.Position();
    } catch (const ByteCodecError&) {
        return 0;
    }
}

} // namespace

std::string TReplayDifference::Text() const {
    return "Zyklus " + std::to_string(cycle) + " (" + TimeText(time) + "), Stufe „" +
           StageName(part) + "“: " + what;
}

std::string FlightSessionName(TDateTime now) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(now, y, mo, d);
    DecodeTime(now, h, mi, s, ms);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", y, mo, d, h, mi, s);
    return text;
}

// ---- what the tap noted ----------------------------------------------------------------------

struct TFlightRecorder::Noted {
    struct Entry {
        int table;
        long long index;
        std::size_t at; // its bytes before, in `before`
        std::size_t size;
    };
    std::vector<Entry> entries;
    std::string before;
    std::vector<std::pair<int, std::string>> wholes; // tables opened as a whole, as before
    // Per table, per element: the part (its epoch) in which it was last noted.
    std::vector<std::vector<std::uint32_t>> stamps;
    std::uint32_t epoch = 1;
    const void* lastTable = nullptr;
    int lastId = -1;
    // the window thread's
    std::vector<std::pair<int, long long>> window;
    std::vector<int> windowWhole;

    int Id(const void* table) {
        if (table != lastTable) {
            lastTable = table;
            lastId = TapTableOf(table);
        }
        return lastId;
    }
    // True the first time (table, index) is noted in this part (table: a watched table's
    // number; index: an element of it, which the table has checked).
    bool First(int table, long long index) {
        if (static_cast<std::size_t>(table) >= stamps.size()) {
            stamps.resize(static_cast<std::size_t>(table) + 1);
        }
        std::vector<std::uint32_t>& stamp = stamps[static_cast<std::size_t>(table)];
        if (index < 0 || index > 0xFFFF) {
            return true; // (no table has such elements)
        }
        const auto k = static_cast<std::size_t>(index);
        if (k >= stamp.size()) {
            stamp.resize(k + 1, 0);
        }
        if (stamp[k] == epoch) {
            return false;
        }
        stamp[k] = epoch;
        return true;
    }
    void NextPart() {
        entries.clear();
        before.clear();
        wholes.clear();
        NextEpoch();
    }
    // A part that noted nothing has nothing to clear: only its epoch ends.
    void NextEpoch() {
        if (++epoch == 0) {
            for (std::vector<std::uint32_t>& stamp : stamps) {
                std::fill(stamp.begin(), stamp.end(), 0);
            }
            epoch = 1;
        }
    }
};

// ---- the clock and the port in front of the program's -----------------------------------------

// Set on the cycle's thread while the port backend works within one access: what it does then
// (an emulated board that reads the clock) is none of the cycle's inputs. A flag of the thread,
// not of the recorder, so that an access costs no shared write.
thread_local bool inPortBackend = false;

class TFlightRecorder::TapClock : public Clock {
public:
    TapClock(TFlightRecorder& r, Clock& inner) : r_(r), inner_(inner) {}
    std::int64_t TimeOfDayMs() override {
        if (r_.active_.load(std::memory_order_relaxed) && !inPortBackend && r_.OnCycleThread()) {
            const std::int64_t real = r_.Recording() ? inner_.TimeOfDayMs() : 0;
            return r_.ReadClock(real);
        }
        return inner_.TimeOfDayMs();
    }
    TDateTime Now() override {
        if (r_.active_.load(std::memory_order_relaxed) && !inPortBackend && r_.OnCycleThread()) {
            return r_.ReadNow(r_.Recording() ? inner_.Now() : 0.0);
        }
        return inner_.Now();
    }
    void Sleep(std::int64_t ms) override {
        if (!r_.Recording() && r_.OnCycleThread()) {
            return; // a replay does not wait
        }
        inner_.Sleep(ms);
    }

private:
    TFlightRecorder& r_;
    Clock& inner_;
};

// Marks the port backend's work on this thread while it lives.
struct Aside {
    Aside() : was_(inPortBackend) { inPortBackend = true; }
    ~Aside() { inPortBackend = was_; }
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;
    bool was_;
};

class TFlightRecorder::TapPort : public PortIo {
public:
    TapPort(TFlightRecorder& r, PortIo& backend) : r_(r), backend_(backend) {}
    bool EnablePorts(std::uint16_t first, std::uint16_t last) override {
        return backend_.EnablePorts(first, last);
    }
    // What the backend does within an access (an emulated board that reads the clock) is none
    // of the cycle's inputs.
    std::uint8_t In(std::uint16_t port) override {
        if (r_.active_.load(std::memory_order_relaxed) && r_.OnCycleThread()) {
            return r_.ReadPort(port, [&] {
                Aside aside;
                return backend_.In(port);
            });
        }
        return backend_.In(port);
    }
    void Out(std::uint16_t port, std::uint8_t value) override {
        if (r_.active_.load(std::memory_order_relaxed) && r_.OnCycleThread()) {
            if (port >= 0x300 && port <= 0x307 && r_.Recording()) {
                // The card's own registers (nearly every access): two bytes into the tape's room.
                const char ev[2] = {static_cast<char>(kShortOut + (port - 0x300)),
                                    static_cast<char>(value)};
                r_.Put(ev, 2);
                OutRecorded(port, value);
                return;
            }
            r_.WritePort(port, value);
            if (r_.Recording()) {
                OutRecorded(port, value);
            }
            return;
        }
        backend_.Out(port, value);
    }
    std::string Kind() const override { return backend_.Kind(); }

private:
    // The write on the backend; a refusal goes on the tape after the write (a replay raises it
    // there again).
    void OutRecorded(std::uint16_t port, std::uint8_t value) {
        try {
            Aside aside;
            backend_.Out(port, value);
        } catch (const PortError& e) {
            r_.WriteRefused(e.what());
            throw;
        }
    }

    TFlightRecorder& r_;
    PortIo& backend_;
};

// ---- recording ---------------------------------------------------------------------------------

TFlightRecorder::TFlightRecorder(TvarexHard& hard, TCycleStateIo& cycle, Options options)
    : hard_(hard), cycle_(cycle), options_(std::move(options)), noted_(std::make_unique<Noted>()) {
    store_ = std::make_unique<TFlightStore>(options_.folder, options_.minutes,
                                            FlightSessionName(GetClock().Now()), options_.layout);
}

TFlightRecorder::TFlightRecorder(TvarexHard& hard, TCycleStateIo& cycle,
                                 std::vector<std::string_view> minutes)
    : hard_(hard), cycle_(cycle), noted_(std::make_unique<Noted>()), minutes_(std::move(minutes)) {}

TFlightRecorder::~TFlightRecorder() {
    Stop();
}

bool TFlightRecorder::OnCycleThread() const {
    return std::this_thread::get_id() == cycleThread_;
}

void TFlightRecorder::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    innerClock_ = &GetClock();
    clock_ = std::make_unique<TapClock>(*this, *innerClock_);
    port_ = std::make_unique<TapPort>(*this, hard_.Backend());
    if (store_) {
        // The rooms the control thread writes into, made and touched here on the window thread:
        // its first cycles take no fresh pages either.
        tape_ = store_->Room(TFlightStore::kRoom);
        // The minute's picture is larger than the layout's file (the component's state, the
        // groups): one is built here, once, so that the room is made as large as a picture
        // now is. A picture that outgrew its room would take fresh pages on the control thread,
        // some milliseconds in one cycle.
        std::string room = TFlightStore::Room(LayoutFileSize() + TFlightStore::kRoom);
        {
            LayoutGuard guard(LayoutLock());
            BuildPicture(hard_, cycle_, room);
        }
        // Its string is the room: the picture's length and kRoom beyond it, every page touched.
        room.resize(room.size() + TFlightStore::kRoom);
        store_->PreparePictureRoom(std::move(room));
    }
    SetClock(clock_.get());
    hard_.SetPortTap(port_.get());
    hard_.SetChainIo(this);
    InstallWriteTap(this);
    if (store_) {
        LayoutGuard guard(LayoutLock());
        cycleCompared_ = false;
        LayoutLock().SetReleaseHook(&TFlightRecorder::LockLetGo, this);
    }
}

void TFlightRecorder::Stop() {
    if (!started_) {
        return;
    }
    started_ = false;
    if (store_) {
        LayoutGuard guard(LayoutLock());
        LayoutLock().SetReleaseHook(nullptr, nullptr);
    }
    RemoveWriteTap(this);
    hard_.SetChainIo(nullptr);
    hard_.SetPortTap(nullptr);
    if (&GetClock() == clock_.get()) {
        SetClock(innerClock_);
    }
    active_ = false;
    if (store_) {
        HandOver(true);
        store_->Flush();
    }
}

void TFlightRecorder::NoteEvent(std::string bytes) {
    std::lock_guard lock(eventsMutex_);
    events_.push_back(std::move(bytes));
    eventsPending_.store(true, std::memory_order_release);
}

void TFlightRecorder::Flush() {
    if (!store_) {
        return;
    }
    {
        LayoutGuard guard(LayoutLock());
        HandOver(true);
    }
    store_->Flush();
}

void TFlightRecorder::OutReplayed(std::string_view bytes) {
    if (silent_ || Recording()) {
        return; // (a silent recording keeps nothing)
    }
    if (!running_) {
        return;
    }
    if (at_ + bytes.size() <= recorded_.size() &&
        std::memcmp(recorded_.data() + at_, bytes.data(), bytes.size()) == 0) {
        at_ += bytes.size();
        return;
    }
    // The same record, group or chain changed, but not alike: name the first byte that differs.
    const std::size_t len = EventLength(std::string_view(recorded_).substr(at_));
    const std::string_view recorded = std::string_view(recorded_).substr(at_, len);
    std::string what = DescribeChainDifference(recorded, bytes);
    if (what.empty()) {
        what = DescribeRecordDifference(recorded, bytes);
    }
    if (what.empty()) {
        what = "aufgezeichnet: " + DescribeRecorded(at_) + "; jetzt: " + DescribeProduced(bytes);
    }
    Diverge(what);
}

std::string TFlightRecorder::DescribeRecordDifference(std::string_view recorded,
                                                      std::string_view produced) {
    if (recorded.empty() || recorded[0] != static_cast<char>(kRecordOut) || produced.empty() ||
        produced[0] != static_cast<char>(kRecordOut)) {
        return {};
    }
    struct Changed {
        int table = 0;
        long long index = 0;
        std::vector<std::pair<std::size_t, std::string_view>> runs;
        int At(std::size_t off) const {
            for (const auto& [o, bytes] : runs) {
                if (off >= o && off < o + bytes.size()) {
                    return static_cast<unsigned char>(bytes[off - o]);
                }
            }
            return -1;
        }
    };
    auto read = [](std::string_view ev) {
        TByteReader r(ev);
        r.Byte();
        Changed c;
        c.table = static_cast<int>(r.Unsigned());
        c.index = r.Signed();
        const std::uint64_t n = r.Unsigned();
        for (std::uint64_t k = 0; k < n; ++k) {
            const auto off = static_cast<std::size_t>(r.Unsigned());
            c.runs.emplace_back(off, r.Bytes());
        }
        return c;
    };
    try {
        const Changed rec = read(recorded);
        const Changed now = read(produced);
        if (rec.table != now.table || rec.index != now.index) {
            return {};
        }
        // The record or group as the replay has it now: a byte outside its runs is one the
        // replay left as it was.
        std::string current;
        const auto tables = TapTables();
        if (rec.table >= kGroupTable) {
            current = BuildGroup(static_cast<Group>(rec.table - kGroupTable), hard_);
        } else if (rec.table >= 0 && rec.table < static_cast<int>(tables.size())) {
            const TapTable& t = tables[static_cast<std::size_t>(rec.table)];
            if (rec.index - t.low >= 0 && rec.index - t.low < t.count()) {
                current.assign(reinterpret_cast<const char*>(t.read(static_cast<int>(rec.index))),
                               t.size);
            }
        }
        // The first byte the recording changed to something the replay does not have, or the
        // replay changed where the recording did not.
        std::size_t first = SIZE_MAX;
        for (const auto& [o, bytes] : rec.runs) {
            for (std::size_t k = 0; k < bytes.size() && o + k < first; ++k) {
                const int replayed = o + k < current.size()
                                         ? static_cast<unsigned char>(current[o + k])
                                         : now.At(o + k);
                if (replayed != static_cast<unsigned char>(bytes[k])) {
                    first = o + k;
                }
            }
        }
        for (const auto& [o, bytes] : now.runs) {
            for (std::size_t k = 0; k < bytes.size() && o + k < first; ++k) {
                if (rec.At(o + k) < 0) {
                    first = o + k;
                }
            }
        }
        if (first == SIZE_MAX) {
            return {};
        }
        const int was = rec.At(first);
        const int is =
            first < current.size() ? static_cast<unsigned char>(current[first]) : now.At(first);
        auto value = [](int v) {
            return v < 0 ? std::string("unverändert") : Hex(static_cast<unsigned>(v), 2);
        };
        return RecordName(rec.table, rec.index) + "." + FieldName(rec.table, first) + " (Byte " +
               std::to_string(first) + "): aufgezeichnet " + value(was) + ", jetzt " + value(is);
    } catch (const ByteCodecError&) {
        return {};
    }
}

std::string TFlightRecorder::DescribeRecorded(std::size_t at) {
    return Describe(std::string_view(recorded_).substr(std::min(at, recorded_.size())));
}

std::string TFlightRecorder::DescribeProduced(std::string_view bytes) {
    return Describe(bytes);
}

void TFlightRecorder::Diverge(std::string what) {
    if (!running_) {
        return;
    }
    if (std::getenv("VAREX_FLIGHT_DEBUG") != nullptr) {
        std::size_t p = cycleStartAt_;
        while (p < recorded_.size() && p <= at_ + 40) {
            const std::size_t len = EventLength(std::string_view(recorded_).substr(p));
            std::fprintf(stderr, "%s %zu: %s\n", p == at_ ? ">>" : "  ", p,
                         Describe(std::string_view(recorded_).substr(p)).c_str());
            if (len == 0) {
                break;
            }
            p += len;
        }
    }
    running_ = false;
    difference_.found = true;
    difference_.cycle = cycles_;
    difference_.time = cycleTime_;
    difference_.part = part_;
    difference_.what = std::move(what);
}

std::int64_t TFlightRecorder::ReadClock(std::int64_t real) {
    if (Recording()) {
        char ev[12] = {static_cast<char>(kClock)};
        std::size_t size = 1;
        PutSigned(ev, size, real - lastClock_);
        Put(ev, size);
        lastClock_ = real;
        if (!clockSeen_) {
            clockSeen_ = true;
            cycleTime_ = real;
            if (minuteFirst_ < 0) {
                minuteFirst_ = real;
            }
        }
        return real;
    }
    if (!running_) {
        return lastClock_;
    }
    if (at_ < recorded_.size() && recorded_[at_] == static_cast<char>(kClock)) {
        TByteReader r(std::string_view(recorded_).substr(at_ + 1));
        try {
            const std::int64_t v = lastClock_ + r.Signed();
            at_ += 1 + r.Position();
            lastClock_ = v;
            if (!clockSeen_) {
                clockSeen_ = true;
                cycleTime_ = v;
            }
            return v;
        } catch (const ByteCodecError&) {
        }
    }
    Diverge("aufgezeichnet: " + DescribeRecorded(at_) + "; jetzt: Uhr gelesen");
    return lastClock_;
}

double TFlightRecorder::ReadNow(double real) {
    if (Recording()) {
        std::string ev(1, static_cast<char>(kNow));
        TByteWriter(ev).Double(real);
        Put(ev.data(), ev.size());
        return real;
    }
    if (running_ && at_ < recorded_.size() && recorded_[at_] == static_cast<char>(kNow)) {
        TByteReader r(std::string_view(recorded_).substr(at_ + 1));
        try {
            const double v = r.Double();
            at_ += 1 + r.Position();
            return v;
        } catch (const ByteCodecError&) {
        }
    }
    Diverge("aufgezeichnet: " + DescribeRecorded(at_) + "; jetzt: Datum und Uhrzeit gelesen");
    return 0.0;
}

std::uint8_t TFlightRecorder::ReadPort(std::uint16_t port,
                                       const std::function<std::uint8_t()>& real) {
    const bool isShort = port >= 0x300 && port <= 0x307;
    if (Recording()) {
        std::uint8_t v = 0;
        try {
            v = real();
        } catch (const PortError& e) {
            std::string ev(1, static_cast<char>(kPortInError));
            TByteWriter w(ev);
            w.Unsigned(port);
            w.Bytes(e.what());
            Put(ev.data(), ev.size());
            throw;
        }
        if (isShort) {
            const char ev[2] = {static_cast<char>(kShortIn + (port - 0x300)), static_cast<char>(v)};
            Put(ev, 2);
        } else {
            std::string ev(1, static_cast<char>(kPortIn));
            TByteWriter(ev).Unsigned(port);
            ev.push_back(static_cast<char>(v));
            Put(ev.data(), ev.size());
        }
        return v;
    }
    if (running_ && at_ < recorded_.size()) {
        const auto tag = static_cast<std::uint8_t>(recorded_[at_]);
        try {
            TByteReader r(std::string_view(recorded_).substr(at_ + 1));
            if (isShort && tag == kShortIn + (port - 0x300)) {
                const std::uint8_t v = r.Byte();
                at_ += 1 + r.Position();
                return v;
            }
            if (tag == kPortIn || tag == kPortInError) {
                if (r.Unsigned() == port) {
                    if (tag == kPortIn) {
                        const std::uint8_t v = r.Byte();
                        at_ += 1 + r.Position();
                        return v;
                    }
                    const std::string message(r.Bytes());
                    at_ += 1 + r.Position();
                    throw PortError(message);
                }
            }
        } catch (const ByteCodecError&) {
        }
    }
    Diverge("aufgezeichnet: " + DescribeRecorded(at_) + "; jetzt: Port " + Hex(port, 4) +
            " gelesen");
    return 0;
}

void TFlightRecorder::WritePort(std::uint16_t port, std::uint8_t value) {
    if (port >= 0x300 && port <= 0x307) {
        // The card's own registers (nearly every access): two bytes, built without a string.
        const char ev[2] = {static_cast<char>(kShortOut + (port - 0x300)),
                            static_cast<char>(value)};
        if (running_ && !silent_ && at_ + 2 <= recorded_.size() && recorded_[at_] == ev[0] &&
            recorded_[at_ + 1] == ev[1]) {
            at_ += 2; // replayed as recorded (nearly every access)
        } else {
            Out(std::string_view(ev, 2));
        }
    } else {
        std::string ev(1, static_cast<char>(kPortOut));
        TByteWriter(ev).Unsigned(port);
        ev.push_back(static_cast<char>(value));
        Out(ev);
    }
    if (!Recording()) {
        RefusalAsRecorded();
    }
}

void TFlightRecorder::WriteRefused(const char* message) {
    std::string ev(1, static_cast<char>(kPortOutError));
    TByteWriter(ev).Bytes(message != nullptr ? message : "");
    Put(ev.data(), ev.size());
}

void TFlightRecorder::RefusalAsRecorded() {
    if (!running_ || silent_ || at_ >= recorded_.size() ||
        recorded_[at_] != static_cast<char>(kPortOutError)) {
        return;
    }
    std::string message;
    try {
        TByteReader r(std::string_view(recorded_).substr(at_ + 1));
        message = std::string(r.Bytes());
        at_ += 1 + r.Position();
    } catch (const ByteCodecError&) {
        return; // (the next comparison names what the tape holds there)
    }
    throw PortError(message);
}

// ---- the chains the hardware component writes and reads whole ---------------------------------

bool TFlightRecorder::CycleChain() const {
    return active_.load(std::memory_order_relaxed) && !inPortBackend && OnCycleThread();
}

void TFlightRecorder::Write(Chain chain, std::uint8_t port_a, const std::uint8_t* bytes, int n) {
    if (!CycleChain()) {
        hard_.OwnChains().Write(chain, port_a, bytes, n);
        return;
    }
    if (!Recording() && !running_) {
        return; // a replay that has ended reaches no port
    }
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    char head[16] = {static_cast<char>(kChainOut), static_cast<char>(chain),
                     static_cast<char>(port_a)};
    std::size_t size = 3;
    PutUnsigned(head, size, count);
    try {
        OutChain(static_cast<std::size_t>(chain), head, size, bytes, count);
    } catch (const std::bad_alloc&) {
        // Out of memory: this chain goes unnoted (a replay names the difference it makes).
    }
    if (!Recording()) {
        RefusalAsRecorded(); // a replay reaches no port
        return;
    }
    try {
        // What the backend does within the sequence (an emulated board that reads the clock) is
        // none of the cycle's inputs.
        const Aside aside;
        hard_.OwnChains().Write(chain, port_a, bytes, n);
    } catch (const PortError& e) {
        WriteRefused(e.what());
        throw;
    }
}

void TFlightRecorder::Read(std::uint8_t port_a, std::uint8_t* bytes, int n, int& got) {
    if (!CycleChain()) {
        hard_.OwnChains().Read(port_a, bytes, n, got);
        return;
    }
    if (!Recording() && !running_) {
        std::memset(bytes, 0, static_cast<std::size_t>(std::max(n, 0)));
        got = n; // a replay that has ended reaches no port
        return;
    }
    if (!Recording()) {
        std::string message;
        got = Replayed(port_a, bytes, n, message);
        if (got < n) {
            throw PortError(message);
        }
        return;
    }
    try {
        const Aside aside;
        hard_.OwnChains().Read(port_a, bytes, n, got);
    } catch (const PortError& e) {
        NoteRead(port_a, bytes, got, n, e.what());
        throw;
    }
    NoteRead(port_a, bytes, got, n, nullptr);
}

namespace {

// Whether `kept` is an event with this head and n bytes after it.
bool KeptHead(const std::string& kept, const char* head, std::size_t size, std::size_t n) {
    return kept.size() == size + n && std::memcmp(kept.data(), head, size) == 0;
}

// Recording: whether a chain's event (its head and the n bytes after it) is `kept`, the chain's
// last of this minute, so that it goes in its short form.
bool AsKept(const std::string& kept, const char* head, std::size_t size, const std::uint8_t* bytes,
            std::size_t n) {
    return KeptHead(kept, head, size, n) &&
           (n == 0 || std::memcmp(kept.data() + size, bytes, n) == 0);
}

// Recording: keeps a chain's event written whole as its last of this minute.
void Keep(std::string& kept, const char* head, std::size_t size, const std::uint8_t* bytes,
          std::size_t n) {
    try {
        kept.assign(head, size);
        kept.append(reinterpret_cast<const char*>(bytes), n);
    } catch (...) {
        kept.clear(); // the chain's next event goes whole
        throw;
    }
}

} // namespace

void TFlightRecorder::OutChain(std::size_t chain, const char* head, std::size_t size,
                               const std::uint8_t* bytes, std::size_t n) {
    std::string* last = chain < chainsOut_.size() ? &chainsOut_[chain] : nullptr;
    if (Recording()) {
        if (last != nullptr && AsKept(*last, head, size, bytes, n)) {
            const char same[2] = {static_cast<char>(kChainSame), static_cast<char>(chain)};
            Put(same, sizeof same);
            return;
        }
        Put(head, size);
        Put(reinterpret_cast<const char*>(bytes), n);
        if (last != nullptr) {
            Keep(*last, head, size, bytes, n);
        }
        return;
    }
    const bool shortForm = running_ && !silent_ && last != nullptr && at_ + 2 <= recorded_.size() &&
                           recorded_[at_] == static_cast<char>(kChainSame) &&
                           static_cast<unsigned char>(recorded_[at_ + 1]) == chain;
    if (shortForm && KeptHead(*last, head, size, n) &&
        (n == 0 || std::memcmp(last->data() + size, bytes, n) == 0)) {
        at_ += 2;
        return;
    }
    std::string ev(head, size);
    ev.append(reinterpret_cast<const char*>(bytes), n);
    if (shortForm) {
        std::string what = DescribeChainDifference(*last, ev);
        if (what.empty()) {
            what = "aufgezeichnet: " + DescribeRecorded(at_) + "; jetzt: " + DescribeProduced(ev);
        }
        Diverge(what);
        return;
    }
    const std::size_t at = at_;
    Out(ev);
    if (last != nullptr && running_ && at_ == at + ev.size()) {
        *last = std::move(ev); // as recorded: what a short form after it stands for
    }
}

void TFlightRecorder::ForgetChains() {
    for (std::string& chain : chainsOut_) {
        chain.clear(); // a minute's short forms stand for its own chains only
    }
    inputIn_.clear();
}

namespace {

// The head of an input chain's 'J' event: tag, coil power, the bytes asked for and those read.
std::size_t InputHead(char (&head)[24], std::uint8_t port_a, std::size_t asked, std::size_t got) {
    head[0] = static_cast<char>(kChainIn);
    head[1] = static_cast<char>(port_a);
    std::size_t size = 2;
    PutUnsigned(head, size, asked);
    PutUnsigned(head, size, got);
    return size;
}

} // namespace

void TFlightRecorder::NoteRead(std::uint8_t port_a, const std::uint8_t* bytes, int got, int n,
                               const char* message) {
    const auto count = static_cast<std::size_t>(std::max(got, 0));
    const auto asked = static_cast<std::size_t>(std::max(n, 0));
    char head[24];
    const std::size_t size = InputHead(head, port_a, asked, count);
    try {
        if (count >= asked) {
            if (AsKept(inputIn_, head, size, bytes, count)) {
                Put(&kInputSameTag, 1); // read as last time (most cycles)
                return;
            }
            Put(head, size);
            Put(reinterpret_cast<const char*>(bytes), count);
            Keep(inputIn_, head, size, bytes, count);
            return;
        }
        Put(head, size);
        Put(reinterpret_cast<const char*>(bytes), count);
        std::string ev;
        TByteWriter(ev).Bytes(message != nullptr ? message : "");
        Put(ev.data(), ev.size());
    } catch (const std::bad_alloc&) {
    }
}

int TFlightRecorder::Replayed(std::uint8_t port_a, std::uint8_t* bytes, int n,
                              std::string& message) {
    const auto want = static_cast<std::size_t>(std::max(n, 0));
    if (running_ && at_ < recorded_.size() && recorded_[at_] == static_cast<char>(kChainInSame)) {
        // The inputs as the minute's last whole read had them, when this read asks as that one
        // did.
        char head[24];
        const std::size_t size = InputHead(head, port_a, want, want);
        if (KeptHead(inputIn_, head, size, want)) {
            at_ += 1;
            std::memcpy(bytes, inputIn_.data() + size, want);
            return n;
        }
    }
    if (running_ && at_ < recorded_.size() && recorded_[at_] == static_cast<char>(kChainIn)) {
        try {
            TByteReader r(std::string_view(recorded_).substr(at_ + 1));
            const std::uint8_t pa = r.Byte();
            const std::uint64_t asked = r.Unsigned();
            const std::string_view got = r.Bytes(want);
            if (pa == port_a && asked == want) {
                if (got.size() < want) {
                    message = std::string(r.Bytes());
                } else {
                    inputIn_.assign(recorded_, at_, 1 + r.Position());
                }
                at_ += 1 + r.Position();
                std::memcpy(bytes, got.data(), got.size());
                return static_cast<int>(got.size());
            }
        } catch (const ByteCodecError&) {
        }
    }
    Diverge("aufgezeichnet: " + DescribeRecorded(at_) + "; jetzt: Eingangskette gelesen (" +
            std::to_string(want) + " Bytes, Spulenstrom " + Hex(port_a, 2) + ")");
    std::memset(bytes, 0, want);
    return n;
}

// ---- the tap -----------------------------------------------------------------------------------

int TFlightRecorder::WatchedTable(const void* table) const noexcept {
    if (!recording_.load(std::memory_order_relaxed) && !running_) {
        return -1;
    }
    return noted_->Id(table);
}

void TFlightRecorder::Element(const void* table, long long index, const void* bytes,
                              std::size_t size) noexcept {
    Noted& n = *noted_;
    const int id = WatchedTable(table);
    if (id < 0) {
        return;
    }
    try {
        if (!active_.load(std::memory_order_relaxed)) {
            n.window.emplace_back(id, index);
            return;
        }
        for (const auto& whole : n.wholes) {
            if (whole.first == id) {
                return;
            }
        }
        if (n.First(id, index)) {
            n.entries.push_back({id, index, n.before.size(), size});
            try {
                n.before.append(static_cast<const char*>(bytes), size);
            } catch (...) {
                n.entries.pop_back(); // no entry without its bytes
                throw;
            }
        }
    } catch (...) {
        // Out of memory: this write goes unnoted (a replay names the difference it makes).
    }
}

void TFlightRecorder::Whole(const void* table) noexcept {
    Noted& n = *noted_;
    const int id = WatchedTable(table);
    if (id < 0) {
        return;
    }
    try {
        if (!active_.load(std::memory_order_relaxed)) {
            n.windowWhole.push_back(id);
            return;
        }
        for (const auto& whole : n.wholes) {
            if (whole.first == id) {
                return;
            }
        }
        n.wholes.emplace_back(id, TapTables()[static_cast<std::size_t>(id)].whole());
    } catch (...) {
    }
}

void TFlightRecorder::FlushRecords() {
    Noted& n = *noted_;
    if (n.entries.empty() && n.wholes.empty()) {
        n.NextEpoch(); // the part opened no record (most parts)
        return;
    }
    const auto tables = TapTables();
    auto emit = [&](int id, long long index, const unsigned char* before, const unsigned char* now,
                    std::size_t size) {
        if (std::memcmp(before, now, size) == 0) {
            return; // written, but to what it was (most of the cycle's writes)
        }
        // Built in strings kept for it: no allocation per changed record.
        std::string& ev = eventScratch_;
        ev.clear();
        TByteWriter w(ev);
        auto& runs = runsScratch_;
        runs.clear();
        Runs(before, now, size,
             [&](std::size_t at, std::size_t len) { runs.emplace_back(at, len); });
        if (runs.empty()) {
            return;
        }
        w.Byte(kRecordOut);
        w.Unsigned(static_cast<std::uint64_t>(id));
        w.Signed(index);
        w.Unsigned(runs.size());
        for (const auto& [at, len] : runs) {
            w.Unsigned(at);
            w.Bytes(std::string_view(reinterpret_cast<const char*>(now) + at, len));
        }
        Out(ev);
    };
    for (const Noted::Entry& e : n.entries) {
        bool whole = false;
        for (const auto& w : n.wholes) {
            whole = whole || w.first == e.table;
        }
        if (whole) {
            continue;
        }
        const TapTable& t = tables[static_cast<std::size_t>(e.table)];
        const int i = static_cast<int>(e.index - t.low);
        if (i < 0 || i >= t.count()) {
            continue; // gone with a change of the table's length, which is noted as a whole
        }
        emit(e.table, e.index, reinterpret_cast<const unsigned char*>(n.before.data() + e.at),
             t.read(static_cast<int>(e.index)), e.size);
    }
    for (const auto& [id, before] : n.wholes) {
        const TapTable& t = tables[static_cast<std::size_t>(id)];
        const auto count = static_cast<std::size_t>(std::max(t.count(), 0));
        if (count != before.size() / t.size) {
            std::string ev;
            TByteWriter w(ev);
            w.Byte(kRecordOut);
            w.Unsigned(static_cast<std::uint64_t>(id));
            w.Signed(-1);
            w.Unsigned(1);
            w.Unsigned(0);
            w.Bytes(std::to_string(count));
            Out(ev);
        }
        // Each record compared where it is (no copy of the table).
        const std::size_t common = std::min(count, before.size() / t.size);
        for (std::size_t k = 0; k < common; ++k) {
            const int element = static_cast<int>(k) + t.low;
            emit(id, element, reinterpret_cast<const unsigned char*>(before.data() + k * t.size),
                 t.read(element), t.size);
        }
    }
    n.NextPart();
}

// Images: window true, the window thread's changes ('I', inputs); false, the cycle's ('M'). Each
// image is compared whole with its copy, eight bytes at a time, and each byte that differs is an
// event. The images are read as plain bytes here, under the layout lock, which every writer of
// them holds.
void TFlightRecorder::CompareImages(bool window) {
    const auto images = hard_.Images();
    const bool first = images_.empty();
    if (first) {
        std::size_t total = 0;
        for (const auto& image : images) {
            total += static_cast<std::size_t>(image.count);
        }
        images_.assign(total, 0);
    }
    std::uint8_t* copy = images_.data();
    for (std::size_t k = 0; k < images.size(); ++k) {
        const auto& image = images[k];
        const auto* raw = reinterpret_cast<const unsigned char*>(image.bytes);
        const auto count = static_cast<std::size_t>(image.count);
        if (std::memcmp(raw, copy, count) == 0) {
            copy += count; // (most images, most of the time)
            continue;
        }
        for (std::size_t i = 0; i < count; ++i) {
            i = FirstDifference(raw, copy, i, count);
            if (i >= count) {
                break;
            }
            const std::uint8_t v = image.bytes[i].load(std::memory_order_relaxed);
            if (v == copy[i]) {
                continue;
            }
            copy[i] = v;
            if (first) {
                continue;
            }
            char ev[24] = {static_cast<char>(window ? kGuiImage : kImageOut)};
            std::size_t size = 1;
            PutUnsigned(ev, size, k);
            PutSigned(ev, size, static_cast<std::int64_t>(i) + image.low);
            ev[size++] = static_cast<char>(v);
            Out(std::string_view(ev, size));
        }
        copy += count;
    }
}

void TFlightRecorder::CompareGroups(bool window) {
    const bool first = groups_.empty();
    if (first) {
        groups_.resize(kGroups);
        generations_.assign(kGroups, 0);
    }
    for (int b = 0; b < kGroups; ++b) {
        const Group group = static_cast<Group>(b);
        const auto k = static_cast<std::size_t>(b);
        // The train runs and the automatic routes (large, and changed only by their tables' own
        // operations, which count every opening for a write) are built when their count moved.
        if (GroupByGeneration(group)) {
            const std::uint64_t g = GroupGeneration(group);
            if (!first && g == generations_[k]) {
                continue;
            }
            generations_[k] = g;
        }
        // Built into a string kept for it (no allocation once it has grown): the groups are
        // built at every letting go of the lock.
        std::string& now = groupScratch_;
        BuildGroup(group, hard_, now);
        std::string& was = groups_[k];
        if (now == was) {
            continue;
        }
        if (window) {
            // Another thread's change: on the tape when the cycle takes the lock (a replay's
            // comparisons that only take the state as it is note nothing).
            if (!first && Recording()) {
                windowGroups_[k] = true;
            }
        } else if (!first) {
            std::string& ev = eventScratch_;
            ev.clear();
            TByteWriter w(ev);
            if (now.size() != was.size()) {
                w.Byte(kRecordOut);
                w.Unsigned(static_cast<std::uint64_t>(kGroupTable + b));
                w.Signed(0);
                w.Unsigned(1);
                w.Unsigned(0);
                w.Bytes(now);
            } else {
                auto& runs = runsScratch_;
                runs.clear();
                Runs(reinterpret_cast<const unsigned char*>(was.data()),
                     reinterpret_cast<const unsigned char*>(now.data()), now.size(),
                     [&](std::size_t a, std::size_t l) { runs.emplace_back(a, l); });
                w.Byte(kRecordOut);
                w.Unsigned(static_cast<std::uint64_t>(kGroupTable + b));
                w.Signed(0);
                w.Unsigned(runs.size());
                for (const auto& [a, l] : runs) {
                    w.Unsigned(a);
                    w.Bytes(std::string_view(now).substr(a, l));
                }
            }
            Out(ev);
        }
        std::swap(was, now);
    }
}

void TFlightRecorder::LockLetGo(void* recorder) noexcept {
    auto& r = *static_cast<TFlightRecorder*>(recorder);
    if (r.cycleCompared_) {
        // The cycle lets the lock go right after it compared what it wrote.
        r.cycleCompared_ = false;
        return;
    }
    if (!r.recording_.load(std::memory_order_relaxed)) {
        return; // (the first cycle takes the groups as they are)
    }
    try {
        r.CompareGroups(true);
    } catch (...) {
        // Out of memory: the change goes unnoted here (the cycle's next comparison meets it).
    }
}

void TFlightRecorder::OutWindowGroups() {
    for (std::size_t k = 0; k < windowGroups_.size(); ++k) {
        if (!windowGroups_[k]) {
            continue;
        }
        windowGroups_[k] = false;
        std::string& ev = eventScratch_;
        ev.clear();
        TByteWriter w(ev);
        w.Byte(kGuiGroup);
        w.Unsigned(k);
        w.Bytes(groups_[k]);
        Out(ev);
    }
}

void TFlightRecorder::TakeWindowChanges() {
    Noted& n = *noted_;
    const auto tables = TapTables();
    std::sort(n.windowWhole.begin(), n.windowWhole.end());
    n.windowWhole.erase(std::unique(n.windowWhole.begin(), n.windowWhole.end()),
                        n.windowWhole.end());
    for (int id : n.windowWhole) {
        std::string ev(1, static_cast<char>(kGuiWhole));
        TByteWriter w(ev);
        w.Unsigned(static_cast<std::uint64_t>(id));
        w.Bytes(tables[static_cast<std::size_t>(id)].whole());
        Out(ev);
    }
    std::sort(n.window.begin(), n.window.end());
    n.window.erase(std::unique(n.window.begin(), n.window.end()), n.window.end());
    for (const auto& [id, index] : n.window) {
        const TapTable& t = tables[static_cast<std::size_t>(id)];
        const long long slot = index - t.low;
        if (slot < 0 || slot >= t.count()) {
            continue;
        }
        std::string ev(1, static_cast<char>(kGuiRecord));
        TByteWriter w(ev);
        w.Unsigned(static_cast<std::uint64_t>(id));
        w.Signed(index);
        w.Bytes(std::string_view(reinterpret_cast<const char*>(t.read(static_cast<int>(index))),
                                 t.size));
        Out(ev);
    }
    n.window.clear();
    n.windowWhole.clear();
    // What the window thread changed of the images since the cycle let the lock go, and the
    // groups the other threads changed (compared as each let the lock go).
    CompareImages(true);
    OutWindowGroups();
    if (!eventsPending_.load(std::memory_order_acquire)) {
        return; // (nearly every cycle: the mutex is not taken)
    }
    std::vector<std::string> events;
    {
        std::lock_guard lock(eventsMutex_);
        events.swap(events_);
        eventsPending_.store(false, std::memory_order_relaxed);
    }
    for (const std::string& e : events) {
        std::string ev(1, static_cast<char>(kGuiEvent));
        TByteWriter(ev).Bytes(e);
        Out(ev);
    }
}

// Replay: applies the window thread's changes that follow, through the tables' own writes.
void TFlightRecorder::ApplyWindowChanges() {
    const auto tables = TapTables();
    try {
        while (running_ && at_ < recorded_.size()) {
            const auto tag = static_cast<std::uint8_t>(recorded_[at_]);
            if (tag != kGuiRecord && tag != kGuiWhole && tag != kGuiImage && tag != kGuiGroup &&
                tag != kGuiEvent) {
                break;
            }
            TByteReader r(std::string_view(recorded_).substr(at_ + 1));
            if (tag == kGuiRecord || tag == kGuiWhole) {
                const auto id = r.Unsigned(tables.size() - 1);
                const TapTable& t = tables[id];
                if (tag == kGuiRecord) {
                    const auto index = Narrow<int>(r.Signed());
                    t.write(index, r.Bytes());
                } else {
                    t.replace(r.Bytes());
                }
            } else if (tag == kGuiImage) {
                const auto images = hard_.Images();
                const auto k = r.Unsigned(images.size() - 1);
                const long long i = r.Signed() - images[k].low;
                const std::uint8_t v = r.Byte();
                if (i < 0 || i >= images[k].count) {
                    throw TapeError("Abbild ausserhalb des Bereichs");
                }
                images[k].bytes[i].store(v);
            } else if (tag == kGuiGroup) {
                const auto b = r.Unsigned(kGroups - 1);
                ApplyGroup(static_cast<Group>(b), r.Bytes(), hard_);
            } else {
                const std::string_view e = r.Bytes();
                if (OnEvent) {
                    OnEvent(e);
                }
            }
            at_ += 1 + r.Position();
        }
    } catch (const std::exception& e) {
        tapeFault_ = std::string("Aufzeichnung: beschädigter Eintrag (") + e.what() + ")";
        running_ = false;
    }
    // What was applied is the window thread's, not the cycle's: the tap's notes and the
    // comparisons start from here.
    noted_->window.clear();
    noted_->windowWhole.clear();
    silent_ = true;
    CompareImages(true);
    CompareGroups(true);
    silent_ = false;
}

// ---- the cycle's course ------------------------------------------------------------------------

void TFlightRecorder::BeginMinute() {
    HandOver(true);
    ++minute_;
    minuteStart_ = lastClock_;
    minuteFirst_ = -1;
    minuteCycles_ = 0;
    restartMinute_ = false;
    ForgetChains();
    // The header and the picture go to the store as a piece of their own, built in the string of
    // the last minute's picture: no copy of the picture's MB on this thread, and no fresh pages.
    std::string picture = store_->PictureRoom();
    picture.reserve(LayoutFileSize() + TFlightStore::kRoom);
    TByteWriter w(picture);
    w.Byte(kHeader);
    w.Unsigned(kFormat);
    w.Bytes(options_.version);
    w.Bytes(RecordSignature());
    w.Bytes(options_.layout);
    w.Unsigned(static_cast<std::uint64_t>(minute_));
    w.Unsigned(cycles_);
    w.Signed(lastClock_);
    w.Byte(kPicture);
    BuildPicture(hard_, cycle_, picture);
    if (!store_->AppendPicture(std::move(picture), {minute_, lastClock_, lastClock_, 0})) {
        restartMinute_ = true;
    }
    tape_.clear();
    cycleFrom_ = 0;
    handedAt_ = lastClock_;
}

void TFlightRecorder::HandOver(bool force) {
    if (!store_ || tape_.empty() || minute_ == 0) {
        return;
    }
    if (!force && tape_.size() < kTapeHandOver &&
        ElapsedMs(handedAt_, lastClock_) < TFlightStore::kHandOverMs) {
        return;
    }
    // The cycle's bytes so far go into its cycle check before they leave.
    check_.Add(tape_.data() + cycleFrom_, tape_.size() - cycleFrom_);
    cycleFrom_ = 0;
    const TMinuteInfo info{minute_, minuteFirst_ < 0 ? lastClock_ : minuteFirst_, lastClock_,
                           minuteCycles_};
    std::string spare;
    if (!store_->Append(std::move(tape_), info, &spare)) {
        restartMinute_ = true;
    }
    tape_ = std::move(spare);
    tape_.clear();
    // Room for what comes until the next handing over, taken at once, so that the cycles until
    // then never grow it.
    tape_.reserve(TFlightStore::kRoom);
    handedAt_ = lastClock_;
}

void TFlightRecorder::CycleBegins() {
    if (Recording()) {
        if (!recording_.load()) {
            // The first cycle: its thread is the one recorded, and the first minute's picture
            // holds all that came before.
            cycleThread_ = std::this_thread::get_id();
            lastClock_ = innerClock_->TimeOfDayMs();
            noted_->window.clear();
            noted_->windowWhole.clear();
            CompareImages(true);
            CompareGroups(true);
            BeginMinute();
            recording_ = true;
        } else {
            TakeWindowChanges();
            if (restartMinute_ || ElapsedMs(minuteStart_, lastClock_) >= 60000) {
                BeginMinute();
            }
        }
    } else {
        if (!running_) {
            return;
        }
        ApplyWindowChanges();
        if (running_ && at_ >= recorded_.size() && !NextMinute()) {
            running_ = false;
            return;
        }
        ApplyWindowChanges();
        if (at_ >= recorded_.size()) {
            // The recording ended before this cycle began (a minute's picture was the last the
            // disk took of a program that was killed): the replay ends where it did.
            running_ = false;
            return;
        }
    }
    ++cycles_;
    ++minuteCycles_;
    clockSeen_ = false;
    check_ = CycleCheck();
    part_ = CyclePart::Start;
    noted_->NextPart();
    cycleStartAt_ = at_;
    cycleFrom_ = tape_.size();
    Out(std::string_view(&kCycleTag, 1));
    active_ = true;
}

void TFlightRecorder::PartBegins(CyclePart part) {
    if (!active_) {
        return; // (begun while the cycle had the lock given up: none of the cycle's)
    }
    // The records the part before changed; a difference found there is the part before's (it
    // changed other records, or it ended where the recording went on).
    FlushRecords();
    const char ev[2] = {static_cast<char>(kPart), static_cast<char>(part)};
    Out(std::string_view(ev, 2));
    part_ = part;
}

void TFlightRecorder::NoteCycleWrites() {
    FlushRecords();
    CompareImages(false);
    CompareGroups(false);
    cycleCompared_ = Recording();
}

void TFlightRecorder::Unlocking() {
    if (!active_) {
        return;
    }
    NoteCycleWrites();
    Out(std::string_view(&kUnlockTag, 1));
    active_ = false;
}

void TFlightRecorder::Relocked() {
    if (!(Recording() ? recording_.load() : running_)) {
        return;
    }
    if (Recording()) {
        TakeWindowChanges();
    } else {
        if (at_ >= recorded_.size()) {
            // The recording ended in the scan's pause (operation switched off while the thread
            // waited there): the replay ends where it did, without a difference.
            running_ = false;
            return;
        }
        ApplyWindowChanges();
    }
    Out(std::string_view(&kRelockTag, 1));
    active_ = true;
}

void TFlightRecorder::CycleEnds() {
    if (!active_) {
        return;
    }
    NoteCycleWrites();
    NoteView();
    if (Recording()) {
        check_.Add(tape_.data() + cycleFrom_, tape_.size() - cycleFrom_);
        cycleFrom_ = tape_.size();
    } else {
        check_.Add(recorded_.data() + cycleStartAt_, at_ - cycleStartAt_);
    }
    char ev[12] = {static_cast<char>(kEnd)};
    std::size_t size = 1;
    PutUnsigned(ev, size, check_.Value());
    Out(std::string_view(ev, size));
    active_ = false;
    if (Recording()) {
        HandOver(false);
    } else if (running_ && at_ >= recorded_.size() && nextMinute_ >= minutes_.size()) {
        running_ = false; // the last cycle recorded has run
    }
}

void TFlightRecorder::NoteView() {
    const std::size_t minute = Recording() ? static_cast<std::size_t>(minute_) : nextMinute_;
    const std::int64_t second = cycleTime_ / 1000;
    if (minute == viewMinute_ && second == viewSecond_) {
        return;
    }
    viewMinute_ = minute;
    viewSecond_ = second;
    const TViewChecks now = ViewChecks(EngineView());
    if (Recording() || silent_ || !running_) {
        Out(ViewEvent(now));
        return;
    }
    const std::string_view rest =
        std::string_view(recorded_).substr(std::min(at_, recorded_.size()));
    const std::size_t length = EventLength(rest);
    TViewChecks recorded{};
    if (!ReadViewEvent(rest.substr(0, length), recorded)) {
        Out(ViewEvent(now)); // not where the recording has it: named as any other event
        return;
    }
    at_ += length;
    if (const int part = FirstViewDifference(recorded, now); part >= 0) {
        Diverge(std::string("Ansicht: ") + ViewPartName(part) +
                " zeigt nicht, was der Bediener sah (Prüfwert aufgezeichnet " +
                std::to_string(recorded[static_cast<std::size_t>(part)]) + ", jetzt " +
                std::to_string(now[static_cast<std::size_t>(part)]) + ")");
    } else if (OnView) {
        OnView(recorded);
    }
}

// ---- replay ------------------------------------------------------------------------------------

namespace {

struct MinuteHead {
    std::string version;
    std::string signature;
    std::string layout;
    std::uint64_t seq = 0;
    std::uint64_t firstCycle = 0;
    std::int64_t clock = 0;
    std::string_view picture;
    std::size_t events = 0; // where the events begin
};

MinuteHead ReadHead(std::string_view minute) {
    MinuteHead h;
    try {
        TByteReader r(minute);
        if (r.Byte() != kHeader) {
            throw TapeError("Aufzeichnung: Eine Minute beginnt nicht mit ihrem Kopf.");
        }
        if (r.Unsigned() != kFormat) {
            throw TapeError("Aufzeichnung: Eine Minute hat ein anderes Format.");
        }
        h.version = std::string(r.Bytes(64));
        h.signature = std::string(r.Bytes(64));
        h.layout = std::string(r.Bytes(4096));
        h.seq = r.Unsigned();
        h.firstCycle = r.Unsigned();
        h.clock = r.Signed();
        if (r.Byte() != kPicture) {
            throw TapeError("Aufzeichnung: Einer Minute fehlt ihr Bild.");
        }
        // The picture's parts, each with its length: the layout, the interface, the cycle's
        // own state and the groups of values.
        const std::size_t from = r.Position();
        for (int part = 0; part < kPictureParts; ++part) {
            r.Bytes();
        }
        h.picture = minute.substr(from, r.Position() - from);
        h.events = r.Position();
    } catch (const ByteCodecError&) {
        throw TapeError("Aufzeichnung: Der Kopf einer Minute ist unvollständig.");
    }
    if (h.signature != RecordSignature()) {
        throw TapeError("Aufzeichnung: Sie stammt von Programmversion " + h.version +
                        ", deren Datensätze sich von denen dieser Version unterscheiden; sie "
                        "kann nicht wiedergegeben werden.");
    }
    return h;
}

} // namespace

std::string TFlightRecorder::PictureLayout(std::string_view minute) {
    const std::string bytes = UnpackMinute(minute);
    const MinuteHead h = ReadHead(bytes);
    try {
        TByteReader r(h.picture);
        return std::string(r.Bytes());
    } catch (const ByteCodecError&) {
        throw TapeError("Aufzeichnung: Das Bild einer Minute ist unvollständig.");
    }
}

void TFlightRecorder::Install(LayoutWindows& windows) {
    if (minutes_.empty()) {
        throw TapeError("Aufzeichnung: Die Datei enthält keine Minute.");
    }
    recorded_ = UnpackMinute(minutes_[0]);
    nextMinute_ = 1;
    const MinuteHead h = ReadHead(recorded_);
    std::string layout, hard, state;
    std::vector<std::string> groups;
    LayoutFileSections sections;
    try {
        TByteReader r(h.picture);
        layout = std::string(r.Bytes());
        hard = std::string(r.Bytes());
        state = std::string(r.Bytes());
        for (int b = 0; b < kGroups; ++b) {
            groups.emplace_back(r.Bytes());
        }
        sections = CheckLayoutFile(layout);
    } catch (const ByteCodecError&) {
        throw TapeError("Aufzeichnung: Das Bild der ersten Minute ist unvollständig.");
    } catch (const DataFileError& e) {
        throw TapeError(std::string("Aufzeichnung: Die Anlage im Bild ist beschädigt: ") +
                        e.what());
    }
    {
        LayoutGuard guard(LayoutLock());
        try {
            ApplyLayoutFile(layout, sections, windows);
            windows.CreateSymbols();
            windows.SetSbIndicator(SBZaehler > 0);
            windows.NameTablesChanged();
            hard_.LoadState(hard);
            cycle_.LoadCycleState(state);
            for (int b = 0; b < kGroups; ++b) {
                ApplyGroup(static_cast<Group>(b), groups[static_cast<std::size_t>(b)], hard_);
            }
        } catch (const TapeError&) {
            throw;
        } catch (const std::exception& e) {
            throw TapeError(
                std::string("Aufzeichnung: Das Bild der ersten Minute ist beschädigt (") +
                e.what() + ").");
        }
        lastClock_ = h.clock;
        cycleTime_ = h.clock;
        firstCycle_ = h.firstCycle;
        at_ = h.events;
        images_.clear();
        groups_.clear();
        CompareImages(true);
        CompareGroups(true);
    }
    cycleThread_ = std::this_thread::get_id();
    running_ = true;
    Start();
}

bool TFlightRecorder::NextMinute() {
    if (nextMinute_ >= minutes_.size()) {
        return false;
    }
    try {
        recorded_ = UnpackMinute(minutes_[nextMinute_++]);
        const MinuteHead h = ReadHead(recorded_);
        if (h.firstCycle != cycles_ + firstCycle_) {
            tapeFault_ = "Aufzeichnung: Lücke nach Zyklus " + std::to_string(cycles_) +
                         " (eine Minute fehlt); die Wiedergabe endet dort.";
            return false;
        }
        at_ = h.events;
        ForgetChains();
    } catch (const TapeError& e) {
        tapeFault_ = e.what();
        return false;
    }
    return true;
}

} // namespace varex
