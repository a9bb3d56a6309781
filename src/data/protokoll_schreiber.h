#pragma once
// The writer of one journal file (data/protokoll_datei.h). Opening reads and checks what the file
// holds (or makes it, with its header); then entries are appended to it, chained to the line
// before, by a thread of the writer's own, which writes what has been queued and flushes it to
// the disk (platform/append_file.h) as soon as it comes, so within a second. An entry that must
// be on the disk before the caller goes on (the check of a counted release) is written at once,
// after everything queued before it.
//
// Nothing that the file holds is ever written again. Damage found at the opening, or in a file
// that changed behind the writer's back, is noted by an entry "Protokollbruch" naming its lines
// before the next entry; a journal whose header names another layout gets an entry "Anlage
// übernommen". A write that fails leaves its entries queued (the writer tries again each second
// and at every flush); what of them reached the file before the failure is read back and not
// written twice. A counted entry that could not be kept is refused; if its line reached the file
// all the same, an entry "ungültig" follows it.
#include "data/protokoll_datei.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace varex {

class ProtokollSchreiber {
public:
    // What the opening found.
    struct Eroeffnung {
        bool neu = false; // the file was made now
        int fehler = 0;   // errno: the file could not be read or made (then nothing is written
                          // until it can)
        std::vector<ProtokollSchaden> schaeden; // damage no entry notes yet
        std::string fremdeAnlage;               // the layout another layout's journal names
        bool fremd = false;
        std::optional<int> zw; // the counter as the journal's last entry with one leaves it
        long eintraege = 0;
    };

    // Opens the journal at path for the layout file named `anlage` (its name without folder).
    // now: the time text of the entries the writer makes itself ("dd.mm.yyyy hh:nn:ss").
    ProtokollSchreiber(std::string path, std::string anlage, std::function<std::string()> now);
    // One last try to write what is queued; then the thread ends.
    ~ProtokollSchreiber();
    ProtokollSchreiber(const ProtokollSchreiber&) = delete;
    ProtokollSchreiber& operator=(const ProtokollSchreiber&) = delete;

    const Eroeffnung& Eroeffnet() const { return eroeffnung_; }
    const std::string& Pfad() const { return path_; }

    // Queues an entry (its number is given when it is written). Any thread; never waits for
    // the disk.
    void Einreihen(ProtokollEintrag e);
    // Writes everything queued and then e, flushed to the disk, before it returns. 0, or the
    // errno of the failure: then e is not kept (what was queued stays queued).
    int SofortSchreiben(ProtokollEintrag e);
    // Waits until everything queued before the call is written, or a try to write it failed.
    void Flush();

    // errno of the last write that failed; 0 while the journal is written.
    int Fehler() const { return fehler_.load(); }
    // Called on the writing thread whenever Fehler() changes.
    void OnFehler(std::function<void(int)> f);
    // Entries written so far (for a window that shows them).
    std::uint64_t Geschrieben() const { return geschrieben_.load(); }
    // Entries waiting to be written.
    std::size_t Wartend() const;
    // The number and check value of the last entry the file holds as the writer knows it
    // (after Flush: with everything queued before); 0 and the header's value for none.
    std::pair<long, std::string> LetzterEintrag();

private:
    struct Unterwegs {
        ProtokollEintrag e;
        bool zurueck = true; // to be written again if it did not reach the file
    };
    void Oeffnen();
    void Loop();
    // With the file's lock held: writes `batch` after what is queued. 0 or errno.
    int Schreiben(std::optional<ProtokollEintrag> sofort);
    // Reads what the file holds beyond what the writer knows; false when it cannot be read.
    bool Nachlesen();
    void Bruch(const std::vector<ProtokollSchaden>& schaeden);
    void SetFehler(int error);

    std::string path_;
    std::string anlage_;
    std::function<std::string()> now_;
    Eroeffnung eroeffnung_;

    // The file and the chain: taken by whoever writes.
    std::mutex fileMutex_;
    ProtokollLeser kette_{false};
    bool bekannt_ = false;  // kette_ follows the file to its end
    bool angelegt_ = false; // the file exists (else the first write makes it)
    std::vector<Unterwegs> unterwegs_;
    std::vector<ProtokollEintrag> eigene_; // the writer's own entries, before the queued ones

    mutable std::mutex queueMutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<ProtokollEintrag> queue_;
    std::uint64_t requested_ = 0;
    std::uint64_t completed_ = 0;
    bool stop_ = false;
    bool ended_ = false;
    std::size_t verloren_ = 0; // entries not queued: the queue was full

    std::atomic<int> fehler_{0};
    std::atomic<std::uint64_t> geschrieben_{0};
    std::mutex onFehlerMutex_;
    std::function<void(int)> onFehler_;
    std::thread thread_;
};

} // namespace varex
