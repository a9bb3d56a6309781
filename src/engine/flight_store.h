#pragma once
// Where the flight recorder's minutes go: files in a folder of the user's (one file per minute,
// "<session>-<minute>.vrm", each a run of zstd frames), written by a thread of its own, so that
// the control thread never waits for the disk. The control thread hands its bytes over (Append);
// the writer gathers them, compresses them and writes; minutes older than the set length are
// deleted as new ones begin, so never more than the set length and the minute being written lie
// on disk. What is handed over beyond a bound (the disk too slow) is dropped, and the minute with
// it: the recorder begins a new minute with a new picture.
//
// "Aufzeichnung sichern" gathers the minutes of the last session into one file
// (SaveRecordingFile), which ReadRecordingFile reads back.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace varex {

// What a minute holds, for the summary of a saved recording.
struct TMinuteInfo {
    int seq = 0;
    std::int64_t first = 0; // time of day of its first cycle (ms)
    std::int64_t last = 0;  // of its last
    std::uint64_t cycles = 0;
};

class TFlightStore {
public:
    // folder: where the minutes go (made when missing), with its trailing separator; minutes:
    // how many whole minutes are kept besides the one being written; session: the name of this
    // recording's files. Files of other sessions in the folder are deleted.
    TFlightStore(std::string folder, int minutes, std::string session);
    // Writes what is pending and stops the writer.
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
    // The last write error, German ("" none).
    std::string Error() const;
    const std::string& Folder() const { return folder_; }
    const std::string& Session() const { return session_; }

    static constexpr std::size_t kPendingBound = std::size_t{64} << 20;
    // Strings kept for the control thread to write into again (made with the store, each with
    // kRoom bytes of room).
    static constexpr std::size_t kSpares = 32;
    static constexpr std::size_t kRoom = std::size_t{96} << 10;
    // The writer looks for what was handed over every kPollMs on its own: a waking costs the
    // control thread a system call, so it wakes the writer only when it runs short of rooms
    // (fewer than kWakeSpares spares left) or kWakeBytes are pending. After kIdleFlushMs
    // without anything handed over, the writer puts what it holds on disk.
    static constexpr std::int64_t kPollMs = 250;
    static constexpr std::size_t kWakeSpares = 8;
    static constexpr std::size_t kWakeBytes = std::size_t{4} << 20;
    static constexpr std::int64_t kIdleFlushMs = 5000;
    // Uncompressed bytes gathered into one compressed frame.
    static constexpr std::size_t kFrameBytes = std::size_t{1} << 20;

private:
    struct Item {
        std::string bytes;
        TMinuteInfo info;
        bool picture = false;
    };
    bool Queue(std::string&& bytes, const TMinuteInfo& info, std::string* spare, bool picture);
    // The control thread runs short of rooms, or much is pending (under the mutex).
    bool Short() const { return spares_.size() < kWakeSpares || pendingBytes_ >= kWakeBytes; }
    void Run();
    void WriteFrame();
    void Begin(const TMinuteInfo& info);
    void Prune();
    void WriteIndex();

    std::string folder_;
    int minutes_;
    std::string session_;

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Item> pending_;
    std::size_t pendingBytes_ = 0;
    std::uint64_t handed_ = 0, written_ = 0; // items handed over, items written
    bool stop_ = false;
    bool flush_ = false;
    std::string error_;
    int dropped_ = -1;                // the minute given up (its later bytes are dropped too)
    std::vector<std::string> spares_; // written, emptied, their room kept for the control thread
    std::string pictureRoom_;         // the last picture written, emptied, its room kept

    // the writer's own
    std::string chunk_;
    int current_ = -1;
    std::vector<TMinuteInfo> minutesOnDisk_;
    std::thread thread_;
};

// The file name of minute seq of a session, in the folder.
std::string MinuteFileName(const std::string& session, int seq);

// ---- the saved recording ("*.vaz")

inline constexpr const char* kRecordingMagic = "Varex-Rudova Aufzeichnung\n";

struct TRecordingFile {
    std::string version;                   // the program's version that recorded it
    std::string signature;                 // its records (flight::RecordSignature)
    std::string summary;                   // "Anlage ..., 10:00:00 bis 10:30:00, 90000 Zyklen"
    std::vector<std::string_view> minutes; // each a run of compressed frames
};

// The minutes of the store's folder and session in one file, with the program's version and a
// summary line; written through a checked temporary file. Returns the summary. FileError or
// TapeError (German) when the minutes cannot be read or the file not written.
std::string SaveRecordingFile(const std::string& folder, const std::string& session,
                              const std::string& path, const std::string& version,
                              const std::string& layout);
// The latest session in the folder ("" none).
std::string LatestSession(const std::string& folder);
// Reads a saved recording's frame (not its minutes' content); TapeError with a German message
// when it is no recording, damaged or cut off.
TRecordingFile ReadRecordingFile(std::string_view bytes);

} // namespace varex
