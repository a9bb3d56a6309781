#pragma once
// The flight recorder's tape (engine/flight_recorder.h): what it holds and how its events are
// written, shared by the recorder, the store of its minutes and the replay.
//
// A recording is a run of minutes. A minute begins with its header and a full picture of what
// the control thread reads and writes (the layout file's image with its run-time fields, the
// train runs and the automatic route table, the hardware component's state and images, the
// cycle's own state, the engine's globals and the widget copies, the ini values the engine
// reads, the command lists), then its events in the order they happened:
//
//   between two cycles (the window thread's changes, taken when the cycle takes the layout lock)
//     'G' a record the window thread wrote: table, element, its bytes
//     'W' a table the window thread wrote as a whole: table, all its records
//     'I' image bytes the window thread set: image, index, value
//     'S' a group of values the window thread changed (globals, widget copies, ini values, command
//         lists, ...): group, its bytes
//     'E' a decision of the command processor or a program event (for the replay's window)
//   within a cycle
//     'C' the cycle begins; 'L' the cycle has the lock again after the scan's pause, 'U' lets it go
//     'A' a part of the cycle begins
//     'T' a clock reading (the difference to the last), 'N' a date-time reading
//     'R' a port byte read, 'X' a port read refused (its message), 'O' a port byte written (the
//         registers $300..$307 in a short form of their own), 'Y' the write before it refused
//         (its message), also a chain's write that failed on the way
//     'K' a chain the hardware component wrote whole (an LED chain, the block chain): which, the
//         coil-power value of register $300, its bytes; its register accesses follow from them
//     'Q' a chain written again as its last 'K' of this minute had it (coil power and bytes):
//         which
//     'J' the input chain read whole: the coil-power value, the bytes asked for, those read (and
//         why the next read was refused, when fewer came)
//     'V' the input chain read as its last 'J' of this minute that read all it asked for had it
//         (coil power, the bytes asked for and read): most cycles read the inputs as they were
//     'D' a record (or a group of values) the cycle changed: table, element, the changed bytes
//     'M' an image byte the cycle changed
//     'F' what the windows show, once a second of the recorded time (the first cycle of a minute
//         and every cycle whose first clock reading begins another second), before its 'Z': a
//         view check per part (engine/window_view.h)
//     'Z' the cycle ends: the cycle check of its bytes from its 'C' on (CycleCheck): its outputs
//         and the inputs they came from
//
// Everything is written with the platform's byte codec (numbers as variable-length integers).
#include "data/record_fields.h"
#include "engine/cycle_part.h"
#include "platform/errors.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace varex {

class TvarexHard;
class TCycleStateIo;

