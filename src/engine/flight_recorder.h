#pragma once
// The flight recorder: keeps what the control thread needs to run the last minutes of operation
// again, cycle for cycle, and (in a replay) runs them again and compares.
//
// While it records, it stands in three places: in front of the program's clock (every reading of
// the control thread within a cycle is noted), in front of the hardware component's port backend
// (every byte read and written), and as the tap of the table writes (platform/write_tap.h). The
// control cycle tells it of its course (engine/cycle_recorder.h). Whenever the cycle takes the
// layout lock, the recorder notes what the window thread changed meanwhile (records, tables,
// images, the command processor's decisions it was told of, and the groups of values it found
// changed as each other thread let the lock go: the engine's globals and widget copies, the ini
// values, the command lists, the automatic routes and train runs); within
// the cycle it notes every input in its order and, part by part, every output (port bytes
// written, records changed, image bytes changed) with a cycle check per cycle. At the start and
// then every minute of the recorded time it takes a full picture (engine/flight_tape.h). Its bytes
// go to the store (engine/flight_store.h), which compresses and writes them on its own thread.
//
// In a replay the same recorder stands in the same places, but gives the control thread the
// recorded clock readings and port bytes, applies the window thread's changes where they came,
// and compares everything the cycle writes with the recording: the first cycle that differs is
// named with its time, its stage and what differs (TReplayDifference).
#include "data/varexhard.h"
#include "engine/cycle_recorder.h"
#include "engine/flight_store.h"
#include "engine/flight_tape.h"
#include "engine/self_check.h"
#include "engine/window_view.h"
#include "platform/clock.h"
#include "platform/portio.h"
#include "platform/write_tap.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace varex {

class LayoutWindows;

// The first difference a replay found.
struct TReplayDifference {
    bool found = false;
    std::uint64_t cycle = 0; // counted from the recording's first cycle, 1 the first
    std::int64_t time = 0;   // the time of day of the cycle's first clock reading
    CyclePart part = CyclePart::Start;
    std::string what; // German: what was recorded and what the replay did
    // "Zyklus 1234 (10:03:04,250), Stufe „Gleise“: ..."
    std::string Text() const;
};

class TFlightRecorder : public TCycleRecorder, private TWriteTap, private TChainIo {
public:
    struct Options {
        std::string folder; // where the minutes go, with its trailing separator
        int minutes = 30;   // how many minutes are kept
        std::string version;
        std::string layout; // the layout file's name, for the minutes' header
    };
    // Records: hard is the program's hardware component, cycle the control thread's state.
    TFlightRecorder(TvarexHard& hard, TCycleStateIo& cycle, Options options);
    ~TFlightRecorder() override;
    TFlightRecorder(const TFlightRecorder&) = delete;
    TFlightRecorder& operator=(const TFlightRecorder&) = delete;

    // Takes its places (the clock, the port backend, the write tap): the window thread, before
    // the control thread starts. Recording begins with the thread's first cycle.
    void Start();
    // Leaves them and writes what is pending: after the control thread has ended.
    void Stop();

    // A decision of the command processor or a program event, as bytes (commands/flight_link.h):
    // kept until the cycle next takes the lock, and noted there. Window thread, layout lock held.
    void NoteEvent(std::string bytes);
    // Hands what the control thread has noted so far to the store and waits until it is written
    // (before a save). Window thread; takes the layout lock.
    void Flush();
    TFlightStore* Store() { return store_.get(); }
    std::uint64_t Cycles() const { return cycles_; }

    // ---- replay

    // A recorder that replays the minutes of a recording (each a run of compressed frames), in
    // order, from the first minute's picture. Install() puts the picture in place and takes the
    // recorder's places; the caller then runs the control thread's cycles (trdAction::Cycle) as
    // long as Running() holds.
    TFlightRecorder(TvarexHard& hard, TCycleStateIo& cycle, std::vector<std::string_view> minutes);
    // The layout file's image in a minute's picture (TapeError: none to be read).
    static std::string PictureLayout(std::string_view minute);
    // Puts the first minute's picture in place (the layout's tables, shown by `windows`, which
    // make its symbols; everything else of the picture, the cycle's own state included) and takes
    // the places: the control thread given to the constructor exists, and the caller runs its
    // cycles on this thread. TapeError (German) for a recording that cannot be read.
    void Install(LayoutWindows& windows);
    // True while cycles are left and no difference was found.
    bool Running() const { return running_; }
    const TReplayDifference& Difference() const { return difference_; }
    // The time of day of the last replayed clock reading.
    std::int64_t Now() const { return lastClock_; }
    // The time of the cycle's first clock reading, and the part of the cycle that runs.
    std::int64_t CycleTime() const { return cycleTime_; }
    CyclePart Part() const { return part_; }
    // The events of the window thread the replay met (commands/flight_link.h decodes them).
    std::function<void(std::string_view)> OnEvent;
    // A view check the replay met and found equal (engine/window_view.h), with the check values
    // recorded: the replay window compares what it shows. Control thread, layout lock held.
    std::function<void(const TViewChecks&)> OnView;
    // A damaged recording met during the replay (German; empty: none).
    const std::string& TapeFault() const { return tapeFault_; }

