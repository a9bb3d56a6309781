#include "data/saved_state.h"

#include "data/betriebsdaten.h"
#include "data/datafile.h"
#include "platform/layout_lock.h"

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

Noted& BetriebNoted() {
    static Noted noted;
    return noted;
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
    Note(BetriebNoted(), image);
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
    return Differs(LayoutNoted(), layout) || Differs(BetriebNoted(), betrieb);
}

} // namespace varex