namespace flight {

// The format of the tape; a tape of another format is refused.
inline constexpr std::uint32_t kFormat = 8;

enum Tag : std::uint8_t {
    kHeader = 'H',
    kPicture = 'P',
    kGuiRecord = 'G',
    kGuiWhole = 'W',
    kGuiImage = 'I',
    kGuiGroup = 'S',
    kGuiEvent = 'E',
    kCycle = 'C',
    kRelock = 'L',
    kUnlock = 'U',
    kPart = 'A',
    kClock = 'T',
    kNow = 'N',
    kPortIn = 'R',
    kPortInError = 'X',
    kPortOut = 'O',
    kPortOutError = 'Y',
    kChainOut = 'K',
    kChainSame = 'Q',
    kChainIn = 'J',
    kChainInSame = 'V',
    kRecordOut = 'D',
    kImageOut = 'M',
    kView = 'F',
    kEnd = 'Z',
    // A port access to register $300 + n (n 0..7) in one byte: written 0x80 + n, read 0x90 + n.
    kShortOut = 0x80,
    kShortIn = 0x90,
};

// The cycle check: a value over a cycle's bytes on the tape, taken in pieces as they come (the
// control thread hands its bytes over in the middle of a cycle when a save asks for them): the same
// value for the same bytes however they are cut. Four lanes of eight bytes, so that a cycle of some
// ten thousand port accesses is taken in a microsecond or two rather than byte by byte.
class CycleCheck {
public:
    void Add(const char* bytes, std::size_t size);
    std::uint32_t Value() const;

private:
    void Block(const unsigned char* block);
    std::uint64_t lane_[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                              0x082EFA98EC4E6C89ULL};
    unsigned char carry_[32] = {};
    std::size_t carried_ = 0;
    std::uint64_t length_ = 0;
};

// A tape that cannot be read: damaged, cut off, of another format. The message is German.
class TapeError : public VarexError {
public:
    using VarexError::VarexError;
};

// ---- The layout's tables as the tape names them

struct TapTable {
    const char* name;
    const void* table;
    std::span<const TRecordField> fields;
    std::size_t size; // bytes of one record
    int low;          // the first element's number
    int (*count)();   // how many elements it has now
    const unsigned char* (*read)(int i);
    // Writes element i through the table's own access (its write counts move, as the memories
    // need); RangeError outside the table.
    void (*write)(int i, std::string_view bytes);
    std::string (*whole)();
    // The whole table from the bytes of its records (RangeError: not whole records, or a fixed
    // table's length).
    void (*replace)(std::string_view bytes);
};
std::span<const TapTable> TapTables();
// The table's number on the tape, or -1 for a table the tape does not keep.
int TapTableOf(const void* table);

// ---- Groups of values outside the tables, each kept as one string of bytes

// (Globals, Window and Settings are the rows of the state's declaration of kind Cycle, Window and
// Setting, engine/engine_state.h.)
enum class Group : std::uint8_t {
    Globals,      // the cycle's own values and the layout's counts
    Window,       // the widget copies (general stop, cab train, ...) and the train list
    Settings,     // the ini values the engine reads (intervals, options, pulse times)
    CommandLists, // the command list and the deferred list
    Hardware,     // the hardware component's chain lengths and interface port
    Singles,      // the desk record Stellpult and the storage list's ZugSpeicherPos
    AutoRoutes,   // the automatic route table
    TrainRuns,    // the train runs (the ".zlf" image)
};
inline constexpr int kGroups = 8;
const char* GroupName(Group group);
std::string BuildGroup(Group group, TvarexHard& hard);
// The same into out (its room kept: the recorder builds the groups at every letting go of the
// lock).
void BuildGroup(Group group, TvarexHard& hard, std::string& out);
// Raises TapeError (or the platform's errors) for bytes that are not such a group.
void ApplyGroup(Group group, std::string_view bytes, TvarexHard& hard);
// The name of the value that holds byte `offset` of a group ("CurrentRoute").
std::string GroupFieldName(Group group, std::size_t offset);
// Whether the group changes so rarely that it is compared only when a count says so (the
// automatic routes and the train runs) rather than at every letting go of the lock.
bool GroupByGeneration(Group group);
std::uint64_t GroupGeneration(Group group);

// ---- The picture

// The whole picture, under the layout lock: everything a replay starts from, appended to out (the
// tape itself): its kPictureParts parts, each with its length (the layout file's image, the
// hardware component's state, the cycle's own state, each group of values).
void BuildPicture(TvarexHard& hard, const TCycleStateIo& cycle, std::string& out);
inline constexpr int kPictureParts = 3 + kGroups;

// What the records and groups of this program look like (their names, sizes, their fields' names,
// places and meanings as the field rows give them, the recorded values of the state's
// declaration): a recording made by a program whose records differ cannot be replayed.
std::string RecordSignature();
// The fields' part of it, appended to s.
void AppendFieldsSignature(std::string& s, std::span<const TRecordField> fields);

// The German name of a part of the cycle, as the replay's report names the stage ("Gleise").
const char* StageName(CyclePart part);

// The time of day as "10:04:17,250".
std::string TimeText(std::int64_t ms);

} // namespace flight
} // namespace varex
