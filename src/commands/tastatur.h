#pragma once
// The main window's keyboard, by the keys' Windows virtual-key codes: which keys type into the
// command line `lbEin` and what the arrow keys do. Every key pressed on the main window is
// consumed; a key that is in none of the groups below does nothing at all (Insert, Delete, the
// function keys, the numeric pad's operators and decimal key, ...).
//
// - letters A to Z (65 .. 90) and digits 0 to 9 of the main row (48 .. 57) and of the numeric
//   pad (96 .. 105) append their character, letters in upper case, and enable "Verarbeiten"
//   and "Abbrechen";
// - the keys 188, 189, 190 and 191 append ",", "-", "." and "#";
// - space (32) appends a blank when the line holds at least 2 characters;
// - backspace (8) removes the last character; removing the only one empties the line and
//   disables "Verarbeiten" and "Abbrechen";
// - up (38) and down (40) choose what left (37) and right (39) step through: up the area
//   overviews, down the detail views.
//
// Qt-free: the window maps its key events to these codes.
#include <string>

namespace varex {

// Windows virtual-key codes of the keys the panel reads.
inline constexpr int VkBack = 8;
inline constexpr int VkSpace = 32;
inline constexpr int VkLeft = 37;
inline constexpr int VkUp = 38;
inline constexpr int VkRight = 39;
inline constexpr int VkDown = 40;
inline constexpr int VkNumpad0 = 96;
inline constexpr int VkOemComma = 188;
inline constexpr int VkOemMinus = 189;
inline constexpr int VkOemPeriod = 190;
inline constexpr int VkOem2 = 191;

enum class TastenWirkung {
    Nichts,      // consumed, no effect
    Zeile,       // the command line changes (text and buttons in TastenErgebnis)
    PfeilHoch,   // PfeilLupen := 0
    PfeilRunter, // PfeilLupen := 1
    PfeilLinks,  // one view back
    PfeilRechts, // one view on
};

// What "Verarbeiten" and "Abbrechen" do after the key.
enum class KnopfWirkung { Bleiben, Freigeben, Sperren };

struct TastenErgebnis {
    TastenWirkung Wirkung = TastenWirkung::Nichts;
    // The command line after the key (the line as it was unless Wirkung is Zeile).
    std::string Zeile;
    KnopfWirkung Knoepfe = KnopfWirkung::Bleiben;
};

// The character a key types (letters in upper case), or 0 when it types none; space and
// backspace type none.
char TastenZeichen(int vk);

// The effect of key vk on a command line holding zeile.
TastenErgebnis TasteAnwenden(const std::string& zeile, int vk);

// An arrow step through views 1 .. anzahl: index + schritt, kept within 1 .. anzahl (an
// anzahl below 1 counts as 1).
int PfeilSchritt(int index, int schritt, int anzahl);

} // namespace varex
