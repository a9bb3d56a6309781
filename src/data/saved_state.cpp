#include "data/saved_state.h"

#include "data/betriebsdaten.h"
#include "data/datafile.h"
#include "platform/layout_lock.h"
#include "platform/write_journal.h" // VAREX_SELF_CHECK
#include "platform/write_tap.h"

// On x86-64 the library picks the widest vector unit the processor has (AVX2, AVX-512) at run
// time; the plain calls stay at SSE2.
#if defined(__x86_64__)
#include <xxh_x86dispatch.h>
#else
#include <xxhash.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace varex {

namespace {

// The digests noted last; nothing noted yet reads as "changed".
struct Noted {
    std::atomic<bool> known{false};
    std::atomic<std::uint64_t> digest{0};
};

// The operating state's image in its two parts: the trains, and the counter "ZW" (its last two
// bytes), which the main window keeps.
Noted& TrainsNoted() {
    static Noted noted;
    return noted;
}

Noted& CounterNoted() {
    static Noted noted;
    return noted;
}

std::string_view Trains(std::string_view betrieb) {
    return betrieb.substr(0, betrieb.size() - std::min<std::size_t>(betrieb.size(), 2));
}

std::string_view Counter(std::string_view betrieb) {
    return betrieb.substr(Trains(betrieb).size());
}

// A digest of bytes given in parts: XXH3's 64 bits, the same for the same bytes however they are
// cut (a file's image and the tables' parts of it), vectorised so that a layout of megabytes
// costs a fraction of its load.
class Digester {
public:
    Digester() : state_(XXH3_createState()) {
        if (state_ == nullptr) {
            throw std::bad_alloc();
        }
        XXH3_64bits_reset(state_.get());
    }
    void Add(std::string_view bytes) {
        if (!bytes.empty()) { // an empty part may have no storage at all
            XXH3_64bits_update(state_.get(), bytes.data(), bytes.size());
        }
    }
    std::uint64_t Value() const { return XXH3_64bits_digest(state_.get()); }

private:
    struct Free {
        void operator()(XXH3_state_t* s) const { XXH3_freeState(s); }
    };
    std::unique_ptr<XXH3_state_t, Free> state_;
};

std::uint64_t Digest(std::string_view image) {
    return XXH3_64bits(image.data(), image.size());
}

void Note(Noted& noted, std::string_view image) {
    noted.digest.store(Digest(image));
    noted.known.store(true);
}

bool Differs(const Noted& noted, std::string_view image) {
    return !noted.known.load() || noted.digest.load() != Digest(image);
}

// The layout file is noted in two digests: of its watched parts (the header and the tables,
// whose every change the write tap sees) and of its single records (written in place). The
// first costs the most by far (the tables are megabytes) and is taken as late as it can be: a
// load notes the tables as they are, and their digest is taken when the first write opens a
// table (the tap below), before it changes anything. Until then the tables are as noted.
struct LayoutDigests {
    std::uint64_t watched = 0;
    std::uint64_t single = 0;
};

struct LayoutNote {
    std::atomic<bool> known{false};
    // The watched digest is still to be taken: no table has been opened for writing since.
    std::atomic<bool> pending{false};
    std::atomic<std::uint64_t> watched{0};
    std::atomic<std::uint64_t> single{0};
    // Self-check builds: the watched digest taken at once as well, which the one taken later
    // (or the tables, while it is pending) must give again.
    std::atomic<std::uint64_t> watchedAtNote{0};
};

LayoutNote& LayoutNoted() {
    static LayoutNote noted;
    return noted;
}

// The digests of the layout file the tables would give now (layout lock held); without
// watched, only the single records' (a few hundred bytes).
LayoutDigests LayoutDigestsNow(bool watched = true) {
    Digester watchedParts;
    Digester singleParts;
    ForEachLayoutFilePart([&](std::string_view part, bool isWatched) {
        if (!isWatched) {
            singleParts.Add(part);
        } else if (watched) {
            watchedParts.Add(part);
        }
    });
    return {watchedParts.Value(), singleParts.Value()};
}

// Self-check builds: the tables changed after a note, and their late digest would miss it.
[[noreturn]] void SavedStateCheckFailed() {
    std::fprintf(stderr, "Self-check of the layout's saved state: a table changed after the note "
                         "without its writes telling the write tap\n");
    std::fflush(stderr);
    std::abort();
}

// The tables' digest, taken at the first write after a note (see LayoutNote).
class TNoteTap final : public TWriteTap {
public:
    void Element(const void*, long long, const void*, std::size_t) noexcept override { Take(); }
    void Whole(const void*) noexcept override { Take(); }
    void Displaced() noexcept override { Take(); }

