#pragma once
// The turnout entries of a route (`TvarexStrasse.Weiche`): a turnout number followed by one
// letter, optionally followed by one digit 1 to 9 ("12R", "5l", "7L1").
//
// An entry whose last character is a digit 1 to 9 has the second form: its number is all
// characters but the last two and its letter the second-to-last character; any other entry has
// its number in all characters but the last and its letter in the last. "L" and "l" ask for the
// left position, every other letter for the right one. Upper-case "L" and "R" put the turnout
// on the route's path; lower-case letters count it as flank protection. The digit of the second
// form marks the turnout as flank protection (`bShM`) when it is switched. An entry whose
// number is 0 or less is passed over.
//
// The route check, route setting and the route releases all read entries through this parser,
// so that a route is read the same way everywhere.

#include <string_view>

namespace varex {
struct TvarexStrasse;

struct TTurnoutEntry {
    int Nummer = 0;      // the turnout; 0 or less: the entry is passed over
    char Letter = 0;     // the direction letter as written
    bool Marked = false; // second form: a digit 1 to 9 follows the letter

    // "L" or "l": the left position; any other letter the right one.
    bool Left() const { return Letter == 'L' || Letter == 'l'; }
    // "L" or "R": a turnout of the route's path.
    bool OnPath() const { return Letter == 'L' || Letter == 'R'; }
    // "l" or "r": a flank-protection turnout.
    bool Flank() const { return Letter == 'l' || Letter == 'r'; }
};

// Reads one entry. False when it cannot be read as a number and a letter: the number part is
// no whole number (empty, a blank between number and letter, a character too many) or the
// letter is no letter (A to Z, a to z). The number is read as every number of the program
// (StrToInt); whether it lies in the turnout table is the caller's test.
bool ReadTurnoutEntry(std::string_view text, TTurnoutEntry& entry);

// The number of entries of a route before the first empty one (at most 20).
int TurnoutEntryCount(const TvarexStrasse& route);

} // namespace varex
