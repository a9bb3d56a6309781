/*
 * Records blocks of bytes to disk as one file per minute and turns those files into a single
 * recording that can be read back. Append and AppendPicture queue the blocks under mutex_, and one
 * writer thread takes them out in batches, compresses them into frames with a CRC and appends them
 * to the minute's file, so producers do not wait for the disk. A minute begins with its picture,
 * events follow, and a closing mark is added once the next minute starts. Emptied buffers go back
 * to the producers. The free functions work from the folder, joining consecutive whole minutes
 * into runs.
 */
#include "engine/flight_store.h"

#include "engine/flight_tape.h"
#include "platform/append_file.h"
#include "platform/byte_codec.h"
#include "platform/compress.h"
#include "platform/error_text.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/session_lock.h"
#include "platform/thread_name.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <utility>

namespace varex {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMinuteExt = ".vrm";
constexpr const char* kLockExt = ".lock";
// The content of a run's lock file (what marks it as the program's own).
constexpr const char* kLockContent = "Varex-Rudova Aufzeichnung läuft\n";
constexpr std::size_t kMagicSize = 20;
static_assert(std::char_traits<char>::length(kMinuteMagic) == kMagicSize);
// One byte and five 32-bit numbers: kind at 0, packed at 1, plain at 5, cycles at 9, time at 13,
// CRC at 17, so 1 + 5 * 4 = 21. Frame and ReadFrame must agree on these offsets.
constexpr std::size_t kFrameHead = 21; // kind, packed, plain, cycles, time, CRC
// A minute's bytes, at most (a minute of the largest layout on the board is some ten MB).
constexpr std::size_t kMinuteBound = std::size_t{1} << 30;

// Low byte first, whatever the machine's own order: 0x0102 is stored as 02 01. GetU16 reads it
// back the same way.
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// The caller must have checked that four bytes stand at `at`. The cast to unsigned char keeps a
// byte of 0x80 or more from being sign-extended over the higher ones.
std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return v;
}

std::uint16_t GetU16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Cut to 65535 bytes, the most that the 16-bit length in front of a name can tell.
std::string Clip(const std::string& text) {
    return text.substr(0, 0xFFFF);
}

// The head of a minute's file.
std::string FileHead(const std::string& session, int seq, const std::string& layout) {
    // The number of the format lands at byte 20, the minute's number at 24 and the first name's
    // length at 28; ReadFileHead relies on these places. The CRC comes last and covers everything
    // before it, the magic included.
    std::string head = kMinuteMagic;
    PutU32(head, flight::kFormat);
    PutU32(head, static_cast<std::uint32_t>(seq));
    PutU16(head, static_cast<std::uint16_t>(Clip(session).size()));
    head += Clip(session);
    PutU16(head, static_cast<std::uint16_t>(Clip(layout).size()));
    head += Clip(layout);
    PutU32(head, Crc32(head));
    return head;
}

// A frame's head and its packed bytes.
std::string Frame(char kind, std::string_view packed, std::size_t plain, const TMinuteInfo& info) {
    std::string frame;
    frame.push_back(kind);
    PutU32(frame, static_cast<std::uint32_t>(packed.size()));
    PutU32(frame, static_cast<std::uint32_t>(plain));
    PutU32(frame, static_cast<std::uint32_t>(info.cycles));
    // Through a signed 32-bit value, so that a negative time survives: ReadFrame casts it back to
    // signed before widening it.
    PutU32(frame, static_cast<std::uint32_t>(static_cast<std::int32_t>(info.last)));
    // The CRC is computed before PutU32 appends anything, so it covers the 17 bytes written so far
    // and then the packed bytes. ReadFrame chains the two parts in the same order.
    PutU32(frame, Crc32(packed, Crc32(frame)));
    frame += packed;
    return frame;
}

// ---- reading a minute's file

struct Head {
    int seq = 0;
    std::string session;
    std::string layout;
    std::size_t size = 0; // its bytes
};