    // The tables are as noted until the first write: the digest is taken then.
    void Take() noexcept {
        RemoveWriteTap(this);
        LayoutNote& noted = LayoutNoted();
        try {
            LayoutGuard guard(LayoutLock());
            if (!noted.pending.load()) {
                return;
            }
            const std::uint64_t watched = LayoutDigestsNow().watched;
            if (VAREX_SELF_CHECK && watched != noted.watchedAtNote.load()) {
                SavedStateCheckFailed();
            }
            noted.watched.store(watched);
            noted.pending.store(false);
        } catch (...) { // no room for the digest: the layout reads as changed
            noted.pending.store(false);
            noted.known.store(false);
        }
    }
};

TNoteTap& NoteTap() {
    static TNoteTap tap;
    return tap;
}

// What was noted of the layout no longer counts (nothing is known, no digest is pending).
void Unnote(LayoutNote& noted) {
    RemoveWriteTap(&NoteTap());
    noted.pending.store(false);
    noted.known.store(false);
}

} // namespace

void NoteLayoutImage(std::string_view image) {
    LayoutGuard guard(LayoutLock());
    LayoutNote& noted = LayoutNoted();
    Unnote(noted);
    // The image cut as the tables' parts are now: an image of another shape than the tables'
    // differs from them.
    Digester watched;
    Digester single;
    std::size_t at = 0;
    bool fits = true;
    ForEachLayoutFilePart([&](std::string_view part, bool isWatched) {
        if (!fits || image.size() - at < part.size()) {
            fits = false;
            return;
        }
        (isWatched ? watched : single).Add(image.substr(at, part.size()));
        at += part.size();
    });
    if (fits && at == image.size()) {
        noted.watched.store(watched.Value());
        noted.single.store(single.Value());
        noted.known.store(true);
    }
}

void NoteLayoutNow() {
    LayoutGuard guard(LayoutLock());
    LayoutNote& noted = LayoutNoted();
    Unnote(noted);
    // Where the slot is taken (the flight recorder records), the tables' digest is taken at
    // once; the self-check takes it in any case. (The lock held: no write comes before it.)
    const bool late = InstallWriteTapIfFree(&NoteTap());
    const LayoutDigests now = LayoutDigestsNow(VAREX_SELF_CHECK || !late);
    noted.single.store(now.single);
    noted.watchedAtNote.store(now.watched);
    noted.watched.store(now.watched);
    noted.pending.store(late);
    noted.known.store(true);
}

void ForgetLayoutNote() {
    LayoutGuard guard(LayoutLock());
    Unnote(LayoutNoted());
}

void NoteBetriebImage(std::string_view image) {
    Note(TrainsNoted(), Trains(image));
    Note(CounterNoted(), Counter(image));
}

void NoteTrainsNow() {
    std::string betrieb;
    {
        LayoutGuard guard(LayoutLock());
        betrieb = BuildBetriebsdaten(0);
    }
    Note(TrainsNoted(), Trains(betrieb));
}

void NoteSavedNow(std::uint16_t zaehler) {
    LayoutGuard guard(LayoutLock());
    NoteLayoutNow();
    NoteBetriebImage(BuildBetriebsdaten(zaehler));
}

bool LayoutChangedSinceSaved() {
    LayoutGuard guard(LayoutLock());
    const LayoutNote& noted = LayoutNoted();
    if (!noted.known.load()) {
        return true;
    }
    if (noted.pending.load()) {
        if (VAREX_SELF_CHECK && LayoutDigestsNow().watched != noted.watchedAtNote.load()) {
            SavedStateCheckFailed();
        }
        return LayoutDigestsNow(false).single != noted.single.load();
    }
    const LayoutDigests now = LayoutDigestsNow();
    return now.watched != noted.watched.load() || now.single != noted.single.load();
}

bool ChangedSinceSaved(std::uint16_t zaehler) {
    LayoutGuard guard(LayoutLock());
    const std::string betrieb = BuildBetriebsdaten(zaehler);
    return LayoutChangedSinceSaved() || Differs(TrainsNoted(), Trains(betrieb)) ||
           Differs(CounterNoted(), Counter(betrieb));
}

} // namespace varex
