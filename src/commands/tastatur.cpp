/*
 * Turns one key code and the current command line into a result holding the new line, the effect
 * and what the buttons do. Nothing is stored between calls, so the caller has to keep the returned
 * line and pass it in with the next key. Arrows, backspace and space are settled first; other keys
 * go through the character lookup.
 */
#include "commands/tastatur.h"

#include <algorithm>

namespace varex {

namespace {

// The command line is UTF-8 (it may hold the designation of an element with an umlaut):
// characters, not bytes, are counted and removed.
bool Folgebyte(char c) {
    // UTF-8 continuation bytes have the top bits 10: in "ü" (C3 BC), BC gives 80 and counts as
    // one, C3 gives C0 and does not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t Zeichenzahl(const std::string& zeile) {
    return static_cast<std::size_t>(
        std::count_if(zeile.begin(), zeile.end(), [](char c) { return !Folgebyte(c); }));
}

void LetztesZeichenEntfernen(std::string& zeile) {
    // Continuation bytes go first, then their lead byte, so no half character stays behind.
    while (!zeile.empty() && Folgebyte(zeile.back())) {
        zeile.pop_back();
    }
    if (!zeile.empty()) {
        zeile.pop_back();
    }
}

} // namespace

char TastenZeichen(int vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        return static_cast<char>(vk);
    }
    if (vk >= VkNumpad0 && vk <= VkNumpad0 + 9) {
        return static_cast<char>('0' + (vk - VkNumpad0));
    }
    switch (vk) {
    case VkOemComma:
        return ',';
    case VkOemMinus:
        return '-';
    case VkOemPeriod:
        return '.';
    case VkOem2:
        return '#';
    default:
        return 0;
    }
}

TastenErgebnis TasteAnwenden(const std::string& zeile, int vk) {
    TastenErgebnis r;
    r.Zeile = zeile;
    switch (vk) {
    case VkUp:
        r.Wirkung = TastenWirkung::PfeilHoch;
        return r;
    case VkDown:
        r.Wirkung = TastenWirkung::PfeilRunter;
        return r;
    case VkLeft:
        r.Wirkung = TastenWirkung::PfeilLinks;
        return r;
    case VkRight:
        r.Wirkung = TastenWirkung::PfeilRechts;
        return r;
    case VkBack:
        if (zeile.empty()) {
            return r;
        }
        r.Wirkung = TastenWirkung::Zeile;
        LetztesZeichenEntfernen(r.Zeile);
        // Counts the line as it was before the removal, so 1 means it is now empty.
        if (Zeichenzahl(zeile) == 1) {
            r.Knoepfe = KnopfWirkung::Sperren;
        }
        return r;
    case VkSpace:
        if (Zeichenzahl(zeile) >= 2) {
            r.Wirkung = TastenWirkung::Zeile;
            r.Zeile += ' ';
        }
        return r;
    default:
        break;
    }
    const char c = TastenZeichen(vk);
    if (c == 0) {
        return r;
    }
    r.Wirkung = TastenWirkung::Zeile;
    r.Zeile += c;
    // The punctuation keys only type.
    const bool zeichen = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    if (zeichen) {
        r.Knoepfe = KnopfWirkung::Freigeben;
    }
    return r;
}

int PfeilSchritt(int index, int schritt, int anzahl) {
    // std::clamp needs its lower bound not above the upper, which an anzahl of 0 would break.
    const int oben = std::max(anzahl, 1);
    return std::clamp(index + schritt, 1, oben);
}

} // namespace varex
