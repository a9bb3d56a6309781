#include "data/protokoll_schreiber.h"

#include "platform/append_file.h"
#include "platform/convert.h"
#include "platform/thread_name.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

namespace varex {

namespace {

// Entries kept waiting while the journal cannot be written; beyond it new ones are counted and
// the count is noted once the journal is written again.
constexpr std::size_t kMaxWartend = 100000;

std::int64_t FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

} // namespace

ProtokollSchreiber::ProtokollSchreiber(std::string path, std::string anlage,
                                       std::function<std::string()> now)
    : path_(std::move(path)), anlage_(std::move(anlage)), now_(std::move(now)) {
    Oeffnen();
    thread_ = std::thread([this] { Loop(); });
}

ProtokollSchreiber::~ProtokollSchreiber() {
    {
        std::lock_guard lock(queueMutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ProtokollSchreiber::OnFehler(std::function<void(int)> f) {
    std::lock_guard lock(onFehlerMutex_);
    onFehler_ = std::move(f);
}

void ProtokollSchreiber::SetFehler(int error) {
    if (fehler_.exchange(error) == error) {
        return;
    }
    std::lock_guard lock(onFehlerMutex_);
    if (onFehler_) {
        onFehler_(error);
    }
}

std::size_t ProtokollSchreiber::Wartend() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

std::pair<long, std::string> ProtokollSchreiber::LetzterEintrag() {
    std::lock_guard lock(fileMutex_);
    return {kette_.LetzteNr(), kette_.LetzterPruefwert()};
}

void ProtokollSchreiber::Oeffnen() {
    std::string bytes;
    int error = 0;
    if (ReadFileFrom(path_, 0, bytes, error)) {
        angelegt_ = true;
        bekannt_ = true;
        kette_.Weiter(bytes);
        kette_.Ende();
        eroeffnung_.zw = kette_.Zw();
        eroeffnung_.eintraege = kette_.LetzteNr();
        eroeffnung_.schaeden = kette_.NeueSchaeden();
        Bruch(eroeffnung_.schaeden);
        if (!bytes.empty() && kette_.Anlage() != anlage_) {
            eroeffnung_.fremd = true;
            eroeffnung_.fremdeAnlage = kette_.Anlage();
            ProtokollEintrag e;
            e.zeit = now_();
            e.art = kArtUebernommen;
            e.quelle = "Programm";
            e.befehl = "Anlage " + anlage_;
            e.antwort = "Protokoll " +
                        (kette_.Anlage().empty() ? std::string("ohne Anlage")
                                                 : "der Anlage „" + kette_.Anlage() + "“") +
                        " weitergeführt für „" + anlage_ + "“";
            eigene_.push_back(std::move(e));
        }
        return;
    }
    if (error != ENOENT) {
        // There, but not to be read: read again before every write, which fails until it can.
        eroeffnung_.fehler = error;
        fehler_ = error;
        angelegt_ = true;
        bekannt_ = false;
        return;
    }
    // A new journal: made now, with its header, so that a folder that refuses it is told at once.
    eroeffnung_.neu = true;
    bekannt_ = true;
    const std::string kopf = ProtokollKopf(anlage_);
    const AppendOutcome out = AppendDurably(path_, kopf, true);
    if (out.error != 0 || out.moved) {
        eroeffnung_.fehler = out.error != 0 ? out.error : EEXIST;
        fehler_ = eroeffnung_.fehler;
        // What reached the file is read back before the next write.
        angelegt_ = out.created;
        bekannt_ = !out.created;
        return;
    }
    angelegt_ = true;
    kette_.Weiter(kopf);
}

void ProtokollSchreiber::Bruch(const std::vector<ProtokollSchaden>& schaeden) {
    if (schaeden.empty()) {
        return;
    }
    ProtokollEintrag e;
    e.zeit = now_();
    e.art = kArtBruch;
    e.quelle = "Programm";
    // Every line by its number (what a later reading takes as told); what is wrong with the
    // first few of them, so that a journal damaged throughout does not grow by a copy of it.
    e.befehl = "Zeile ";
    for (std::size_t i = 0; i < schaeden.size(); ++i) {
        e.befehl += (i > 0 ? ", " : "") + std::to_string(schaeden[i].zeile);
    }
    e.antwort = SchadensStellen(schaeden, "; ");
    eigene_.push_back(std::move(e));
}

void ProtokollSchreiber::Einreihen(ProtokollEintrag e) {
    {
        std::lock_guard lock(queueMutex_);
        if (queue_.size() >= kMaxWartend) {
            ++verloren_;
            return;
        }
        queue_.push_back(std::move(e));
    }
    wake_.notify_one();
}

int ProtokollSchreiber::SofortSchreiben(ProtokollEintrag e) {
    std::lock_guard lock(fileMutex_);
    return Schreiben(std::move(e));
}

void ProtokollSchreiber::Flush() {
    std::unique_lock lock(queueMutex_);
    const std::uint64_t t = ++requested_;
    wake_.notify_all();
    done_.wait(lock, [&] { return completed_ >= t || ended_; });
}

void ProtokollSchreiber::Loop() {
    NameThisThread("Protokoll");
    std::unique_lock lock(queueMutex_);
    while (true) {
        const auto due = [this] { return stop_ || !queue_.empty() || requested_ > completed_; };
        if (fehler_.load() != 0) {
            // Entries wait for a write that failed: tried again each second.
            wake_.wait_for(lock, std::chrono::seconds(1), due);
        } else {
            wake_.wait(lock, due);
        }
        const std::uint64_t t = requested_;
        const bool stopping = stop_;
        lock.unlock();
        {
            std::lock_guard file(fileMutex_);
            Schreiben(std::nullopt);
        }
        lock.lock();
        completed_ = std::max(completed_, t);
        done_.notify_all();
        if (stopping) {
            break;
        }
    }
    ended_ = true;
    done_.notify_all();
}

bool ProtokollSchreiber::Nachlesen() {
    const std::int64_t size = FileSize(path_);
    std::string tail;
    int error = 0;
    const long nrVorher = kette_.LetzteNr();
    const std::size_t schaedenVorher = kette_.Schaeden().size();
    const bool vonVorn = size >= 0 && size < kette_.Bytes();
    if (!ReadFileFrom(path_, vonVorn ? 0 : kette_.Bytes(), tail, error)) {
        SetFehler(error);
        return false;
    }
    if (vonVorn) {
        // The file is shorter than what was written into it: read again from its start.
        kette_ = ProtokollLeser(false);
    }
    kette_.Weiter(tail);
    kette_.Ende();
    // The damage found now: all of it when the file was read anew.
    const std::vector<ProtokollSchaden> neu = kette_.NeueSchaeden(vonVorn ? 0 : schaedenVorher);
    // What of the failed write reached the file is not written again; a counted entry that was
    // refused but reached the file all the same is declared void.
    std::vector<Unterwegs> rest;
    std::vector<ProtokollEintrag> ungueltig;
    for (Unterwegs& u : unterwegs_) {
        const bool angekommen = !vonVorn && u.e.nr > nrVorher && u.e.nr <= kette_.LetzteNr();
        if (angekommen && !u.zurueck) {
            ProtokollEintrag v;
            v.zeit = now_();
            v.art = kArtUngueltig;
            v.quelle = "Programm";
            v.befehl = "Nr. " + IntToStrZero(u.e.nr, 6);
            const std::optional<int> vor = u.e.ZwVor();
            v.antwort = "nicht gesichert: Freigabe abgewiesen" +
                        (vor ? ", ZW bleibt " + ZwText(*vor) : std::string());
            v.zw = vor ? ZwText(*vor) : std::string();
            ungueltig.push_back(std::move(v));
        } else if (!angekommen && u.zurueck) {
            rest.push_back(std::move(u));
        }
    }
    unterwegs_ = std::move(rest);
    Bruch(neu);
    eigene_.insert(eigene_.end(), ungueltig.begin(), ungueltig.end());
    bekannt_ = true;
    return true;
}

int ProtokollSchreiber::Schreiben(std::optional<ProtokollEintrag> sofort) {
    for (int versuch = 0; versuch < 2; ++versuch) {
        if (!bekannt_ && angelegt_ && !Nachlesen()) {
            return fehler_.load();
        }
        std::vector<Unterwegs> batch;
        for (ProtokollEintrag& e : eigene_) {
            batch.push_back({std::move(e), true});
        }
        eigene_.clear();
        for (Unterwegs& u : unterwegs_) {
            batch.push_back(std::move(u));
        }
        unterwegs_.clear();
        {
            std::lock_guard lock(queueMutex_);
            if (verloren_ > 0) {
                ProtokollEintrag v;
                v.zeit = now_();
                v.art = kArtBruch;
                v.quelle = "Programm";
                v.antwort = std::to_string(verloren_) +
                            " Einträge gingen verloren, während das Protokoll nicht geschrieben "
                            "werden konnte";
                batch.push_back({std::move(v), true});
                verloren_ = 0;
            }
            for (ProtokollEintrag& e : queue_) {
                batch.push_back({std::move(e), true});
            }
            queue_.clear();
        }
        if (sofort) {
            batch.push_back({*sofort, false});
        }
        if (batch.empty()) {
            return 0;
        }
        std::string bytes;
        if (kette_.ZeilenendeFehlt()) {
            bytes += "\n";
        }
        std::string prev = kette_.LetzterPruefwert();
        if (kette_.Zeilen() == 0) {
            bytes += ProtokollKopf(anlage_, &prev);
        }
        // Numbers follow the highest the file holds, that of a line cut or damaged too.
        long nr = kette_.HoechsteNr();
        for (Unterwegs& u : batch) {
            u.e.nr = ++nr;
            bytes += ProtokollZeile(u.e, prev, &prev);
        }
        const AppendOutcome out =
            AppendDurably(path_, bytes, !angelegt_, angelegt_ ? kette_.Bytes() : -1);
        angelegt_ = angelegt_ || out.created;
        if (out.error == EEXIST && !angelegt_) {
            // Made meanwhile by someone else: read, then written after what it holds.
            angelegt_ = true;
            bekannt_ = false;
            kette_ = ProtokollLeser(false);
        }
        if (out.error == 0 && !out.moved) {
            kette_.Weiter(bytes);
            geschrieben_ += batch.size();
            SetFehler(0);
            return 0;
        }
        if (out.moved || out.written > 0 || out.created) {
            // The file is not what the writer knew, or holds part of this write: read back
            // before the next try.
            bekannt_ = false;
            unterwegs_ = std::move(batch);
        } else {
            for (Unterwegs& u : batch) {
                if (u.zurueck) {
                    unterwegs_.push_back(std::move(u));
                }
            }
        }
        if (out.moved) {
            continue; // read back, then written once more
        }
        SetFehler(out.error);
        return out.error;
    }
    SetFehler(EAGAIN);
    return EAGAIN;
}

} // namespace varex
