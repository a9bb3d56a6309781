#pragma once
// The operator's journal ("Betriebsprotokoll") as the program keeps it: every command line the
// processor decides and every step and end of a release (commands/command_record.h), the route
// requests of the train runs and the timetable (which the window's sink passes on as decided
// command lines), and the program's events (data/program_events.h): operation on and off, loads,
// saves, "Alles schliessen", the program's start and end, and every fault the operator is told
// of. Always on; the file is the layout's (data/protokoll_datei.h), written by its own writer
// thread (data/protokoll_schreiber.h). The control thread never reaches it.
//
// - The check of a counted release is on the disk before the processor shows its count; when it
//   cannot be written (no layout loaded, a folder that refuses writing, a full disk, the file
//   removed or replaced by a folder) the release is refused with the cause and the folder, and
//   "ZW" does not count. Everything else goes on and is written once the journal can be written
//   again; the failure is told once (a message), not at every command.
// - Entries made while no layout is loaded (the program's start) wait and go into the journal of
//   the layout loaded next.
// - Damage found when a journal is opened, a journal of another layout and a file that cannot be
//   read are told once, with their places; the journal goes on after them.
// - When the operating state is loaded, its "ZW" is checked against the counter of the journal's
//   last entry that notes one; the counter goes on from the later of the two, so that it never
//   steps back; a difference is told once, with both numbers, and noted.
//
// Everything here runs on the GUI thread, except the writer's own thread.
#include "commands/command_record.h"
#include "data/program_events.h"
#include "data/protokoll_datei.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varex {

class ProtokollSchreiber;

// The beginning of the message that tells a difference of the counter at a load.
inline constexpr const char* kZaehlwerkMeldung =
    "Zählwerk und Betriebsprotokoll stimmen nicht überein";
// The beginning of the messages on the journal itself (damage, another layout, not writable).
inline constexpr const char* kProtokollMeldung = "Betriebsprotokoll";

class TBetriebsprotokoll : public ProgramEventListener, public CommandRecorder {
public:
    // toGui: runs a call on the GUI thread later (the writer's thread tells its failures so);
    // by default the GUI's post queue (platform/post_queue.h).
    explicit TBetriebsprotokoll(std::function<void(std::function<void()>)> toGui = {});
    ~TBetriebsprotokoll() override;
    TBetriebsprotokoll(const TBetriebsprotokoll&) = delete;
    TBetriebsprotokoll& operator=(const TBetriebsprotokoll&) = delete;

    void ProgramEventNoted(const ProgramNote& note) override;
    std::string Record(const CommandEvent& event) override;

    // The operating state just loaded brought this "ZW". Returns the counter to go on from:
    // the later of it and the journal's (ZwSpaeter), so that "ZW" never steps back and no
    // number is counted twice (a state file saved before the last counts, the program killed
    // or ended without saving). A difference is told once, with both numbers; the journal
    // notes the counter it goes on from ("Zählwerk").
    int CounterLoaded(int stored);
    // A reason the operator adds to entry nr (a release with counting): a new entry, on the disk
    // before it returns. Empty, or why it could not be written.
    std::string AddReason(long nr, const std::string& reason);

    // The journal kept now (empty: no layout loaded) and its layout's file name.
    std::string Path() const;
    std::string LayoutName() const;
    // Counts every opening and closing of a journal (a window reads it anew then).
    std::uint64_t Generation() const { return generation_; }
    // Entries written into the journal kept now.
    std::uint64_t Written() const;
    // Waits until what has been noted so far is written (or a try failed).
    void Flush();
    // errno of the failing journal (0: written well, or none kept).
    int Error() const;
    // Entries waiting for a layout to be loaded.
    std::size_t Waiting() const { return waiting_.size(); }
    // While a recording is replayed on the windows ("--wiedergabe"): the layout it was made on
    // (empty: none replayed). The replay keeps no journal; its window names the layout.
    void SetReplayedLayout(std::string layout) {
        replayedLayout_ = std::move(layout);
        ++generation_;
    }
    const std::string& ReplayedLayout() const { return replayedLayout_; }

    // Why a counted release cannot be kept now, as the processor's reply shows it after
    // "abgewiesen: " (cause and folder).
    std::string RefusalText(int error) const;

private:
    void Open(const std::string& layoutPath);
    void Close();
    void Note(ProtokollEintrag e);
    ProtokollEintrag Entry(const char* art) const;
    void TellTrouble();
    void FollowLayoutFile();

    std::function<void(std::function<void()>)> toGui_;
    std::shared_ptr<TBetriebsprotokoll*> self_;
    std::unique_ptr<ProtokollSchreiber> writer_;
    std::vector<std::unique_ptr<ProtokollSchreiber>> retired_;
    std::string layoutPath_;
    std::string replayedLayout_;
    std::vector<ProtokollEintrag> waiting_;
    std::optional<int> zw_;
    // The last difference of the counter told: the layout, the stored and the counter gone on
    // from.
    struct ToldCounter {
        std::string layout;
        int stored = 0;
        int weiter = 0;
        friend bool operator==(const ToldCounter&, const ToldCounter&) = default;
    };
    std::optional<ToldCounter> told_;
    bool afterKf1_ = false;
    bool troubleTold_ = false;
    std::uint64_t generation_ = 0;
};

// The program's journal while one exists (GUI thread); null otherwise.
TBetriebsprotokoll* InstalledJournal();

} // namespace varex
