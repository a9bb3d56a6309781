#include "engine/self_check.h"

#include "data/record_fields.h"
#include "data/varexallg.h"
#include "data/varexhard.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/table_writes.h"
#include "platform/graphic_control.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace varex {

namespace {

// On unless the environment says VAREX_SELF_CHECK=0 (to measure a test build without it).
bool OnAtStart() {
    const char* value = std::getenv("VAREX_SELF_CHECK");
    return value == nullptr || std::string(value) != "0";
}

} // namespace

std::atomic<bool> SelfCheckOn{OnAtStart()};

namespace {

std::mutex failureMutex;
std::function<void(const std::string&)> failureHandler;

[[noreturn]] void Abort(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

void Fail(const std::string& text) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(failureMutex);
        handler = failureHandler;
    }
    if (handler) {
        handler(text);
    } else {
        Abort(text);
    }
}

// ---- naming what changed

struct NamedTable {
    const void* table;
    const char* name;
    std::span<const TRecordField> fields;
};

std::vector<NamedTable> Tables() {
    return {
        {&BlockTab, "BlockTab", RecordFields<TvarexBlock>()},
        {&WeichenTab, "WeichenTab", RecordFields<TvarexWeiche>()},
        {&ZugTab, "ZugTab", RecordFields<TvarexZug>()},
        {&GleisTab, "GleisTab", RecordFields<TvarexGleis>()},
        {&BahnUGTab, "BahnUGTab", RecordFields<TvarexBahnUG>()},
        {&StrassenTab, "StrassenTab", RecordFields<TvarexStrasse>()},
        {&SignalTab, "SignalTab", RecordFields<TvarexSignal>()},
        {&SonstTab, "SonstTab", RecordFields<TvarexSonst>()},
    };
}

std::string TableName(const void* table) {
    for (const NamedTable& t : Tables()) {
        if (t.table == table) {
            return t.name;
        }
    }
    return "a table";
}

std::string ElementChange(const TWriteJournal::Change& c) {
    std::span<const TRecordField> fields;
    for (const NamedTable& t : Tables()) {
        if (t.table == c.object) {
            fields = t.fields;
        }
    }
    return TableName(c.object) + "[" + std::to_string(c.index) + "]." + FieldAt(fields, c.offset) +
           " (its byte " + std::to_string(c.offset) + " from " +
           std::to_string(c.before[c.offset]) + " to " + std::to_string(c.now[c.offset]) + ")";
}

template <typename Array>
bool FindSymbol(const Array& array, const char* name, const void* control, std::string& found) {
    for (int i = 0; i < array.Length(); ++i) {
        const TGraphicControl* symbol = array[i];
        if (symbol != nullptr && static_cast<const void*>(symbol) == control) {
            found = std::string(name) + "[" + std::to_string(i) + "]";
            return true;
        }
    }
    return false;
}

std::string SymbolName(const void* control) {
    std::string found;
    if (FindSymbol(SymHGleise, "SymHGleise", control, found) ||
        FindSymbol(SymHGleiseB, "SymHGleiseB", control, found) ||
        FindSymbol(SymWeichen, "SymWeichen", control, found) ||
        FindSymbol(SymWeichenB, "SymWeichenB", control, found) ||
        FindSymbol(SymSignale, "SymSignale", control, found) ||
        FindSymbol(SymSignaleB, "SymSignaleB", control, found) ||
        FindSymbol(SymSonstige, "SymSonstige", control, found) ||
        FindSymbol(SymSonstigeB, "SymSonstigeB", control, found) ||
        FindSymbol(SymStrecken, "SymStrecken", control, found) ||
        FindSymbol(SymStreckenB, "SymStreckenB", control, found) ||
        FindSymbol(SymBahnUG, "SymBahnUG", control, found) ||
        FindSymbol(SymBahnUGB, "SymBahnUGB", control, found) ||
        FindSymbol(SymGleise, "SymGleise", control, found) ||
        FindSymbol(SymGleiseB, "SymGleiseB", control, found)) {
        return found;
    }
    return "a control";
}

