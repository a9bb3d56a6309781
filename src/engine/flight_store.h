#pragma once
// Where the flight recorder's minutes go: files in a folder of the user's, one file per minute of
// a run of the control thread, written by a thread of its own, so that the control thread never
// waits for the disk. The control thread hands its bytes over (Append); the writer compresses
// them and appends them to the minute's file at every look (kPollMs), so that a program that is
// killed loses less than a second of its recording. A file is only ever appended to, never
// written again.
//
// The folder keeps the last minutes of operation (the set length and the minute being written),
// across "Varex aus" and "Varex ein", restarts and crashes: each run has a name of its own (the
// date and time of its start, "20260105-100000", with a number when another run took that name
// already: "20260105-100000-2") and a lock file "<run>.lock" that the kernel holds locked while
// the run's program lives. As a new minute begins, the oldest minutes beyond the set length go,
// of whichever run; the store deletes only what it recognises as its own (the name's pattern and
// the file's head, never through a link) and never a file of a run whose program runs. A lock
// file that is there but not locked was left by a program that ended without tidying up: its
// recording is offered for saving at the next start (LeftSessions).
//
// A minute's file: its head, then its frames, each with its own frame CRC:
//
//   "Varex-Rudova Minute\n"   the file's mark (20 bytes)
//   u32 format                flight::kFormat
//   u32 minute                the minute's number in its run (1 the first)
//   u16 n, n bytes            the run's name
//   u16 n, n bytes            the layout file's name
//   u32 CRC-32 of the head's bytes before it
//
//   frame: u8 kind            'B' the minute's picture (its header and full picture: the first
//                             frame), 'E' events, 'Z' the minute is whole (no bytes; it is the
//                             last, and its run goes on in the next minute without a gap)
//          u32 packed size, u32 plain size
//          u32 cycles         the minute's cycles begun up to the frame's end
//          i32 time           the time of day (ms) of the last clock reading up to its end
//          u32 CRC-32 of the frame's head before it and its packed bytes
//          packed bytes       a piece of the minute's one zstd stream (platform/compress.h),
//                             flushed at the frame's end: the frames unpack in order, each whole
//
// (Numbers little-endian.) A frame that the end of the file cuts off, or that fails its CRC,
// ends the minute in the folder: it is where a crash stopped the writing.
//
// "Aufzeichnung sichern" gathers the kept minutes into one file (SaveRecordingFile), which
// ReadRecordingFile reads back.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace varex {

class TCompressStream;
class TSessionLock;

// What the control thread has handed over of a minute.
struct TMinuteInfo {
    int seq = 0;
    std::int64_t first = 0; // time of day of its first cycle (ms)
    std::int64_t last = 0;  // of its last clock reading
    std::uint64_t cycles = 0;
};

class TFlightStore {
public:
    // folder: where the minutes go (made when missing), with its trailing separator; minutes:
    // how many whole minutes the folder keeps besides the one being written; session: the name
    // asked for this run (Session() is the one taken); layout: the layout file's name, in every
    // minute's head. FileError (German) when the folder takes no file.
    TFlightStore(std::string folder, int minutes, std::string session, std::string layout = {});
    // Writes what is pending, stops the writer and ends the run in order (its lock file goes).
    ~TFlightStore();
    TFlightStore(const TFlightStore&) = delete;
    TFlightStore& operator=(const TFlightStore&) = delete;

    // Control thread: the bytes that follow in minute info.seq (a new seq begins a new minute).
    // Never waits for the disk. False when they were dropped: more than kPendingBound bytes
    // wait to be written; the minute they belong to is given up. spare (when given) receives an
    // emptied string of an earlier handing over, its room kept (or nothing when none is left),
    // so that the control thread writes into pages it has used before and takes no fresh ones.
    bool Append(std::string&& bytes, const TMinuteInfo& info, std::string* spare = nullptr);
    // The same for a minute's picture (the minute's first bytes, some MB on a large layout):
    // once written, its string is kept for the next minute's picture (PictureRoom), so that the
    // control thread builds each picture in pages it has used before.
    bool AppendPicture(std::string&& bytes, const TMinuteInfo& info);
    // The last picture's string, emptied, its room kept (empty while it is still being written,
    // or before the first).
    std::string PictureRoom();
    // Before the control thread starts: the string the first picture is built in (its pages
    // touched), kept unless the store already keeps a larger one.
    void PreparePictureRoom(std::string room);
    // A string with `size` bytes of room, its pages touched.
    static std::string Room(std::size_t size);
    // Waits until everything handed over is written (the window thread, before saving).
    void Flush();
    // The first trouble of the writing, German ("" none).
    std::string Error() const;
    // Told the first trouble of the writing, once, on the writer's thread (German: what cannot
    // be written and why; operation goes on, and the minutes written stay readable).
    void SetReport(std::function<void(const std::string&)> report);
    const std::string& Folder() const { return folder_; }
    const std::string& Session() const { return session_; }