// The head at the file's start; false: none of this program's (or damaged).
bool ReadFileHead(std::string_view bytes, Head& head) {
    // 20 + 8 + 2 = 30 bytes reach just past the first name's length, so the first GetU16 below
    // stays inside the file.
    if (bytes.size() < kMagicSize + 8 + 2 || bytes.substr(0, kMagicSize) != kMinuteMagic) {
        return false;
    }
    std::size_t at = kMagicSize + 8;
    // A name with its length in front, and `then` bytes after it.
    auto name = [&](std::string& out, std::size_t then) {
        const std::size_t n = GetU16(bytes, at);
        if (bytes.size() < at + 2 + n + then) {
            return false;
        }
        out = std::string(bytes.substr(at + 2, n));
        at += 2 + n;
        return true;
    };
    // The order matters: each name makes sure that the bytes read next are there (2 for the next
    // length, 4 for the CRC), and the short-circuit keeps the CRC from being read behind a file
    // that is too short.
    if (!name(head.session, 2) || !name(head.layout, 4) ||
        GetU32(bytes, at) != Crc32(bytes.substr(0, at)) ||
        GetU32(bytes, kMagicSize) != flight::kFormat) {
        return false;
    }
    head.seq = static_cast<int>(GetU32(bytes, kMagicSize + 4));
    head.size = at + 4;
    return true;
}

struct FrameAt {
    char kind = 0;
    std::string_view packed;
    std::size_t plain = 0;
    std::uint64_t cycles = 0;
    std::int64_t time = 0;
    std::size_t end = 0; // where the next frame begins
};

// The frame at `at`: false when it is cut off, fails its CRC or is not where its kind may
// stand (the picture first, then events, the mark of a whole minute last).
bool ReadFrame(std::string_view bytes, std::size_t at, bool first, FrameAt& f) {
    // `at` must not lie beyond the end, or the unsigned difference wraps to a huge number. The
    // callers loop while `at` is below the size.
    if (bytes.size() - at < kFrameHead) {
        return false;
    }
    f.kind = bytes[at];
    const std::size_t packed = GetU32(bytes, at + 1);
    f.plain = GetU32(bytes, at + 5);
    f.cycles = GetU32(bytes, at + 9);
    f.time = static_cast<std::int32_t>(GetU32(bytes, at + 13));
    // Compared with what is left instead of adding to `at`, so a damaged, huge length cannot
    // overflow the sum.
    if (packed > bytes.size() - at - kFrameHead) {
        return false;
    }
    // A view into `bytes`, not a copy: the frame is usable as long as the file's bytes stay where
    // they are.
    f.packed = bytes.substr(at + kFrameHead, packed);
    f.end = at + kFrameHead + packed;
    if (GetU32(bytes, at + 17) != Crc32(f.packed, Crc32(bytes.substr(at, 17)))) {
        return false;
    }
    switch (f.kind) {
    case 'B':
        return first;
    case 'E':
        return !first;
    case 'Z':
        return !first && packed == 0 && f.plain == 0;
    default:
        return false;
    }
}

// ---- the runs' names

struct Name {
    std::string session;
    std::string stamp; // "20260105-100000"
    int number = 1;    // 2, 3, ... for a name taken again in the same second
    int seq = 0;       // a minute's number (0: a lock file)
    fs::path path;
    // Sorts by time, since a stamp of fixed width compares as text in the order of its digits. The
    // number is compared as an integer, so "-10" comes after "-9". The tuple holds references into
    // this Name and must not outlive it.
    auto Key() const { return std::tie(stamp, number, seq); }
};

bool Digits(std::string_view s, std::size_t from, std::size_t n) {
    if (s.size() < from + n) {
        return false;
    }
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from),
                       s.begin() + static_cast<std::ptrdiff_t>(from + n),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A run's name: "20260105-100000" and a number behind it ("-2") when that was taken.
bool ParseSession(std::string_view s, Name& name) {
    if (!Digits(s, 0, 8) || s.size() < 15 || s[8] != '-' || !Digits(s, 9, 6)) {
        return false;
    }
    name.session = std::string(s);
    name.stamp = std::string(s.substr(0, 15));
    name.number = 1;
    if (s.size() == 15) {
        return true;
    }
    // A suffix has one to three digits and no leading zero, so stoi cannot overflow:
    // "20260105-100000-2" has 17 characters and gives the number 2.
    if (s[15] != '-' || s.size() < 17 || s.size() > 19 || !Digits(s, 16, s.size() - 16) ||
        s[16] == '0') {
        return false;
    }
    name.number = std::stoi(std::string(s.substr(16)));
    return true;
}