std::string SymbolArrayName(const void* array) {
    const std::pair<const void*, const char*> arrays[] = {
        {&SymHGleise, "SymHGleise"},   {&SymHGleiseB, "SymHGleiseB"},
        {&SymWeichen, "SymWeichen"},   {&SymWeichenB, "SymWeichenB"},
        {&SymSignale, "SymSignale"},   {&SymSignaleB, "SymSignaleB"},
        {&SymSonstige, "SymSonstige"}, {&SymSonstigeB, "SymSonstigeB"},
        {&SymStrecken, "SymStrecken"}, {&SymStreckenB, "SymStreckenB"},
        {&SymBahnUG, "SymBahnUG"},     {&SymBahnUGB, "SymBahnUGB"},
        {&SymGleise, "SymGleise"},     {&SymGleiseB, "SymGleiseB"},
    };
    for (const auto& [a, name] : arrays) {
        if (a == array) {
            return name;
        }
    }
    return TableName(array);
}

template <typename Image>
bool FindImage(const Image& image, const char* name, int offset, const void* byte,
               std::string& found) {
    const auto* first = image.data();
    const auto* last = first + Image::length;
    const auto* at = static_cast<const std::atomic<std::uint8_t>*>(byte);
    if (at >= first && at < last) {
        found = std::string(name) + " " + std::to_string(Image::low + (at - first) + offset);
        return true;
    }
    return false;
}

std::string ImageName(const void* byte) {
    const TvarexHard& hard = Varex();
    std::string found;
    if (FindImage(hard.Led1Dat, "LED", 0, byte, found) ||
        FindImage(hard.Led2Dat, "LED", 1000, byte, found) ||
        FindImage(hard.Led3Dat, "LED", 2000, byte, found) ||
        FindImage(hard.BlockDat, "BlockDat", 0, byte, found) ||
        FindImage(hard.BlockEin, "BlockEin", 0, byte, found) ||
        FindImage(hard.HBlockEin, "HBlockEin", 0, byte, found)) {
        return found;
    }
    return "an image byte";
}

std::string Describe(const TWriteJournal::Change& c) {
    using Kind = TWriteJournal::Change::Kind;
    switch (c.kind) {
    case Kind::Element:
        return "changes " + ElementChange(c);
    case Kind::Structure:
        return "changes the length or slots of " + SymbolArrayName(c.object);
    case Kind::Image:
        return "sets " + ImageName(c.object) + " (was " + std::to_string(c.was) + ")";
    case Kind::Repaint:
        return "repaints " + SymbolName(c.object);
    case Kind::None:
        break;
    }
    return {};
}

// What the engine keeps outside the counted tables, that a stage may change. (A stage only adds
// commands, each once: the counts tell a change.)
struct EngineState {
    std::array<TCrossingJob, kCrossingJobs> jobs = CrossingJobs;
    int commands = CommandList.Count();
    int deferred = DeferredList.Count();
    std::int32_t info = InfoZaehler;
    std::uint64_t trackNotes = TrackWrites().Noted();
    std::uint64_t routeNotes = RouteWrites().Noted();

    std::string ChangedSince() const {
        for (std::size_t k = 0; k < jobs.size(); ++k) {
            if (CrossingJobs[k].BahnUG != jobs[k].BahnUG ||
                CrossingJobs[k].State != jobs[k].State) {
                return "changes crossing job slot " + std::to_string(k);
            }
        }
        if (CommandList.Count() != commands) {
            return "queues a command";
        }
        if (DeferredList.Count() != deferred) {
            return "defers a command";
        }
        if (InfoZaehler != info) {
            return "changes InfoZaehler";
        }
        if (TrackWrites().Noted() != trackNotes) {
            return "writes a track (noted)";
        }
        if (RouteWrites().Noted() != routeNotes) {
            return "writes a route (noted)";
        }
        return {};
    }
};