    // TCycleRecorder
    void CycleBegins() override;
    void PartBegins(CyclePart part) override;
    void Unlocking() override;
    void Relocked() override;
    void CycleEnds() override;

private:
    class TapClock;
    class TapPort;
    struct Noted;

    // TChainIo: a chain sequence of the cycle is taken whole (recording: its bytes onto the
    // tape, its accesses on the component's own chains, past the port tap; replay: compared with
    // the tape, the input bytes and refusals from it, no port reached); any other goes on to the
    // component's own.
    void Write(Chain chain, std::uint8_t port_a, const std::uint8_t* bytes, int n) override;
    void Read(std::uint8_t port_a, std::uint8_t* bytes, int n, int& got) override;
    // Whether a chain sequence on the calling thread is one of the cycle's.
    bool CycleChain() const;
    // Recording: the input chain read, `got` of its n bytes; message: why the read of the next
    // one was refused (null: none was).
    void NoteRead(std::uint8_t port_a, const std::uint8_t* bytes, int got, int n,
                  const char* message);
    // Replay: the input chain's recorded bytes into bytes (n of them); returns how many were
    // read, and when fewer than n, message receives why the next one was refused.
    int Replayed(std::uint8_t port_a, std::uint8_t* bytes, int n, std::string& message);
    // A write refused (recording: its message onto the tape, after the write), and in a replay
    // the refusal the recording met at this point raised again.
    void WriteRefused(const char* message);
    void RefusalAsRecorded();
    // A written chain's event, its head (tag, its bytes before the chain's own) and the chain's
    // bytes, into the tape (recording) or compared with it (replay); a chain written as it was
    // last written in this minute in its short form.
    void OutChain(std::size_t chain, const char* head, std::size_t size, const std::uint8_t* bytes,
                  std::size_t n);
    // A new minute (recorded or replayed): no chain written in it yet.
    void ForgetChains();

    // TWriteTap
    void Element(const void* table, long long index, const void* bytes,
                 std::size_t size) noexcept override;
    void Whole(const void* table) noexcept override;
    // The table's number among those the recording watches, -1 for one it does not watch or
    // while nothing is recorded or replayed.
    int WatchedTable(const void* table) const noexcept;

    bool Recording() const { return store_ != nullptr; }
    bool OnCycleThread() const;
    // Taking the lock: the window thread's changes noted (recording) or applied (replay).
    void TakeWindowChanges();
    void ApplyWindowChanges();
    // Outputs: the records the part changed, the image bytes and groups the cycle changed.
    void FlushRecords();
    void CompareImages(bool window);
    void CompareGroups(bool window);
    // The release hook of the layout lock: a thread other than the cycle lets it go; the groups
    // it changed are noted (put on the tape when the cycle next takes the lock).
    static void LockLetGo(void* recorder) noexcept;
    void OutWindowGroups();
    // What the cycle wrote since the lock was taken: its records, images and values.
    void NoteCycleWrites();
    void BeginMinute();
    void HandOver(bool force);
    // What the windows show, noted (or compared) once a second at the cycle's end.
    void NoteView();
    // An event into the tape (recording) or compared with it (replay).
    void Out(std::string_view bytes) {
        if (Recording() && !silent_) {
            Put(bytes.data(), bytes.size());
            return;
        }
        OutReplayed(bytes);
    }
    void OutReplayed(std::string_view bytes);
    // Appends to the tape (its room a string given back by the store: no fresh pages, nothing
    // filled with zeros); it grows only when a minute's picture or an unusual cycle needs more.
    // (The events of a byte or two, most of a cycle's, are put byte by byte: no call.)
    void Put(const char* bytes, std::size_t size) {
        if (size <= 2) {
            for (std::size_t i = 0; i < size; ++i) {
                tape_.push_back(bytes[i]);
            }
            return;
        }
        tape_.append(bytes, size);
    }
    void Diverge(std::string what);
    std::int64_t ReadClock(std::int64_t real);
    double ReadNow(double real);
    std::uint8_t ReadPort(std::uint16_t port, const std::function<std::uint8_t()>& real);
    void WritePort(std::uint16_t port, std::uint8_t value);
    // replay: the next minute's events (skipping its header and picture); false at the end.
    bool NextMinute();
    std::string DescribeRecorded(std::size_t at);
    // The first byte in which a record the cycle changed differs from the recorded change, in
    // words ("" when the two are not changes of one record).
    std::string DescribeRecordDifference(std::string_view recorded, std::string_view produced);
    std::string DescribeProduced(std::string_view bytes);

