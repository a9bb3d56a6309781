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
//   component by its address. TMemory compares them all at the start of each run (Hold) and
//   keeps them at its end (Keep); when one differs, the memory forgets everything and the stage
//   handles every element.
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
// Control thread, layout lock held.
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

class TMemory {
public:
    explicit TMemory(const TMemoryDeclaration& declaration) : declaration_(declaration) {}

    // At the start of a run: whether what the memory remembers still holds, that is whether it
    // was kept and every whole input reads as kept. When not, the memory is to forget what it
    // remembers and handle every element; the inputs are taken as they read now.
    bool Hold();
    // At the end of a run that ended well: the whole inputs as they read now (the run's own
    // writes to them included).
    void Keep();
    // After a run that failed: the next Hold() does not hold.
    void Forget() { kept_ = false; }
    // With the self-check (self_check.h), after a run that ended well: the stage's full pass
    // must change nothing. Nothing without the self-check.
    void Check() const;

private:
    void Take();
    // Whether every whole input reads as kept.
    bool Unchanged() const;

    const TMemoryDeclaration& declaration_;
    std::vector<std::uint64_t> stamps_; // per input (0 for one followed per element)
    std::vector<std::uint8_t> inputs_;  // the input images as the run began (self-check)
    bool kept_ = false;
};

// A stamp of a pointer (the hardware component by its address).
inline std::uint64_t AddressStamp(const void* p) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}

} // namespace varex