// A minute's file name: "<run>-0001.vrm".
bool ParseMinute(std::string_view file, Name& name) {
    if (!file.ends_with(kMinuteExt)) {
        return false;
    }
    file.remove_suffix(4);
    // The last dash, as the run's name has dashes of its own: "20260105-100000-2-0001" splits into
    // the run "20260105-100000-2" and minute 1.
    const std::size_t dash = file.rfind('-');
    if (dash == std::string_view::npos || file.size() - dash - 1 < 4 ||
        file.size() - dash - 1 > 6 || !Digits(file, dash + 1, file.size() - dash - 1)) {
        return false;
    }
    name.seq = std::stoi(std::string(file.substr(dash + 1)));
    // Minute 0 is refused because 0 marks a lock file in Name.
    return name.seq > 0 && ParseSession(file.substr(0, dash), name);
}

// The folder must end with its separator, since the name is put directly behind it. Begin builds
// the minutes' paths the same way.
std::string LockPath(const std::string& folder, const std::string& session) {
    return folder + session + kLockExt;
}

// The plain files of the folder whose names are of minutes (minutes true) or of lock files, in
// the order of their runs and minutes. A link is never one of them.
std::vector<Name> Listed(const std::string& folder, bool minutes) {
    std::vector<Name> names;
    std::error_code ec;
    // A folder that cannot be opened gives the end iterator, so the result is an empty list and no
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code kind;
        // symlink_status looks at the entry itself and does not follow it; status would report a
        // link to a plain file as a plain file.
        if (!fs::is_regular_file(entry.symlink_status(kind))) {
            continue;
        }
        const std::string file = entry.path().filename().string();
        Name name;
        const bool ok = minutes ? ParseMinute(file, name)
                                : file.ends_with(kLockExt) &&
                                      ParseSession(std::string_view(file).substr(
                                                       0, file.size() - std::strlen(kLockExt)),
                                                   name);
        if (ok) {
            name.path = entry.path();
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(),
              [](const Name& a, const Name& b) { return a.Key() < b.Key(); });
    return names;
}

// Whether the file begins as the program's own files of its kind do.
bool Begins(const fs::path& path, std::string_view mark) {
    std::string start;
    return ReadOwnFile(path.string(), mark.size(), start) && start == mark;
}

// The minutes of the folder that are the program's own and not of a run whose program runs
// (but for `running`, this program's own).
std::vector<Name> OwnMinutes(const std::string& folder, const std::string& running) {
    // Remembers the answer for each run, so its lock is probed once and not again for every
    // minute. With an empty `running` no run is exempt, as no parsed name is empty.
    std::map<std::string, bool> runs; // run -> its program runs
    std::vector<Name> own;
    for (Name& name : Listed(folder, true)) {
        if (name.session != running) {
            auto [at, added] = runs.try_emplace(name.session, false);
            if (added) {
                at->second = TSessionLock::Probe(LockPath(folder, name.session)) ==
                             TSessionLock::State::Running;
            }
            if (at->second) {
                continue;
            }
        }
        if (Begins(name.path, kMinuteMagic)) {
            own.push_back(std::move(name));
        }
    }
    return own;
}

// A minute's file as far as it is whole; false when it is none of the program's or holds not
// even its picture.
bool ReadMinuteFile(const Name& name, TMinuteFile& m) {
    std::string bytes;
    Head head;
    // The head must agree with the file's name, so a minute that was renamed is not taken for one
    // of another run or place.
    if (!ReadOwnFile(name.path.string(), kMinuteBound, bytes) || !ReadFileHead(bytes, head) ||
        head.session != name.session || head.seq != name.seq) {
        return false;
    }
    m.session = head.session;
    m.seq = head.seq;
    m.layout = head.layout;
    std::size_t at = head.size;
    FrameAt f;
    bool first = true;
    // Stops without an error at the first frame that is cut off or damaged, which is how a file
    // looks after its program was broken off in a write. What stands before that frame is kept.
    while (at < bytes.size() && !m.whole && ReadFrame(bytes, at, first, f)) {
        if (first) {
            m.first = f.time;
        }
        m.last = f.time;
        // Each frame's count replaces the one before, so the last good frame tells the count for
        // the whole minute; SaveRecordingFile then adds up one value per minute.
        m.cycles = f.cycles;
        m.whole = f.kind == 'Z';
        at = f.end;
        first = false;
    }
    if (first) {
        return false;
    }
    // The damaged tail must go: WalkMinute, which checks these bytes in a saved recording, throws
    // at a bad frame instead of stopping there.
    bytes.resize(at);
    m.bytes = std::move(bytes);
    return true;
}

std::string Hms(std::int64_t ms) {
    return flight::TimeText(ms).substr(0, 8);
}

} // namespace

