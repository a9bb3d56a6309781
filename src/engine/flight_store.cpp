#include "engine/flight_store.h"

#include "engine/flight_tape.h"
#include "platform/byte_codec.h"
#include "platform/compress.h"
#include "platform/error_text.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/thread_name.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace varex {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMinuteExt = ".vrm";
constexpr const char* kIndexExt = ".idx";

// The session of a minute or index file's name ("20260105-100000-0003.vrm": 20260105-100000).
std::string SessionOf(const std::string& name) {
    const std::size_t dash = name.rfind('-');
    if (name.size() > 4 && name.ends_with(kMinuteExt) && dash != std::string::npos) {
        return name.substr(0, dash);
    }
    if (name.ends_with(kIndexExt)) {
        return name.substr(0, name.size() - 4);
    }
    return {};
}

std::vector<TMinuteInfo> ReadIndex(const std::string& path) {
    std::vector<TMinuteInfo> infos;
    std::ifstream in(path);
    TMinuteInfo i;
    while (in >> i.seq >> i.first >> i.last >> i.cycles) {
        infos.push_back(i);
    }
    return infos;
}

} // namespace

std::string MinuteFileName(const std::string& session, int seq) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", seq);
    return session + "-" + number + kMinuteExt;
}

TFlightStore::TFlightStore(std::string folder, int minutes, std::string session)
    : folder_(std::move(folder)), minutes_(std::max(minutes, 1)), session_(std::move(session)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string session = SessionOf(name);
        if (!session.empty() && session != session_) {
            fs::remove(entry.path(), ec);
        }
    }
    for (std::size_t k = 0; k < kSpares; ++k) {
        spares_.push_back(Room(kRoom));
    }
    thread_ = std::thread([this] {
        NameThisThread("Aufzeichnung");
        Run();
    });
}

TFlightStore::~TFlightStore() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool TFlightStore::Append(std::string&& bytes, const TMinuteInfo& info, std::string* spare) {
    return Queue(std::move(bytes), info, spare, false);
}

bool TFlightStore::AppendPicture(std::string&& bytes, const TMinuteInfo& info) {
    return Queue(std::move(bytes), info, nullptr, true);
}

std::string TFlightStore::Room(std::size_t size) {
    std::string room(size, '\0'); // its pages touched now
    room.clear();
    return room;
}

void TFlightStore::PreparePictureRoom(std::string room) {
    room.clear();
    std::lock_guard lock(mutex_);
    if (room.capacity() > pictureRoom_.capacity()) {
        pictureRoom_ = std::move(room);
    }
}

std::string TFlightStore::PictureRoom() {
    std::lock_guard lock(mutex_);
    std::string room = std::move(pictureRoom_);
    pictureRoom_ = std::string();
    room.clear();
    return room;
}

bool TFlightStore::Queue(std::string&& bytes, const TMinuteInfo& info, std::string* spare,
                         bool picture) {
    {
        std::lock_guard lock(mutex_);
        if (spare != nullptr && !spares_.empty()) {
            *spare = std::move(spares_.back());
            spares_.pop_back();
        }
        if (info.seq == dropped_) {
            return false;
        }
        if (pendingBytes_ + bytes.size() > kPendingBound) {
            dropped_ = info.seq;
            error_ = "Aufzeichnung: Die Festplatte ist zu langsam; eine Minute wurde verworfen.";
            return false;
        }
        pendingBytes_ += bytes.size();
        pending_.push_back({std::move(bytes), info, picture});
        ++handed_;
        // Otherwise the writer finds them at its next look (kPollMs).
        if (!Short()) {
            return true;
        }
    }
    wake_.notify_one();
    return true;
}

void TFlightStore::Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = handed_;
    flush_ = true;
    wake_.notify_one();
    done_.wait(lock, [&] { return (written_ >= target && !flush_) || stop_; });
}

std::string TFlightStore::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void TFlightStore::Run() {
    std::unique_lock lock(mutex_);
    std::int64_t idleMs = 0; // since the last thing handed over (counted in looks)
    for (;;) {
        // Woken by the control thread only when it runs short (Queue), by a flush or the end.
        wake_.wait_for(lock, std::chrono::milliseconds(kPollMs),
                       [&] { return stop_ || flush_ || (!pending_.empty() && Short()); });
        const bool idle = pending_.empty() && !stop_ && !flush_;
        idleMs = idle ? idleMs + kPollMs : 0;
        if (idle && idleMs != kIdleFlushMs) {
            continue;
        }
        const bool timedOut = idle;
        std::deque<Item> items;
        items.swap(pending_);
        pendingBytes_ = 0;
        const bool flush = flush_ || stop_ || timedOut;
        const bool stop = stop_;
        lock.unlock();
        for (Item& item : items) {
            if (item.info.seq != current_) {
                WriteFrame();
                Begin(item.info);
            }
            chunk_ += item.bytes;
            if (!minutesOnDisk_.empty()) {
                TMinuteInfo& info = minutesOnDisk_.back();
                if (info.cycles == 0) {
                    info.first = item.info.first; // (the picture comes before the first cycle)
                }
                info.last = item.info.last;
                info.cycles = item.info.cycles;
            }
            if (chunk_.size() >= kFrameBytes) {
                WriteFrame();
            }
        }
        if (flush) {
            WriteFrame();
        }
        if (!items.empty() || flush) {
            WriteIndex();
        }
        lock.lock();
        written_ += items.size();
        for (Item& item : items) {
            item.bytes.clear();
            if (item.picture) {
                pictureRoom_ = std::move(item.bytes);
            } else if (spares_.size() < kSpares) {
                spares_.push_back(std::move(item.bytes));
            }
        }
        if (flush && pending_.empty()) {
            flush_ = false;
        }
        done_.notify_all();
        if (stop && pending_.empty()) {
            return;
        }
    }
}

