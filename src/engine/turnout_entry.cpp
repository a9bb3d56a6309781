/*
 * Reads a route's turnout entries from the right-hand end, so the number in front may have several
 * digits, and counts a route's filled entries.
 */
#include "engine/turnout_entry.h"

#include "data/strassen_tab.h"
#include "platform/convert.h"

namespace varex {

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

bool ReadTurnoutEntry(std::string_view text, TTurnoutEntry& entry) {
    if (text.empty()) {
        return false;
    }
    const char last = text.back();
    const bool marked = last >= '1' && last <= '9';
    if (marked && text.size() < 2) {
        return false;
    }
    // In "7L1" the letter is at 3 - 2 = 1, in "12R" at 3 - 1 = 2.
    const std::size_t letterAt = text.size() - (marked ? 2 : 1);
    const char letter = text[letterAt];
    int nummer = 0;
    if (!IsLetter(letter) || !TryStrToInt(text.substr(0, letterAt), nummer)) {
        return false;
    }
    // Written only after both checks, so a refused text leaves entry unchanged.
    entry.Nummer = nummer;
    entry.Letter = letter;
    entry.Marked = marked;
    return true;
}

int TurnoutEntryCount(const TvarexStrasse& route) {
    int count = 0;
    while (count <= route.Weiche.high && route.Weiche[count].size() > 0) {
        ++count;
    }
    return count;
}

} // namespace varex
