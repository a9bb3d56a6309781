#include "data/saved_state.h"

#include "data/betriebsdaten.h"
#include "data/datafile.h"
#include "platform/layout_lock.h"

#include <algorithm>
#include <atomic>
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

std::size_t Digest(std::string_view image) {
    return std::hash<std::string_view>{}(image);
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
    std::string layout;
    {
        LayoutGuard guard(LayoutLock());
        layout = BuildLayoutFile();
    }
    return Differs(LayoutNoted(), layout);
}

bool ChangedSinceSaved(std::uint16_t zaehler) {
    const auto [layout, betrieb] = ImagesNow(zaehler);
    return Differs(LayoutNoted(), layout) || Differs(TrainsNoted(), Trains(betrieb)) ||
           Differs(CounterNoted(), Counter(betrieb));
}

} // namespace varex