    static constexpr std::size_t kPendingBound = std::size_t{64} << 20;
    // Strings kept for the control thread to write into again (made with the store, each with
    // kRoom bytes of room).
    static constexpr std::size_t kSpares = 32;
    static constexpr std::size_t kRoom = std::size_t{96} << 10;
    // The control thread hands its bytes over at least every kHandOverMs of its clock, and the
    // writer looks for what was handed over every kPollMs on its own and writes it: a crash
    // loses less than their sum. A waking costs the control thread a system call, so it wakes
    // the writer only when it runs short of rooms (fewer than kWakeSpares spares left) or
    // kWakeBytes are pending.
    static constexpr std::int64_t kHandOverMs = 500;
    static constexpr std::int64_t kPollMs = 250;
    static constexpr std::size_t kWakeSpares = 8;
    static constexpr std::size_t kWakeBytes = std::size_t{4} << 20;
    // Plain bytes of events gathered into one frame, at most.
    static constexpr std::size_t kFrameBytes = std::size_t{1} << 20;

private:
    struct Item {
        std::string bytes;
        TMinuteInfo info;
        bool picture = false;
        bool refused = false; // the minute's later bytes were refused: it ends cut short here
    };
    // The minute the writer writes.
    struct Minute {
        int seq = -1;
        std::string path;
        std::int64_t size = 0; // bytes in its file
        bool failed = false;   // a write failed or bytes were refused: nothing more goes in
        std::unique_ptr<TCompressStream> stream;
        std::string plain; // events not yet in a frame
        TMinuteInfo info;  // up to the end of what was handed over
    };
    bool Queue(std::string&& bytes, const TMinuteInfo& info, std::string* spare, bool picture);
    // The control thread runs short of rooms, or much is pending (under the mutex).
    bool Short() const { return spares_.size() < kWakeSpares || pendingBytes_ >= kWakeBytes; }
    void Run();
    void Take(Item& item);
    void Begin(const TMinuteInfo& info);
    void EndMinute();
    void WriteEvents();
    // A frame of the minute into its file (with the file's head when it is the first).
    void WriteFrame(char kind, std::string_view plain, const TMinuteInfo& info);
    void Trouble(const std::string& text);
    void Prune();

    std::string folder_;
    int minutes_;
    std::string layout_;
    std::unique_ptr<TSessionLock> lock_;
    std::string session_;

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Item> pending_;
    std::size_t pendingBytes_ = 0;
    std::uint64_t handed_ = 0, written_ = 0; // items handed over, items written
    bool stop_ = false;
    bool flush_ = false;
    std::string error_;
    std::function<void(const std::string&)> report_;
    int dropped_ = -1;                // the minute given up (its later bytes are dropped too)
    std::vector<std::string> spares_; // written, emptied, their room kept for the control thread
    std::string pictureRoom_;         // the last picture written, emptied, its room kept

    // the writer's own
    Minute minute_;
    std::thread thread_;
};

// ---- the minutes in the folder

inline constexpr const char* kMinuteMagic = "Varex-Rudova Minute\n";

// The file name of minute seq of a run, in the folder.
std::string MinuteFileName(const std::string& session, int seq);

// A minute file as far as it is whole: its head and the frames up to the first that is cut off
// or fails its CRC.
struct TMinuteFile {
    std::string session;
    int seq = 0;
    std::string layout;
    std::int64_t first = 0; // the time of its picture
    std::int64_t last = 0;  // of its last whole frame
    std::uint64_t cycles = 0;
    bool whole = false; // it ends with its 'Z': its run goes on in the next minute
    std::string bytes;  // the head and the whole frames
};

// The latest run with minutes in the folder ("" none).
std::string LatestSession(const std::string& folder);
// The runs whose program ended without tidying up and whose minutes are kept, oldest first.
std::vector<std::string> LeftSessions(const std::string& folder);
// Their lock files removed: a run left behind is offered once.
void ForgetLeftSessions(const std::string& folder);

// ---- the saved recording ("*.vaz")
//
//   "Varex-Rudova Aufzeichnung\n", then in the byte codec's forms (platform/byte_codec.h):
//   format (flight::kFormat), the program's version, the record signature, the summary line,
//   u32 CRC-32 of everything before it, the number of runs, and for each run the number of its
//   minutes and each minute as its file's bytes (head and whole frames).

inline constexpr const char* kRecordingMagic = "Varex-Rudova Aufzeichnung\n";

struct TRecordingFile {
    std::string version;   // the program's version that saved it
    std::string signature; // its records (flight::RecordSignature)
    std::string summary;   // "Anlage ..., 10:00:00 bis 10:30:00, 90000 Zyklen"
    // The runs of the control thread, each its minutes in order (each a minute file's bytes),
    // each run replayed from its first minute's picture.
    std::vector<std::vector<std::string_view>> runs;
};

// The minutes kept in the folder in one file, with the program's version and a summary line;
// written through a checked temporary file. Runs of programs that still run are left out, but
// for `running`, this program's own (handed to the disk before). Returns the summary. FileError
// or TapeError (German) when there is nothing to save or the file cannot be written.
std::string SaveRecordingFile(const std::string& folder, const std::string& path,
                              const std::string& version, const std::string& running = {});
// The bytes of a saved recording (what SaveRecordingFile writes).
std::string RecordingFileBytes(const TRecordingFile& file);
// Reads a saved recording's frame and checks every minute's CRCs (not their content);
// TapeError with a German message when it is no recording, damaged (the minute named) or cut off.
TRecordingFile ReadRecordingFile(std::string_view bytes);
// A minute of a saved recording unpacked: its header, picture and events as the recorder wrote
// them; TapeError (German, the minute named) when it cannot be.
std::string UnpackMinute(std::string_view minute);

} // namespace varex
