/*
 * Turns the processor's command events and the program's events into journal entries. They go to
 * the writer of the layout now loaded, or into a bounded waiting list while there is none. Entries
 * are normally just queued; a counted check and a reason added later are written at once, and a
 * failure comes back as a refusal text. Opening a journal first retires the writer before it. The
 * last known ZW is kept beside the writer, so that a loaded state can be compared with it.
 */
#include "commands/betriebsprotokoll.h"

#include "data/config.h"
#include "data/protokoll_schreiber.h"
#include "engine/command_source.h"
#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/error_text.h"
#include "platform/filereplace.h"
#include "platform/post_queue.h"
#include "platform/prompter.h"

#include <utility>

namespace varex {

namespace {

TBetriebsprotokoll* installed = nullptr;

// Entries kept while no layout is loaded; the oldest go beyond it.
constexpr std::size_t kMaxOhneAnlage = 10000;

std::string Jetzt() {
    return FormatDateTime("dd.mm.yyyy hh:nn:ss", GetClock().Now());
}

} // namespace

TBetriebsprotokoll* InstalledJournal() {
    return installed;
}

// self_ is a shared cell that holds this pointer. Calls posted for the writer's failures keep it
// weakly and look through it, so one that runs after the destructor finds nothing to act on
// instead of a dead object.
TBetriebsprotokoll::TBetriebsprotokoll(std::function<void(std::function<void()>)> toGui)
    : toGui_(std::move(toGui)), self_(std::make_shared<TBetriebsprotokoll*>(this)) {
    if (!toGui_) {
        toGui_ = [](std::function<void()> f) { GuiPosts().Post(std::move(f)); };
    }
    AddProgramEventListener(this);
    AddCommandRecorder(this);
    installed = this;
}

TBetriebsprotokoll::~TBetriebsprotokoll() {
    // A journal constructed later may have taken the place already; it stays installed then.
    if (installed == this) {
        installed = nullptr;
    }
    RemoveCommandRecorder(this);
    RemoveProgramEventListener(this);
    *self_ = nullptr;
    writer_.reset();
    retired_.clear();
}

std::string TBetriebsprotokoll::Path() const {
    return writer_ ? writer_->Pfad() : std::string();
}

std::string TBetriebsprotokoll::LayoutName() const {
    return writer_ ? ExtractFileName(layoutPath_) : std::string();
}

std::uint64_t TBetriebsprotokoll::Written() const {
    return writer_ ? writer_->Geschrieben() : 0;
}

// Retired writers are waited for as well, since they may still hold entries queued before their
// journal was closed.
void TBetriebsprotokoll::Flush() {
    for (const auto& closed : retired_) {
        closed->Flush();
    }
    if (writer_) {
        writer_->Flush();
    }
}

int TBetriebsprotokoll::Error() const {
    return writer_ ? writer_->Fehler() : 0;
}

// The error is looked at only when a writer exists, which is why callers without one pass 0.
std::string TBetriebsprotokoll::RefusalText(int error) const {
    if (!writer_) {
        return "kein Betriebsprotokoll, keine Anlage geladen";
    }
    return "Betriebsprotokoll nicht schreibbar (" + ErrorCause(error, FileAccess::Write) +
           ", Ordner " + FolderOf(writer_->Pfad()) + ")";
}

// Fills time, kind and the source "Programm"; callers replace the source when a command source
// stands behind the entry.
ProtokollEintrag TBetriebsprotokoll::Entry(const char* art) const {
    ProtokollEintrag e;
    e.zeit = Jetzt();
    e.art = art;
    e.quelle = "Programm";
    return e;
}

void TBetriebsprotokoll::Note(ProtokollEintrag e) {
    if (writer_) {
        writer_->Einreihen(std::move(e));
        return;
    }
    // With 10000 entries waiting, the next one pushes out the first, so the size stays at 10000
    // and the newest are kept.
    if (waiting_.size() >= kMaxOhneAnlage) {
        waiting_.erase(waiting_.begin());
    }
    waiting_.push_back(std::move(e));
}

// Close, called first, drops the counter and the path, so a caller that wants to carry the counter
// over must copy it before.
void TBetriebsprotokoll::Open(const std::string& layoutPath) {
    Close();
    // A journal closed before is finished before this one reads its file (it may be the same).
    retired_.clear();
    // Close has already counted once if a journal was open, so the number then rises by two. It
    // tells that something changed, not how many journals there were.
    ++generation_;
    layoutPath_ = layoutPath;
    troubleTold_ = false;
    writer_ = std::make_unique<ProtokollSchreiber>(ProtokollPfad(layoutPath),
                                                   ExtractFileName(layoutPath), Jetzt);
    const ProtokollSchreiber::Eroeffnung& o = writer_->Eroeffnet();
    // Without a counter from the opened file, CounterLoaded takes the stored one as it is.
    zw_ = o.zw;
    const std::string name = ExtractFileName(writer_->Pfad());
    std::string told;
    if (!o.schaeden.empty()) {
        told = std::string(kProtokollMeldung) + " „" + name + "“ ist beschädigt:\n" +
               SchadensStellen(o.schaeden, "\n");
        told += "\nDie Zeilen bleiben, wie sie sind; neue Einträge werden angehängt.";
    }
    // Damage and another layout's journal can both apply; the two texts are joined by a blank line
    // and told as one message.
    if (o.fremd) {
        told += std::string(told.empty() ? "" : "\n\n") + kProtokollMeldung + " „" + name +
                "“ gehört " +
                (o.fremdeAnlage.empty() ? std::string("zu keiner Anlage")
                                        : "zur Anlage „" + o.fremdeAnlage + "“") +
                ". Es wird für „" + ExtractFileName(layoutPath) + "“ weitergeführt.";
    }
    // Queued before anything noted from here on, so the journal keeps the order in which the
    // entries were made.
    for (ProtokollEintrag& e : waiting_) {
        writer_->Einreihen(std::move(e));
    }
    waiting_.clear();
    if (!told.empty()) {
        TellFault(told);
    }
    // The handler touches no member itself: it carries the weak cell and a copy of toGui_, and the
    // object is looked at only in the posted call. The error number is ignored, as TellTrouble
    // asks for the current one.
    std::weak_ptr<TBetriebsprotokoll*> weak = self_;
    writer_->OnFehler([weak, gui = toGui_](int) {
        gui([weak] {
            if (const auto self = weak.lock(); self && *self != nullptr) {
                (*self)->TellTrouble();
            }
        });
    });
    // The writer may have failed before its handler was set, so its state is asked once here.
    TellTrouble();
}

void TBetriebsprotokoll::Close() {
    if (writer_) {
        ++generation_;
        // Its thread writes what is queued; it is finished before a journal is opened again.
        writer_->OnFehler({});
        // The move leaves writer_ null, which from now on sends Note to the waiting list and makes
        // Error return 0.
        retired_.push_back(std::move(writer_));
    }
    layoutPath_.clear();
    zw_.reset();
    afterKf1_ = false;
    troubleTold_ = false;
}

// Tells a failure at the first look that finds one and stays silent until a look finds error 0,
// which arms it again.
void TBetriebsprotokoll::TellTrouble() {
    const int error = Error();
    if (error == 0) {
        troubleTold_ = false;
        return;
    }
    if (troubleTold_) {
        return;
    }
    // Set before telling, so that the same failure is not told twice should TellFault lead back
    // here.
    troubleTold_ = true;
    const std::string text =
        std::string(kProtokollMeldung) + " „" + ExtractFileName(writer_->Pfad()) +
        "“ kann nicht geschrieben werden: " + ErrorCause(error, FileAccess::Write) + " (Ordner „" +
        FolderOf(writer_->Pfad()) +
        "“).\nFreigaben mit Zählung werden abgewiesen, bis es wieder geschrieben werden kann; "
        "alles andere geht weiter.";
    TellFault(text);
}

void TBetriebsprotokoll::FollowLayoutFile() {
    // Saved under a new name: the layout's journal is the new file's from now on, continued
    // from this one. The old one ends naming the new one; the new one names the old one, its
    // last entry and that entry's check value, so that the story reads on across them.
    if (!writer_ || DatenDatei.empty() || DatenDatei == layoutPath_) {
        return;
    }
    // Path and counter are copied first, because Open goes through Close, which clears zw_ and
    // moves the writer away.
    const std::string from = writer_->Pfad();
    const std::optional<int> zw = zw_;
    ProtokollEintrag e = Entry(kArtFortsetzung);
    e.befehl = "Anlage " + ExtractFileName(DatenDatei);
    e.antwort = kFortgesetztIn + ProtokollPfad(DatenDatei) + "“";
    Note(e);
    // The closing entry has to be out of the queue before the last entry's number and check value
    // are asked for, as the new journal cites them.
    writer_->Flush();
    const auto [nr, pruefwert] = writer_->LetzterEintrag();
    Open(DatenDatei);
    e = Entry(kArtFortsetzung);
    e.befehl = VorgaengerBefehl(nr, pruefwert);
    e.antwort = kFortgesetztAus + from + "“";
    // Open has set zw_ from the new file; the old journal's counter replaces it, if it had one.
    if (zw) {
        e.zw = ZwText(*zw);
        zw_ = zw;
    }
    Note(e);
}

void TBetriebsprotokoll::ProgramEventNoted(const ProgramNote& note) {
    // Opened before the event is noted, so the load stands in the new layout's journal. Loading
    // the same path again keeps the writer.
    if (note.event == ProgramEvent::LayoutLoaded && (!writer_ || note.detail != layoutPath_)) {
        Open(note.detail);
    }
    ProtokollEintrag e = Entry(ProgramEventName(note.event));
    e.antwort = note.detail;
    Note(std::move(e));
    // Closing and following come after the note, so both events still stand in the journal they
    // concern.
    if (note.event == ProgramEvent::LayoutClosed) {
        Close();
    } else if (note.event == ProgramEvent::Saved) {
        FollowLayoutFile();
    }
}

std::string TBetriebsprotokoll::Record(const CommandEvent& event) {
    using Kind = CommandEvent::Kind;
    if (event.kind == Kind::LineChanged) {
        return {};
    }
    ProtokollEintrag e = Entry("");
    e.quelle = CommandSourceName(event.source);
    e.befehl = event.line;
    e.antwort = event.reply;
    if (event.release) {
        e.freigabe = event.counted ? kMitZaehlung : kOhneZaehlung;
    }
    // "KF2" is the step after "KF1": a release refused then was refused at its execution.
    const bool afterKf1 = afterKf1_;
    switch (event.kind) {
    case Kind::Executed:
        e.art = event.release ? "KF2 ausgeführt" : "ausgeführt";
        break;
    case Kind::Refused:
        e.art = event.release && afterKf1 ? "KF2 abgewiesen" : "abgewiesen";
        break;
    case Kind::Checked:
        e.art = kArtGeprueft;
        break;
    case Kind::Kf1:
        e.art = "KF1";
        break;
    case Kind::Cancelled:
        // A change of state is named by its event when one is given; otherwise the general name of
        // the end is used.
        e.art = std::string("abgebrochen (") +
                (event.end == ReleaseEnd::Zustand && event.change ? ProgramEventName(*event.change)
                                                                  : ReleaseEndName(event.end)) +
                ")";
        break;
    case Kind::LineChanged:
        return {};
    }
    // The route requests of train runs, the timetable and the automatics are no step of the
    // command line's.
    if (!IsRouteRequestSource(event.source)) {
        afterKf1_ = event.kind == Kind::Kf1;
    }
    // The one case that can return a reason: the entry is written at once instead of queued.
    // Counters 41 and 42 are noted as the first, ">" and the second.
    if (event.kind == Kind::Checked && event.counted) {
        e.zw = ZwText(event.counterBefore) + ">" + ZwText(event.counterAfter);
        if (!writer_) {
            return RefusalText(0);
        }
        const int error = writer_->SofortSchreiben(std::move(e));
        if (error != 0) {
            TellTrouble();
            return RefusalText(error);
        }
        // Moves on only after the write succeeded, so a refused release leaves the counter where
        // it was.
        zw_ = event.counterAfter;
        return {};
    }
    Note(std::move(e));
    return {};
}

int TBetriebsprotokoll::CounterLoaded(int stored) {
    if (!writer_) {
        return stored;
    }
    // A counter the state file cannot hold as "ZW" counts (above 9999) gives way to the
    // journal's.
    const bool valid = stored >= 0 && stored <= 9999;
    // With 57 in the journal, a stored 12000 is invalid and gives 57; a stored value in range is
    // left to ZwSpaeter.
    const int weiter = !zw_ ? stored : !valid ? *zw_ : ZwSpaeter(stored, *zw_);
    // For the comparison a journal without a counter stands at 0: a stored 7 is then noted as a
    // difference, yet counting goes on from 7.
    const int journal = zw_.value_or(0);
    ProtokollEintrag e = Entry(kArtZaehlwerk);
    e.zw = ZwText(weiter);
    if (journal == stored) {
        e.antwort = "Betriebsdaten und Protokoll: ZW " + ZwText(stored);
    } else {
        e.antwort = "stimmt nicht: Betriebsdaten ZW " + ZwText(stored) + ", Protokoll ZW " +
                    ZwText(journal) + "; weiter mit ZW " + ZwText(weiter);
        // Told once: the same difference loaded again is only noted.
        const ToldCounter told{layoutPath_, stored, weiter};
        if (told_ != told) {
            told_ = told;
            GetPrompter().ShowMessage(
                std::string(kZaehlwerkMeldung) + ": Die Betriebsdaten bringen ZW " +
                ZwText(stored) + ", der letzte Eintrag des Protokolls „" +
                ExtractFileName(writer_->Pfad()) + "“ zeigt ZW " + ZwText(journal) +
                ".\nDas Protokoll vermerkt es; ZW zählt von " + ZwText(weiter) + " an weiter" +
                (weiter != stored ? ", damit keine Nummer zweimal vergeben wird." : "."));
        }
    }
    zw_ = weiter;
    Note(std::move(e));
    return weiter;
}

std::string TBetriebsprotokoll::AddReason(long nr, const std::string& reason) {
    if (!writer_) {
        return RefusalText(0);
    }
    ProtokollEintrag e = Entry(kArtNachtrag);
    e.quelle = CommandSourceName(CommandSource::Tastatur);
    // The number is padded to six digits: entry 42 is cited as "Nr. 000042".
    e.befehl = "Nr. " + IntToStrZero(nr, 6);
    e.antwort = reason;
    const int error = writer_->SofortSchreiben(std::move(e));
    if (error != 0) {
        TellTrouble();
        return RefusalText(error);
    }
    return {};
}

} // namespace varex
