#pragma once
// The memories of the control thread.
//
// From one scan to the next most elements of a layout do not change. A memory lets a stage of
// the cycle pass over what has not changed since it last looked: beside what the stage left it
// keeps what the stage read to leave it so, and the stage handles again only the elements whose
// inputs no longer read as kept. A memory is true when the stage with it has exactly the effects
// of the stage without it (its full pass), cycle after cycle: the same records, images, symbols
// and commands. So it follows every input its stage reads for what it passes over, each in one
// of two ways, and names them all in one list, its declaration:
//
// - Whole inputs, each read as one 64-bit stamp: a table's whole-table write count or write
//   generation (BlockTab.AllWrites(), BahnUGTab.Generation()), a symbol array's generation (its
//   slots), a length or count (AnzGleise), a setting or global (GleisBM, STEin), the hardware
//   component by its address. TMemory compares them all at the start of each run and takes
//   them anew (CompareAndRestamp), and takes them again at its end (Restamp); when one differs,
//   the memory forgets everything and the stage handles every element.
// - Inputs followed per element: an element's write count in a MarkedArray (BlockTab,
//   WeichenTab, ZugTab; KeptElementWrites), the engine's noted writes of single tracks and routes
//   (table_writes.h), and values of tables and images that keep no counts (the input images,
//   MelderTab, a crossing's status), kept beside the element and compared by the memory's one
//   element test.
//
// A table or field without a count (a symbol's fields, a signal record read by the way) is read
// by value each time, or followed through a rule that every writer keeps, named in the list
// (every writer of a track symbol's status writes the track's record). What a memory does not
// know (an element kind without a rule, a number its index does not follow) it handles in every
// run, never passes over.
//
// The self-check (self_check.h) holds every memory to this in the test builds: after each run
// it runs the stage's full pass (or, where a memory passes over one element in the midst of a
// stage, that element's full handling), which must then change nothing.
//
// No memory is trusted for longer than a second (TTrustLimit): each forgets what it remembers
// at least once a second, one at a time, so that whatever one misses (a write that no count
// shows) is mended within a second, in the user's program as in the tests.
//
// Control thread, layout lock held.
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace varex {

struct TMemoryInput {
    const char* name;
    std::uint64_t (*stamp)() = nullptr; // a whole input: its stamp now
    const char* perElement = nullptr;   // an input followed per element: how
};

// A whole input (a capture-free lambda gives the stamp).
constexpr TMemoryInput Whole(const char* name, std::uint64_t (*stamp)()) {
    return {name, stamp, nullptr};
}
// An input followed per element, and how.
constexpr TMemoryInput PerElement(const char* name, const char* how) {
    return {name, nullptr, how};
}

// One memory: its stage (the trace name of the sub-stage, "Gleise"), every input it reads, and
// the full pass of its stage, the handling of every element as the stage does it without a
// memory (null for a memory that is checked element by element where it passes over one).
struct TMemoryDeclaration {
    const char* stage;
    std::span<const TMemoryInput> inputs;
    void (*fullPass)() = nullptr;
};

// How long the memories of one control thread are trusted: each forgets at least once a second
// (by the Clock), staggered. The time is cut into rounds of one slot per memory (in the order
// they join), the slots kTrustMs / (memories + 1) long; a memory forgets at its first run in its
// own slot of each round. So no cycle carries the forced full pass of more than one memory, and
// the full passes of one memory lie at most a round and a slot (kTrustMs) apart, as long as its
// stage runs at least once a slot (every stage runs at least every 101 ms: the intervals are at
// most 100 ms).
class TTrustLimit {
public:
    static constexpr std::int64_t kTrustMs = 1000;

    // A memory joins: its number, its slot in the round.
    int Join(const char* stage);
    // Once per cycle, before its stages run: the clock's time of day (ms). The first call
    // starts the rounds.
    void Cycle(std::int64_t timeOfDayMs);
    // Whether memory m is to forget now: once per round, at its first run in its slot. Noted
    // for the cycle.
    bool Due(int m);

    // For tests and measurements: the memories, their stages, how often each was made to
    // forget, and which in the cycle under way.
    int Members() const { return static_cast<int>(stages_.size()); }
    const char* Stage(int m) const { return stages_[static_cast<std::size_t>(m)]; }
    std::uint64_t Forgotten(int m) const { return forgotten_[static_cast<std::size_t>(m)]; }
    const std::vector<int>& ForgottenInCycle() const { return inCycle_; }
    // The slot's length (ms).
    std::int64_t SlotMs() const { return slotMs_; }

private:
    std::vector<const char*> stages_;
    std::int64_t slotMs_ = 0;
    std::int64_t lastForcedSlot_ = -1; // the slot that last made its memory forget (-1: none)
    std::vector<std::uint64_t> forgotten_;
    std::vector<int> inCycle_;
    bool started_ = false;
    std::int64_t last_ = 0;    // the time of day at the last cycle
    std::int64_t elapsed_ = 0; // ms since the first cycle
};

// For measurements only (bench_operation): how the memories are trusted. The program runs with
// OneSecond; Unlimited is how it ran before the limit, None makes every run a full pass (as
// without memories).
enum class TMemoryTrust { OneSecond, Unlimited, None };
extern std::atomic<TMemoryTrust> MemoryTrust;

class TMemory {
public:
    explicit TMemory(const TMemoryDeclaration& declaration) : declaration_(declaration) {}

    // The memory is trusted no longer than limit allows (it joins it).
    void Limit(TTrustLimit& limit) {
        limit_ = &limit;
        member_ = limit.Join(declaration_.stage);
    }

    // At the start of a run: compares the whole inputs with their stamps and takes the stamps
    // anew. True when what the memory remembers still holds, that is when the stamps were
    // taken, every whole input reads as stamped and the trust limit does not make it forget
    // now. When false, the stage is to forget what it remembers per element and handle every
    // element; the stamps are then those the whole inputs read now (so a stage whose run never
    // writes them needs no Restamp()).
    bool CompareAndRestamp();
    // At the end of a run that ended well: stamps the whole inputs as they read now (the run's
    // own writes to them included).
    void Restamp();
    // After a run that failed: the next CompareAndRestamp() returns false.
    void Forget() { stamped_ = false; }
    // With the self-check (self_check.h), after a run that ended well: the stage's full pass
    // must change nothing. Nothing without the self-check.
    void Check() const;

private:
    void Take();
    // Whether every whole input reads as stamped.
    bool Unchanged() const;

    const TMemoryDeclaration& declaration_;
    TTrustLimit* limit_ = nullptr;
    int member_ = -1;
    std::vector<std::uint64_t> stamps_; // per input (0 for one followed per element)
    std::vector<std::uint8_t> inputs_;  // the input images as the run began (self-check)
    bool stamped_ = false;
};

// A stamp of a pointer (the hardware component by its address).
inline std::uint64_t AddressStamp(const void* p) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}

} // namespace varex