void TFlightStore::Begin(const TMinuteInfo& info) {
    current_ = info.seq;
    minutesOnDisk_.push_back(info);
    // A minute given up earlier lies on disk cut short: it goes.
    std::error_code ec;
    fs::remove(fs::path(folder_) / MinuteFileName(session_, info.seq), ec);
    Prune();
}

void TFlightStore::Prune() {
    while (static_cast<int>(minutesOnDisk_.size()) > minutes_ + 1) {
        std::error_code ec;
        fs::remove(fs::path(folder_) / MinuteFileName(session_, minutesOnDisk_.front().seq), ec);
        minutesOnDisk_.erase(minutesOnDisk_.begin());
    }
}

void TFlightStore::WriteFrame() {
    if (chunk_.empty() || current_ < 0) {
        chunk_.clear();
        return;
    }
    try {
        const std::string frame = Compress(chunk_, 3);
        const fs::path path = fs::path(folder_) / MinuteFileName(session_, current_);
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
        out.close();
        if (!out) {
            throw FileError(CannotWriteText(path.string(), errno));
        }
    } catch (const std::exception& e) {
        std::lock_guard lock(mutex_);
        error_ = std::string("Aufzeichnung: ") + e.what();
    }
    chunk_.clear();
}

void TFlightStore::WriteIndex() {
    std::ostringstream os;
    for (const TMinuteInfo& i : minutesOnDisk_) {
        os << i.seq << ' ' << i.first << ' ' << i.last << ' ' << i.cycles << '\n';
    }
    std::ofstream out(fs::path(folder_) / (session_ + kIndexExt), std::ios::trunc);
    out << os.str();
}

std::string LatestSession(const std::string& folder) {
    std::string latest;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(kIndexExt)) {
            latest = std::max(latest, SessionOf(name));
        }
    }
    return latest;
}

std::string SaveRecordingFile(const std::string& folder, const std::string& session,
                              const std::string& path, const std::string& version,
                              const std::string& layout) {
    const std::vector<TMinuteInfo> infos =
        ReadIndex((fs::path(folder) / (session + kIndexExt)).string());
    std::vector<std::string> minutes;
    std::vector<TMinuteInfo> kept;
    for (const TMinuteInfo& info : infos) {
        const fs::path file = fs::path(folder) / MinuteFileName(session, info.seq);
        if (!fs::exists(file)) {
            continue;
        }
        minutes.push_back(ReadWholeFile(file.string()));
        kept.push_back(info);
    }
    if (kept.empty()) {
        throw flight::TapeError("Es gibt keine Aufzeichnung zu sichern.");
    }
    std::uint64_t cycles = 0;
    for (const TMinuteInfo& info : kept) {
        cycles += info.cycles;
    }
    const std::string summary =
        "Anlage " + layout + ", " + flight::TimeText(kept.front().first).substr(0, 8) + " bis " +
        flight::TimeText(kept.back().last).substr(0, 8) + ", " + std::to_string(cycles) + " Zyklen";
    std::string out = kRecordingMagic;
    TByteWriter w(out);
    w.Unsigned(flight::kFormat);
    w.Bytes(version);
    w.Bytes(flight::RecordSignature());
    w.Bytes(summary);
    w.Unsigned(minutes.size());
    for (const std::string& m : minutes) {
        w.Bytes(m);
    }
    ReplaceFile(path, out);
    return summary;
}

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
        file.version = std::string(r.Bytes(64));
        if (format != flight::kFormat) {
            throw flight::TapeError("Aufzeichnung: Die Datei hat ein anderes Format (Version " +
                                    file.version + ") und kann nicht gelesen werden.");
        }
        file.signature = std::string(r.Bytes(64));
        file.summary = std::string(r.Bytes(4096));
        const std::uint64_t n = r.Unsigned(100000);
        for (std::uint64_t i = 0; i < n; ++i) {
            file.minutes.push_back(r.Bytes());
        }
        if (!r.AtEnd()) {
            throw flight::TapeError(
                "Aufzeichnung: Die Datei ist beschädigt (Daten nach dem Ende).");
        }
    } catch (const ByteCodecError&) {
        throw flight::TapeError("Aufzeichnung: Die Datei ist unvollständig oder beschädigt.");
    }
    if (file.minutes.empty()) {
        throw flight::TapeError("Aufzeichnung: Die Datei enthält keine Minute.");
    }
    return file;
}

} // namespace varex