std::string MinuteFileName(const std::string& session, int seq) {
    char number[16];
    // At least four digits, more when needed: 7 gives "0007" and 12345 gives "12345". ParseMinute
    // accepts four to six digits, so numbers up to 999999 are found again.
    std::snprintf(number, sizeof number, "%04d", seq);
    return session + "-" + number + kMinuteExt;
}

// ---- the store

TFlightStore::TFlightStore(std::string folder, int minutes, std::string session, std::string layout)
    : folder_(std::move(folder)), minutes_(std::max(minutes, 1)), layout_(std::move(layout)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // A name whose minutes are kept from an earlier run (begun in the same second) is taken.
    const std::vector<Name> kept = Listed(folder_, true);
    lock_ = TSessionLock::Take(
        folder_, session, kLockExt, kLockContent, [&kept](const std::string& name) {
            return std::any_of(kept.begin(), kept.end(),
                               [&](const Name& m) { return m.session == name; });
        });
    session_ = lock_->Name();
    // Made before the writer starts, so the first calls of Append can already be given a buffer
    // with room.
    for (std::size_t k = 0; k < kSpares; ++k) {
        spares_.push_back(Room(kRoom));
    }
    // Started last, because Run uses the session's name and the buffers set up above.
    thread_ = std::thread([this] {
        NameThisThread("Aufzeichnung");
        Run();
    });
}

// Run leaves only once the queue is empty, so everything handed over before is still dealt with.
// The lock is released after the join, when no more writing can follow. The last minute gets no
// closing mark, as no later minute ends it.
TFlightStore::~TFlightStore() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    lock_.reset(); // the run ended in order
}

// False means that the block was refused; `bytes` is then left unmoved with the caller. `spare`
// may be filled even so, and stays untouched when no buffer is free.
bool TFlightStore::Append(std::string&& bytes, const TMinuteInfo& info, std::string* spare) {
    return Queue(std::move(bytes), info, spare, false);
}

bool TFlightStore::AppendPicture(std::string&& bytes, const TMinuteInfo& info) {
    return Queue(std::move(bytes), info, nullptr, true);
}

std::string TFlightStore::Room(std::size_t size) {
    std::string room(size, '\0'); // its pages touched now
    // clear keeps the capacity, so the caller gets an empty string that can grow to `size` without
    // allocating.
    room.clear();
    return room;
}

void TFlightStore::PreparePictureRoom(std::string room) {
    room.clear();
    std::lock_guard lock(mutex_);
    // The larger room stays, so a smaller one given later does not replace it.
    if (room.capacity() > pictureRoom_.capacity()) {
        pictureRoom_ = std::move(room);
    }
}

std::string TFlightStore::PictureRoom() {
    std::lock_guard lock(mutex_);
    std::string room = std::move(pictureRoom_);
    // A moved-from string has an unspecified content and capacity; this sets it to a plain empty
    // one. Until the writer returns a picture's buffer in Run, the next caller gets a string
    // without reserved room.
    pictureRoom_ = std::string();
    room.clear();
    return room;
}

bool TFlightStore::Queue(std::string&& bytes, const TMinuteInfo& info, std::string* spare,
                         bool picture) {
    {
        std::lock_guard lock(mutex_);
        // Before the checks below, so the caller has a buffer to go on with even when this block
        // is refused.
        if (spare != nullptr && !spares_.empty()) {
            *spare = std::move(spares_.back());
            spares_.pop_back();
        }
        // Once a block of a minute is refused, its later ones are too, as events after a gap could
        // not be applied. The next minute has another number and is accepted again.
        if (info.seq == dropped_) {
            return false;
        }
        if (pendingBytes_ + bytes.size() > kPendingBound) {
            dropped_ = info.seq;
            // The writer ends the minute there (its file stays readable up to it) and tells why.
            pending_.push_back({std::string(), info, false, true});
            // The mark of a refusal counts as well, since Run adds the size of the whole batch to
            // written_; otherwise the two counts that Flush compares would drift apart.
            ++handed_;
            return false;
        }
        pendingBytes_ += bytes.size();
        pending_.push_back({std::move(bytes), info, picture, false});
        ++handed_;
        // Otherwise the writer finds them at its next look (kPollMs).
        if (!Short()) {
            return true;
        }
    }
    // Outside the lock, so the woken writer does not run straight into a mutex that is still held.
    wake_.notify_one();
    return true;
}

