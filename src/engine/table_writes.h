#pragma once
// The control engine's own writes to single records of the track and the route table, noted,
// so that the stages that follow changes (the track scan, the route watch) can take in just
// the records written instead of the whole table. Any other access that may change one of the
// tables (the editor, a load, an access by index that is not noted) leaves its write
// generation ahead of what the notes account for: the stages then handle the whole table, as
// they do without notes.
//
// Layout lock held.

#include <cstdint>
#include <vector>

namespace varex {
struct TvarexGleis;
struct TvarexStrasse;

class TWriteNotes {
public:
    // The access that brought its table to write generation `generation` was to record n.
    void Note(std::uint64_t generation, int n);
    // The records written by the accesses after generation `since` up to `now`, in the order
    // of the accesses, when every one of them was noted; false when one was not (or its note
    // has been let go).
    bool Since(std::uint64_t since, std::uint64_t now, std::vector<int>& written) const;
    // The records of the noted accesses after generation `since` up to `now` (accesses in
    // between that were not noted left out); returns how many.
    std::uint64_t Within(std::uint64_t since, std::uint64_t now, std::vector<int>& written) const;
    // Notes taken so far (for the self-check: a full pass that notes a write has written).
    std::uint64_t Noted() const { return noted_; }

private:
    struct Entry {
        std::uint64_t generation;
        int n;
    };
    // The first note of an access after generation `since`.
    std::vector<Entry>::const_iterator After(std::uint64_t since) const;
    std::vector<Entry> notes_; // in the order of the accesses
    std::uint64_t noted_ = 0;
};

TWriteNotes& TrackWrites();
TWriteNotes& RouteWrites();

// GleisTab[n] and StrassenTab[r] for writing (RangeError outside the table), noted.
TvarexGleis& WriteTrack(int n);
TvarexStrasse& WriteRoute(int r);

} // namespace varex
