#pragma once
// The operating-state file ("*.bda"): the part of each train's state that the layout data file
// does not keep in a useful form while trains run, beside the layout file and with its base
// name. Written field by field, little-endian, without padding, always 6,825 bytes:
//
//   offset  bytes     content
//   0       23        header: length byte 22 and BetriebsVersion (the layout file's header)
//   23      400 x 17  one TvarexBetrZug entry for each train 1..400, in train order
//   6823    2         the command counter shown as "ZW", unsigned 16-bit
//
// TvarexBetrZug, 17 bytes:
//   0 Num (int16), 2 Ort (int16), 4 NrFpl (length byte and the 6 characters as the record
//   holds them), 11 Vsoll (int16), 13 RiSoll (int16), 15 InAkt (byte), 16 bHalt (byte)
//
// The file is replaced whole, the previous one moved to its backup (its name with ".BDK", in
// the current folder). The reader checks the whole file (length, places, one train per block,
// text lengths) before
// it changes any train or block; a refused file leaves the tables as they were.
#include "data/zug_tab.h"
#include "platform/pstring.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varex {

inline constexpr std::size_t kBetrZugBytes = 17;
inline constexpr std::size_t kBetriebsdatenBytes = 23 + MaxZuege * kBetrZugBytes + 2;
static_assert(kBetriebsdatenBytes == 6825);

// The backup extension of the operating-state file.
inline constexpr const char* kBetriebsdatenBackupExt = ".BDK";

// One train's entry of the file (a plain value; the file holds it without padding).
struct TvarexBetrZug {
    std::int16_t Num = 0;
    std::int16_t Ort = 0; // block where the train stands, 0 = not on the layout
    PString<6> NrFpl{};   // all seven bytes go to the file as they are
    std::int16_t Vsoll = 0;
    std::int16_t RiSoll = 0;
    std::uint8_t InAkt = 0;
    std::uint8_t bHalt = 0;
};

// The entry of train num from its record. A train not on the layout (Ort below 1) is
// written as Num = num, Ort 0, NrFpl seven zero bytes, Vsoll 0, RiSoll 0, InAkt 1, bHalt 1.
// NrFpl keeps its six character bytes as they are; a length byte above 6 is written as 6.
TvarexBetrZug BetrZugOf(const TvarexZug& z, int num);
// The entry at byte offset at of bytes (at + 17 within bytes).
TvarexBetrZug ReadBetrZug(std::string_view bytes, std::size_t at);

// The whole file image of the current trains and the counter (under the layout lock).
std::string BuildBetriebsdaten(std::uint16_t zaehler);

// A checked file image.
struct TBetriebsdaten {
    bool versionOk = false;                      // the header equals the layout file's header
    std::array<TvarexBetrZug, MaxZuege> zuege{}; // element 0 is train 1
    std::uint16_t zaehler = 0;
};

// Reads and checks an image: the length must be 6,825 bytes, every place 0..600, no two
// trains in one block and every number text at most 6 characters long; DataFileError with a
// German message otherwise. A different header is only reported in versionOk.
TBetriebsdaten ReadBetriebsdaten(std::string_view bytes);

// What a load changed, for the windows.
struct BLoadResult {
    bool loaded = false;
    std::uint16_t zaehler = 0;
    // Trains on the layout and in service (InAkt 0, Ort 1 or more) after the load.
    int aktiveZuege = 0;
    // Blocks whose records changed (trains placed or gone), ascending, each once; their
    // symbols are to be redrawn.
    std::vector<int> bloecke;
};

// Puts a checked image into the trains. keepRunState: the layout was loaded in the same
// command with its run-time fields kept, and the blocks stay as the layout file holds them.
// Without it every placed train is put into its block (when that block has symbols), and a
// train that stood in another block before leaves it. Call under the layout lock.
BLoadResult ApplyBetriebsdaten(const TBetriebsdaten& daten, bool keepRunState);

// Writes the operating-state file of the current trains. FileError when it cannot be written
// ("Sicherungsdatei kann nicht angelegt werden." when the backup cannot be made); the previous
// file is then left intact.
void BSave(const std::string& path, std::uint16_t zaehler);

// Reads an operating-state file. A file that cannot be read or is damaged is refused with a
// message; a different header asks "Betriebsdaten: Falsche Dateiversion, trotzdem laden?"
// (No stops). Loading it alone (keepRunState false) onto no layout (AnzHGleise 0) is refused
// with a message. loaded is false whenever nothing was changed.
BLoadResult BLoad(const std::string& path, bool keepRunState);

// The file's messages.
inline constexpr const char* kBetriebsdatenFalscheVersion =
    "Betriebsdaten: Falsche Dateiversion, trotzdem laden?";
inline constexpr const char* kBetriebsdatenOhneAnlage =
    "Betriebsdaten: Es ist keine Anlage geladen. Bitte zuerst die Anlagendaten laden.";

} // namespace varex