void TFlightStore::Flush() {
    std::unique_lock lock(mutex_);
    // What is handed over after this point is not waited for, so a busy producer cannot hold up
    // the flush without end.
    const std::uint64_t target = handed_;
    flush_ = true;
    wake_.notify_one();
    // written_ also counts blocks of a failed minute, so a disk error does not leave the caller
    // waiting. The return says that the blocks were dealt with, not that they are on the disk;
    // Error tells of trouble.
    done_.wait(lock, [&] { return written_ >= target || stop_; });
}

std::string TFlightStore::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void TFlightStore::SetReport(std::function<void(const std::string&)> report) {
    std::lock_guard lock(mutex_);
    report_ = std::move(report);
}

void TFlightStore::Trouble(const std::string& text) {
    std::function<void(const std::string&)> report;
    {
        std::lock_guard lock(mutex_);
        if (!error_.empty()) {
            return; // told once
        }
        error_ = text;
        // Copied under the lock and called after it, so the report may itself call Error or
        // SetReport without a deadlock. It runs on the writer's thread.
        report = report_;
    }
    if (report) {
        report(text);
    }
}

void TFlightStore::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Woken by the control thread only when it runs short (Queue), by a flush or the end.
        wake_.wait_for(lock, std::chrono::milliseconds(kPollMs),
                       [&] { return stop_ || flush_ || (!pending_.empty() && Short()); });
        // The whole queue is taken in one swap and worked on without the lock, so Queue has to
        // wait for short steps only and not for the disk.
        std::deque<Item> items;
        items.swap(pending_);
        pendingBytes_ = 0;
        flush_ = false;
        // Read together with the swap. If the end is asked for while this batch is written, the
        // loop goes round once more and takes what was queued meanwhile.
        const bool stop = stop_;
        lock.unlock();
        for (Item& item : items) {
            Take(item);
        }
        // Everything taken goes to the disk at every look.
        WriteEvents();
        lock.lock();
        written_ += items.size();
        for (Item& item : items) {
            // Keeps the capacity, which is the point of giving the buffers back. A picture's
            // buffer returns to its own place; the mark of a refusal carries no room and is not
            // worth keeping.
            item.bytes.clear();
            if (item.picture) {
                pictureRoom_ = std::move(item.bytes);
            } else if (!item.refused && spares_.size() < kSpares) {
                spares_.push_back(std::move(item.bytes));
            }
        }
        done_.notify_all();
        if (stop && pending_.empty()) {
            return;
        }
    }
}

void TFlightStore::Take(Item& item) {
    if (item.refused) {
        // The events before the refusal are still written, then the minute is closed to further
        // ones. If the refusal hit a later minute's first block, the current minute is left as it
        // is and is ended when the next accepted one arrives.
        if (item.info.seq == minute_.seq) {
            WriteEvents();
            minute_.failed = true;
        }
        Trouble("Aufzeichnung: Die Festplatte ist zu langsam; eine Minute wurde verworfen. Der "
                "Betrieb geht weiter.");
        return;
    }
    if (item.info.seq != minute_.seq) {
        EndMinute();
        Begin(item.info);
    }
    if (minute_.failed) {
        return;
    }
    if (item.picture) {
        WriteFrame('B', item.bytes, item.info);
        return;
    }
    // No bytes in the file means that no picture was written. ReadFrame accepts nothing but a
    // picture as the first frame, so a file of events alone could not be read.
    if (minute_.size == 0) {
        minute_.failed = true; // (events without their picture: the minute is none)
        return;
    }
    minute_.plain += item.bytes;
    // The frame takes the info of its last block, so its time and cycles tell the state after all
    // the events in it.
    minute_.info = item.info;
    if (minute_.plain.size() >= kFrameBytes) {
        WriteEvents();
    }
}

// The fresh Minute drops the old compressor, its size and its failure, so each minute can be
// unpacked by itself and a write error costs no more than the minute it happens in.
void TFlightStore::Begin(const TMinuteInfo& info) {
    minute_ = Minute{};
    minute_.seq = info.seq;
    minute_.path = folder_ + MinuteFileName(session_, info.seq);
    Prune();
}

// Called when a block of another minute arrives. If minute 6 was refused and 7 follows 5, minute 5
// still gets its mark; SaveRecordingFile sees the gap by the numbers and begins a new section. A
// failed minute gets none, as WriteFrame returns at once.
void TFlightStore::EndMinute() {
    if (minute_.seq < 0) {
        return;
    }
    WriteEvents();
    // Everything of it is in its file: its run goes on in the next minute without a gap.
    WriteFrame('Z', {}, minute_.info);
}

