#include "engine/table_writes.h"
#include "data/gleis_tab.h"
#include "data/strassen_tab.h"

#include <algorithm>

namespace varex {

namespace {

// Notes kept: far more than the engine writes between two scans (a route set or released
// writes its route and up to 20 tracks). Beyond it the older half is let go, and a stage that
// has not looked for that long handles its whole table.
constexpr std::size_t kKept = 4096;

} // namespace

void TWriteNotes::Note(std::uint64_t generation, int n) {
    // A table whose count went back (swapped for another): the notes before mean nothing.
    if (!notes_.empty() && notes_.back().generation >= generation) {
        notes_.clear();
    }
    if (notes_.size() >= kKept) {
        notes_.erase(notes_.begin(), notes_.begin() + static_cast<std::ptrdiff_t>(kKept / 2));
    }
    notes_.push_back({generation, n});
    ++noted_;
}

std::vector<TWriteNotes::Entry>::const_iterator TWriteNotes::After(std::uint64_t since) const {
    return std::lower_bound(
        notes_.begin(), notes_.end(), since + 1,
        [](const Entry& e, std::uint64_t generation) { return e.generation < generation; });
}

std::uint64_t TWriteNotes::Within(std::uint64_t since, std::uint64_t now,
                                  std::vector<int>& written) const {
    written.clear();
    for (auto it = After(since); it != notes_.end() && it->generation <= now; ++it) {
        written.push_back(it->n);
    }
    return written.size();
}

bool TWriteNotes::Since(std::uint64_t since, std::uint64_t now, std::vector<int>& written) const {
    written.clear();
    if (now < since) {
        return false;
    }
    if (now == since) {
        return true;
    }
    auto it = After(since);
    // Every access in between counts one generation: each must have its note, in turn.
    std::uint64_t next = since + 1;
    for (; it != notes_.end() && it->generation <= now; ++it) {
        if (it->generation != next) {
            return false;
        }
        written.push_back(it->n);
        ++next;
    }
    return next == now + 1;
}

TWriteNotes& TrackWrites() {
    static TWriteNotes notes;
    return notes;
}

TWriteNotes& RouteWrites() {
    static TWriteNotes notes;
    return notes;
}

TvarexGleis& WriteTrack(int n) {
    TvarexGleis& track = GleisTab[n];
    TrackWrites().Note(GleisTab.Generation(), n);
    return track;
}

TvarexStrasse& WriteRoute(int r) {
    TvarexStrasse& route = StrassenTab[r];
    RouteWrites().Note(StrassenTab.Generation(), r);
    return route;
}

} // namespace varex
