#include "data/saved_state.h"

#include "data/betriebsdaten.h"
#include "data/datafile.h"
#include "platform/layout_lock.h"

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

Noted& LayoutNoted() {
    static Noted noted;
    return noted;
}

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

// The digest of the layout file the tables would give now (layout lock held).
std::uint64_t LayoutDigestNow() {
    Digester d;
    ForEachLayoutFilePart([&d](std::string_view part) { d.Add(part); });
    return d.Value();
}

void Note(Noted& noted, std::string_view image) {
    noted.digest.store(Digest(image));
    noted.known.store(true);
}

bool Differs(const Noted& noted, std::string_view image) {
    return !noted.known.load() || noted.digest.load() != Digest(image);
}

} // namespace

void NoteLayoutImage(std::string_view image) {
    Note(LayoutNoted(), image);
}

void NoteLayoutNow() {
    LayoutGuard guard(LayoutLock());
    LayoutNoted().digest.store(LayoutDigestNow());
    LayoutNoted().known.store(true);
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

namespace {

// The layout file's image and the operating state's, as a save would write them now.
std::pair<std::string, std::string> ImagesNow(std::uint16_t zaehler) {
    LayoutGuard guard(LayoutLock());
    return {BuildLayoutFile(), BuildBetriebsdaten(zaehler)};
}

} // namespace

void NoteSavedNow(std::uint16_t zaehler) {
    const auto [layout, betrieb] = ImagesNow(zaehler);
    NoteLayoutImage(layout);
    NoteBetriebImage(betrieb);
}

bool LayoutChangedSinceSaved() {
    std::uint64_t now = 0;
    {
        LayoutGuard guard(LayoutLock());
        now = LayoutDigestNow();
    }
    return !LayoutNoted().known.load() || LayoutNoted().digest.load() != now;
}

bool ChangedSinceSaved(std::uint16_t zaehler) {
    const auto [layout, betrieb] = ImagesNow(zaehler);
    return Differs(LayoutNoted(), layout) || Differs(TrainsNoted(), Trains(betrieb)) ||
           Differs(CounterNoted(), Counter(betrieb));
}

} // namespace varex