void TFlightStore::WriteEvents() {
    if (minute_.plain.empty()) {
        return;
    }
    WriteFrame('E', minute_.plain, minute_.info);
    minute_.plain.clear();
}

void TFlightStore::WriteFrame(char kind, std::string_view plain, const TMinuteInfo& info) {
    Minute& m = minute_;
    if (m.failed) {
        return;
    }
    std::string bytes;
    try {
        // One stream serves all frames of the minute, so a later frame can refer to earlier ones
        // and must be unpacked after them, as UnpackMinute does.
        if (!m.stream) {
            m.stream = std::make_unique<TCompressStream>(3);
        }
        std::string packed;
        if (!plain.empty()) {
            m.stream->Add(plain, packed);
            // Brings out everything added so far, so this frame can be unpacked without the ones
            // after it, even if the file ends here.
            m.stream->Flush(packed);
        }
        // The head goes out in the same append as the first frame, so a file is not begun with a
        // head alone.
        if (m.size == 0) {
            bytes = FileHead(session_, m.seq, layout_);
        }
        bytes += Frame(kind, packed, plain.size(), info);
    } catch (const CompressError& e) {
        m.failed = true;
        Trouble(std::string("Aufzeichnung: ") + e.what() + ". Der Betrieb geht weiter.");
        return;
    }
    // Take does not set the info for a picture. Without this, the closing mark of a minute that
    // had no events would carry an empty time and count.
    if (kind == 'B') {
        m.info = info;
    }
    // m.size is what this writer has appended itself. It goes along as the expected length, with
    // -1 for a file still to be made, and an outcome of `moved` is treated as a file changed by
    // someone else.
    const AppendOutcome out = AppendQuickly(m.path, bytes, m.size == 0, m.size == 0 ? -1 : m.size);
    if (out.error == 0 && !out.moved) {
        m.size += static_cast<std::int64_t>(bytes.size());
        return;
    }
    // The rest of this minute is dropped; Begin clears the flag, so the next one is tried anew.
    m.failed = true;
    if (out.created && m.size == 0) {
        // Made just now and cut in its head: nothing of it can be read.
        std::error_code ec;
        fs::remove(m.path, ec);
    }
    const std::string why =
        out.moved ? "die Datei wurde verändert" : ErrorCause(out.error, FileAccess::Write);
    Trouble("Aufzeichnung: Die Minuten können nicht geschrieben werden (" + why + ", Ordner „" +
            folder_ + "“). Der Betrieb geht weiter; was schon aufgezeichnet ist, bleibt lesbar.");
}

void TFlightStore::Prune() {
    // The minute about to begin makes the set length and one; the oldest beyond go, of whichever
    // run (never of a run whose program runs, never a file that is not the program's own).
    const std::vector<Name> own = OwnMinutes(folder_, session_);
    const std::size_t keep = static_cast<std::size_t>(minutes_);
    // With 60 minutes to keep and 62 files, k runs over 0 and 1 and the two oldest go; the new
    // minute then makes 61. Adding to k instead of subtracting from the size avoids a wrap when
    // there are fewer files than `keep`.
    for (std::size_t k = 0; k + keep < own.size(); ++k) {
        std::error_code ec;
        fs::remove(own[k].path, ec);
    }
}

// ---- the runs in the folder

std::string LatestSession(const std::string& folder) {
    // The list is in the order of time, so its last entry belongs to the newest run. The result is
    // empty when there is none.
    const std::vector<Name> own = OwnMinutes(folder, {});
    return own.empty() ? std::string() : own.back().session;
}

std::vector<std::string> LeftSessions(const std::string& folder) {
    std::vector<std::string> left;
    const std::vector<Name> minutes = OwnMinutes(folder, {});
    for (const Name& lock : Listed(folder, false)) {
        // A run that left a lock but no minute has nothing to offer and is passed over.
        const bool kept = std::any_of(minutes.begin(), minutes.end(),
                                      [&](const Name& m) { return m.session == lock.session; });
        if (kept && TSessionLock::Probe(lock.path.string()) == TSessionLock::State::Left &&
            Begins(lock.path, kLockContent)) {
            left.push_back(lock.session);
        }
    }
    return left;
}

void ForgetLeftSessions(const std::string& folder) {
    // Removes lock files and leaves the minutes alone. LeftSessions finds its runs by these locks,
    // so it has to be asked before.
    for (const Name& lock : Listed(folder, false)) {
        if (TSessionLock::Probe(lock.path.string()) == TSessionLock::State::Left &&
            Begins(lock.path, kLockContent)) {
            std::error_code ec;
            fs::remove(lock.path, ec);
        }
    }
}