    TvarexHard& hard_;
    TCycleStateIo& cycle_;
    Options options_;
    std::unique_ptr<TFlightStore> store_;
    std::unique_ptr<TapClock> clock_;
    std::unique_ptr<TapPort> port_;
    Clock* innerClock_ = nullptr;
    bool started_ = false;

    std::atomic<bool> active_{false};    // within a cycle's locked part (control side of the tap)
    std::atomic<bool> recording_{false}; // the first cycle has begun
    std::thread::id cycleThread_;
    std::string tape_;          // the current minute's bytes not yet handed over
    std::size_t cycleFrom_ = 0; // where the cycle's bytes not yet in its cycle check begin
    int minute_ = 0;
    std::int64_t minuteStart_ = 0;
    std::int64_t handedAt_ = 0;
    bool restartMinute_ = false;
    std::uint64_t cycles_ = 0;
    std::uint64_t minuteCycles_ = 0;
    std::int64_t minuteFirst_ = -1;
    std::int64_t lastClock_ = 0;
    bool clockSeen_ = false;
    std::int64_t cycleTime_ = 0;
    CyclePart part_ = CyclePart::Start;
    flight::CycleCheck check_;
    // The minute and second of the last view noted (engine/window_view.h).
    std::size_t viewMinute_ = SIZE_MAX;
    std::int64_t viewSecond_ = -1;

    // Per chain, its last written event of this minute (head and bytes; empty: none yet): the
    // recording's, and in a replay the recorded one its short form stands for. Most cycles write
    // their chains as they were. (Indexed by the chain's number, the last being the blocks'.)
    std::array<std::string, static_cast<std::size_t>(Chain::Blocks) + 1> chainsOut_;
    // The input chain's last read of this minute that read all it asked for (its 'J' event, head
    // and bytes; empty: none yet): the recording's, and in a replay the recorded one a 'V'
    // stands for.
    std::string inputIn_;
    // what the tap noted
    std::unique_ptr<Noted> noted_;
    // the window thread's events until the next taking of the lock
    std::mutex eventsMutex_;
    std::vector<std::string> events_;
    std::atomic<bool> eventsPending_{false}; // events_ holds some (set and cleared under its mutex)
    // the images and groups as the last taking or giving of the lock left them
    std::vector<std::uint8_t> images_;
    std::vector<std::string> groups_;
    std::vector<std::uint64_t> generations_; // a group built by its count: the count it had then
    // the groups another thread changed since the cycle last took the lock
    std::array<bool, flight::kGroups> windowGroups_{};
    // the cycle compared at its giving of the lock: its own letting go passes over the hook
    bool cycleCompared_ = false;
    std::string groupScratch_;
    // a changed record's event and its runs of changed bytes, built here (their room kept)
    std::string eventScratch_;
    std::vector<std::pair<std::size_t, std::size_t>> runsScratch_;

    // replay
    std::vector<std::string_view> minutes_;
    std::size_t nextMinute_ = 0;
    std::uint64_t firstCycle_ = 0;
    std::string recorded_;
    std::size_t at_ = 0;
    std::size_t cycleStartAt_ = 0;
    bool running_ = false;
    bool silent_ = false; // comparisons that only take the state as it is
    TReplayDifference difference_;
    std::string tapeFault_;
};

// The name of this run's files: the date and time of its start ("20260105-100000").
std::string FlightSessionName(TDateTime now);

} // namespace varex
