#include "data/saved_state.h"

#include "data/betriebsdaten.h"
#include "data/datafile.h"
#include "platform/layout_lock.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace varex {

namespace {

// The digests noted last; nothing noted yet reads as "changed".
struct Noted {
    std::atomic<bool> known{false};
    std::atomic<std::size_t> digest{0};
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

// A digest of bytes given in parts: the same for the same bytes however they are cut (a file's
// image and the tables' parts of it). Eight independent lanes of 64-bit words (each word added
// and multiplied, a change in it never lost), so that a layout of megabytes costs a fraction of
// its load; the lanes and the length mixed at the end.
class Digester {
public:
    void Add(std::string_view bytes) {
        if (bytes.empty()) {
            return; // an empty part may have no storage at all
        }
        length_ += bytes.size();
        if (filled_ > 0) {
            const std::size_t take = std::min(bytes.size(), kBlock - filled_);
            std::memcpy(buffer_ + filled_, bytes.data(), take);
            filled_ += take;
            bytes.remove_prefix(take);
            if (filled_ < kBlock) {
                return;
            }
            Block(buffer_);
            filled_ = 0;
        }
        while (bytes.size() >= kBlock) {
            Block(bytes.data());
            bytes.remove_prefix(kBlock);
        }
        std::memcpy(buffer_, bytes.data(), bytes.size());
        filled_ = bytes.size();
    }
    std::size_t Value() {
        std::memset(buffer_ + filled_, 0, kBlock - filled_);
        Block(buffer_);
        std::uint64_t h = Mix(length_);
        for (std::uint64_t lane : lanes_) {
            h = Mix(h ^ Mix(lane));
        }
        return static_cast<std::size_t>(h);
    }

private:
    static constexpr int kLanes = 8;
    static constexpr std::size_t kBlock = 8 * kLanes;
    static constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;
    static std::uint64_t Mix(std::uint64_t h) {
        h *= kPrime;
        return h ^ (h >> 29);
    }
    void Block(const char* at) {
        for (int i = 0; i < kLanes; ++i) {
            std::uint64_t w = 0;
            std::memcpy(&w, at + 8 * i, sizeof w);
            lanes_[i] = (lanes_[i] + w) * kPrime;
        }
    }
    std::uint64_t lanes_[kLanes] = {1, 2, 3, 4, 5, 6, 7, 8};
    char buffer_[kBlock] = {};
    std::size_t filled_ = 0;
    std::uint64_t length_ = 0;
};

std::size_t Digest(std::string_view image) {
    Digester d;
    d.Add(image);
    return d.Value();
}

// The digest of the layout file the tables would give now (layout lock held).
std::size_t LayoutDigestNow() {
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
    std::size_t now = 0;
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