// ---- the saved recording

std::string SaveRecordingFile(const std::string& folder, const std::string& path,
                              const std::string& version, const std::string& running) {
    // The runs: minutes of one run that follow each other without a gap.
    std::vector<std::vector<TMinuteFile>> runs;
    for (const Name& name : OwnMinutes(folder, running)) {
        TMinuteFile m;
        // A minute that cannot be read is left out; the gap in the numbers then starts a new
        // section at the next one.
        if (!ReadMinuteFile(name, m)) {
            continue;
        }
        const TMinuteFile* before = runs.empty() ? nullptr : &runs.back().back();
        // A section goes on only with the same run, the next number and a closed minute before it:
        // 4 closed and then 5 stay together, while 4 without its mark and then 5 become two
        // sections.
        if (before == nullptr || before->session != m.session || before->seq + 1 != m.seq ||
            !before->whole) {
            runs.emplace_back();
        }
        runs.back().push_back(std::move(m));
    }
    if (runs.empty()) {
        throw flight::TapeError("Es gibt keine Aufzeichnung zu sichern.");
    }
    std::uint64_t cycles = 0;
    for (const auto& run : runs) {
        for (const TMinuteFile& m : run) {
            cycles += m.cycles;
        }
    }
    std::string summary = "Anlage " + runs.back().back().layout + ", " +
                          Hms(runs.front().front().first) + " bis " + Hms(runs.back().back().last);
    if (runs.size() > 1) {
        summary += " (" + std::to_string(runs.size()) + " Abschnitte)";
    }
    summary += ", " + std::to_string(cycles) + " Zyklen";
    TRecordingFile file{version, flight::RecordSignature(), summary, {}};
    for (const auto& run : runs) {
        std::vector<std::string_view>& minutes = file.runs.emplace_back();
        for (const TMinuteFile& m : run) {
            // Views into the strings held by `runs`, which must stay unchanged until
            // RecordingFileBytes has copied them below.
            minutes.push_back(m.bytes);
        }
    }
    ReplaceFile(path, RecordingFileBytes(file));
    return summary;
}

std::string RecordingFileBytes(const TRecordingFile& file) {
    std::string out = kRecordingMagic;
    TByteWriter w(out);
    w.Unsigned(flight::kFormat);
    w.Bytes(file.version);
    w.Bytes(file.signature);
    w.Bytes(file.summary);
    // Covers the magic and the head. The writer appends to the same string, so this must stand
    // between the head and the runs. The minutes are left out because each carries CRCs of its
    // own.
    PutU32(out, Crc32(out));
    w.Unsigned(file.runs.size());
    for (const auto& run : file.runs) {
        w.Unsigned(run.size());
        for (const std::string_view minute : run) {
            w.Bytes(minute);
        }
    }
    return out;
}

namespace {

// Checks a minute of a saved recording (its head's and every frame's CRC) and hands its
// frames to `frame` in order; TapeError naming the minute (`number` in the file, 0: by its
// time only).
template <typename OnFrame> void WalkMinute(std::string_view bytes, int number, OnFrame&& frame) {
    const std::string which = number > 0 ? "Minute " + std::to_string(number) + " der Datei"
                                         : std::string("Eine Minute der Datei");
    Head head;
    if (!ReadFileHead(bytes, head)) {
        throw flight::TapeError("Aufzeichnung: " + which + " ist beschädigt (ihr Kopf).");
    }
    std::size_t at = head.size;
    bool first = true;
    std::int64_t begins = 0;
    std::int64_t last = 0;
    // Stricter than ReadMinuteFile: a saved recording was cut to whole frames when it was made, so
    // a bad frame here is damage and is reported.
    while (at < bytes.size()) {
        FrameAt f;
        if (!ReadFrame(bytes, at, first, f)) {
            if (first) {
                throw flight::TapeError("Aufzeichnung: " + which + " ist beschädigt (ihr Bild).");
            }
            throw flight::TapeError("Aufzeichnung: " + which + " (ab " + Hms(begins) +
                                    ") ist beschädigt (ihre Ereignisse nach " +
                                    flight::TimeText(last) + ").");
        }
        if (first) {
            begins = f.time;
        }
        // Called before `last` is updated, so the receiver gets the time of the frame before and
        // can say after which moment the damage begins.
        frame(f, which, begins, last);
        last = f.time;
        at = f.end;
        first = false;
        if (f.kind == 'Z' && at < bytes.size()) {
            throw flight::TapeError("Aufzeichnung: " + which +
                                    " ist beschädigt (Daten nach "
                                    "ihrem Ende).");
        }
    }
    if (first) {
        throw flight::TapeError("Aufzeichnung: " + which + " ist beschädigt (ihr Bild fehlt).");
    }
}

} // namespace