// Runs full(tag) for every tag under one write journal; what it changed first, and the tag of
// the run that changed it, or empty.
std::string Run(const std::vector<int>& tags, const std::function<void(int)>& full, int& tag) {
    const TTraceText::Kept text = TraceText.Keep();
    const TTraceText::Kept sub = TraceSubText.Keep();
    const std::int32_t nummer = TraceNummer;
    const EngineState before;
    std::string change;
    {
        TWriteJournal journal;
        for (int t : tags) {
            tag = t;
            journal.Tag(t);
            try {
                full(t);
            } catch (const ESelfCheckDifference& e) {
                change = e.what();
            } catch (const std::exception& e) {
                change = std::string("raises an error (") + e.what() + ")";
            } catch (...) {
                change = "raises an error";
            }
            if (!change.empty()) {
                break;
            }
        }
        if (change.empty()) {
            const TWriteJournal::Change c = journal.FirstChange();
            change = Describe(c);
            tag = c.tag;
        }
        if (change.empty()) {
            change = before.ChangedSince();
        }
        if (change.empty()) {
            journal.SetCountsBack();
        }
    }
    TraceText.Restore(text);
    TraceSubText.Restore(sub);
    TraceNummer = nummer;
    return change;
}

std::string Run(const std::function<void()>& full) {
    int tag = 0;
    return Run(
        {0}, [&full](int) { full(); }, tag);
}

std::string Heading(const char* stage) {
    return std::string("Self-check of the control thread's memories: stage \"") + stage + "\"";
}

} // namespace

void SetSelfCheckFailure(std::function<void(const std::string&)> failure) {
    std::lock_guard lock(failureMutex);
    failureHandler = std::move(failure);
}

void SelfCheckInputs(std::vector<std::uint8_t>& inputs) {
    const TvarexHard& hard = Varex();
    inputs.resize(hard.MelderBelegt.length + hard.BlockMel.length + hard.HBlockMel.length);
    std::uint8_t* at = inputs.data();
    for (const auto& [image, length] :
         {std::pair{hard.MelderBelegt.data(), hard.MelderBelegt.length},
          std::pair{hard.BlockMel.data(), hard.BlockMel.length},
          std::pair{hard.HBlockMel.data(), hard.HBlockMel.length}}) {
        for (std::size_t k = 0; k < length; ++k) {
            *at++ = image[k].load(std::memory_order_relaxed);
        }
    }
}

void SelfCheckPass(const char* stage, void (*fullPass)(), const std::vector<std::uint8_t>& inputs) {
    // (A check inside the full handling of another check would be checked with it.)
    if (!SelfChecking() || TWriteJournal::Open() != nullptr) {
        return;
    }
    thread_local std::vector<std::uint8_t> now;
    SelfCheckInputs(now);
    if (now != inputs) {
        return;
    }
    const std::string change = Run(fullPass);
    if (!change.empty()) {
        Fail(Heading(stage) + ": the full pass " + change);
    }
}

void SelfCheckElement(const char* stage, const char* kind, int number,
                      const std::function<void()>& full) {
    if (!SelfChecking() || TWriteJournal::Open() != nullptr) {
        return;
    }
    const std::string change = Run(full);
    if (!change.empty()) {
        Fail(Heading(stage) + ", " + kind + " " + std::to_string(number) +
             " passed over: its full handling " + change);
    }
}

void SelfCheckElements(const char* stage, const char* kind, const std::vector<int>& numbers,
                       const std::function<void(int)>& full) {
    if (!SelfChecking() || TWriteJournal::Open() != nullptr || numbers.empty()) {
        return;
    }
    int number = 0;
    const std::string change = Run(numbers, full, number);
    if (!change.empty()) {
        Fail(Heading(stage) + ", " + kind + " " + std::to_string(number) +
             " passed over: its full handling " + change);
    }
}

void SelfCheckFailed(const char* stage, const std::string& what) {
    if (SelfChecking()) {
        Fail(Heading(stage) + ": " + what);
    }
}

} // namespace varex