TRecordingFile ReadRecordingFile(std::string_view bytes) {
    const std::string_view magic = kRecordingMagic;
    if (bytes.empty()) {
        throw flight::TapeError("Aufzeichnung: Die Datei ist leer.");
    }
    if (!bytes.starts_with(magic)) {
        throw flight::TapeError("Aufzeichnung: Die Datei ist keine Aufzeichnung von Varex-Rudova.");
    }
    TRecordingFile file;
    try {
        TByteReader r(bytes.substr(magic.size()));
        const std::uint64_t format = r.Unsigned();
        // Read before the format is checked, so the message can name the version that wrote the
        // file.
        file.version = std::string(r.Bytes(64));
        if (format != flight::kFormat) {
            throw flight::TapeError("Aufzeichnung: Die Datei hat ein anderes Format (Version " +
                                    file.version + ") und kann nicht gelesen werden.");
        }
        file.signature = std::string(r.Bytes(64));
        file.summary = std::string(r.Bytes(4096));
        // Position counts from behind the magic, so its size is added. It must be taken before the
        // CRC is read, as the CRC does not cover itself.
        const std::size_t headEnd = magic.size() + r.Position();
        const std::string_view crc = r.Raw(4);
        if (GetU32(crc, 0) != Crc32(bytes.substr(0, headEnd))) {
            throw flight::TapeError("Aufzeichnung: Die Datei ist beschädigt (ihr Kopf).");
        }
        const std::uint64_t runs = r.Unsigned(100000);
        for (std::uint64_t k = 0; k < runs; ++k) {
            const std::uint64_t n = r.Unsigned(100000);
            if (n == 0) {
                throw flight::TapeError("Aufzeichnung: Die Datei ist beschädigt (ein leerer "
                                        "Abschnitt).");
            }
            std::vector<std::string_view>& run = file.runs.emplace_back();
            for (std::uint64_t i = 0; i < n; ++i) {
                // The minutes stay views into `bytes`, so the caller must keep the file's content
                // for as long as it uses the result.
                run.push_back(r.Bytes());
            }
        }
        if (!r.AtEnd()) {
            throw flight::TapeError(
                "Aufzeichnung: Die Datei ist beschädigt (Daten nach dem Ende).");
        }
    } catch (const ByteCodecError&) {
        throw flight::TapeError("Aufzeichnung: Die Datei ist unvollständig oder beschädigt.");
    }
    if (file.runs.empty()) {
        throw flight::TapeError("Aufzeichnung: Die Datei enthält keine Minute.");
    }
    int number = 0;
    for (const auto& run : file.runs) {
        for (const std::string_view minute : run) {
            // The empty receiver means that heads, CRCs and the order of frames are checked but
            // nothing is unpacked; errors in the compressed data come up in UnpackMinute. The
            // number runs on across the sections.
            WalkMinute(minute, ++number,
                       [](const FrameAt&, const std::string&, std::int64_t, std::int64_t) {});
        }
    }
    return file;
}

std::string UnpackMinute(std::string_view minute) {
    std::string plain;
    // One stream for all frames, fed in their order, as the writer compressed them. The result is
    // the picture's bytes followed directly by those of the events.
    TDecompressStream stream;
    WalkMinute(
        minute, 0,
        [&](const FrameAt& f, const std::string& which, std::int64_t begins, std::int64_t last) {
            // Checks the size the frame claims before unpacking it. Comparing with the room left
            // avoids an overflow of the sum.
            if (f.plain > kMinuteBound - plain.size()) {
                throw flight::TapeError("Aufzeichnung: " + which + " (ab " + Hms(begins) +
                                        ") ist zu groß.");
            }
            try {
                stream.Add(f.packed, f.plain, plain);
            } catch (const CompressError& e) {
                throw flight::TapeError(
                    "Aufzeichnung: " + which + " (ab " + Hms(begins) + ") ist beschädigt (" +
                    (f.kind == 'B' ? std::string("ihr Bild")
                                   : "ihre Ereignisse nach " + flight::TimeText(last)) +
                    ": " + e.what() + ").");
            }
        });
    return plain;
}

} // namespace varex
