#include "engine/self_check.h"

#include "data/name_tables.h"
#include "data/record_fields.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "data/zugspeicher_pos.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/flight_tape.h"
#include "engine/panel_sink.h"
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

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <span>
#include <type_traits>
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

// The tables by the tape's list (engine/flight_tape.h): the tables the recorder watches are the
// ones the check names.
std::string TableName(const void* table) {
    const int id = flight::TapTableOf(table);
    return id < 0 ? "a table" : flight::TapTables()[static_cast<std::size_t>(id)].name;
}

std::string ElementChange(const TWriteJournal::Change& c) {
    std::span<const TRecordField> fields;
    if (const int id = flight::TapTableOf(c.object); id >= 0) {
        fields = flight::TapTables()[static_cast<std::size_t>(id)].fields;
    }
    return TableName(c.object) + "[" + std::to_string(c.index) + "]." +
           FieldNameAt(fields, c.offset) + " (its byte " + std::to_string(c.offset) + " from " +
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

// The output images of the hardware component, as the control thread alone writes them (the
// input images are written by the editor's pages and the scan): each with its name, and what is
// added to the entry's index to give the number a message names (the LEDs of the second and
// third chain count from 1001 and 2001).
struct OutputImage {
    const char* name;
    int offset;
    const ImageByte* first;
    int low;
    std::size_t length;
};

template <typename Image> OutputImage Output(const char* name, int offset, const Image& image) {
    return {name, offset, image.data(), Image::low, Image::length};
}

std::array<OutputImage, 8> OutputImages(const TvarexHard& hard) {
    return {{
        Output("LED", 0, hard.Led1Dat),
        Output("LED", 1000, hard.Led2Dat),
        Output("LED", 2000, hard.Led3Dat),
        Output("BlockDat", 0, hard.BlockDat),
        Output("BlockEin", 0, hard.BlockEin),
        Output("HBlockEin", 0, hard.HBlockEin),
        Output("SignalDat", 0, hard.SignalDat),
        Output("WeichenLage", 0, hard.WeichenLage),
    }};
}

static_assert(sizeof(ImageByte) == 1);

std::string ImageName(const void* byte) {
    const auto* at = static_cast<const ImageByte*>(byte);
    for (const OutputImage& image : OutputImages(Varex())) {
        if (at >= image.first && at < image.first + image.length) {
            return std::string(image.name) + " " +
                   std::to_string(image.low + (at - image.first) + image.offset);
        }
    }
    // (A byte of a component other than the installed one.)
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

// ---- what the journal does not see: compared by a snapshot, taken before the full handling

// The values of the state's declaration (engine/engine_state.h) that the cycle keeps and the
// window thread sets: every row of kind Cycle and Window, as their groups' bytes.
class Globals {
public:
    void Take() {
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            taken_[k].clear();
            SaveState(kKinds[k], taken_[k]);
        }
    }
    // The first that differs now (empty: none).
    std::string Changed() const {
        std::string now;
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            now.clear();
            SaveState(kKinds[k], now);
            if (now != taken_[k]) {
                std::size_t first = 0;
                while (first < now.size() && first < taken_[k].size() &&
                       now[first] == taken_[k][first]) {
                    ++first;
                }
                return StateNameAt(kKinds[k], now, first);
            }
        }
        return {};
    }
    void PutBack() const {
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            LoadState(kKinds[k], taken_[k]);
        }
    }

private:
    static constexpr TStateKind kKinds[] = {TStateKind::Cycle, TStateKind::Window};
    std::string taken_[std::size(kKinds)];
};

// What the engine keeps outside the tables the journal follows, that a full handling may
// change: the output images, the desk's records, the globals, the crossing jobs, the command
// lists, the noted writes. (A stage only adds commands, each once: the counts tell a change.)
class Snapshot {
public:
    void Take() {
        images_ = OutputImages(Varex());
        std::size_t size = 0;
        for (const OutputImage& image : images_) {
            size += image.length;
        }
        bytes_.resize(size);
        std::size_t at = 0;
        for (const OutputImage& image : images_) {
            std::memcpy(bytes_.data() + at, image.first, image.length);
            at += image.length;
        }
        std::memcpy(&pult_, &Stellpult, sizeof pult_);
        std::memcpy(&position_, &ZugSpeicherPos, sizeof position_);
        globals_.Take();
        commands_ = CommandList.Count();
        deferred_ = DeferredList.Count();
        trackNotes_ = TrackWrites().Noted();
        routeNotes_ = RouteWrites().Noted();
    }

    // What differs now, named; empty when nothing does.
    std::string ChangedSince() const {
        std::size_t at = 0;
        for (const OutputImage& image : images_) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.first);
            if (std::memcmp(bytes, bytes_.data() + at, image.length) != 0) {
                std::size_t k = 0;
                while (bytes[k] == bytes_[at + k]) {
                    ++k;
                }
                return "sets " + ImageName(image.first + k) + " (was " +
                       std::to_string(bytes_[at + k]) + ", unseen by the write journal)";
            }
            at += image.length;
        }
        if (std::memcmp(&pult_, &Stellpult, sizeof pult_) != 0) {
            return "changes Stellpult";
        }
        if (std::memcmp(&position_, &ZugSpeicherPos, sizeof position_) != 0) {
            return "changes ZugSpeicherPos";
        }
        if (const std::string global = globals_.Changed(); !global.empty()) {
            return "changes " + global;
        }
        if (CommandList.Count() != commands_) {
            return "queues a command";
        }
        if (DeferredList.Count() != deferred_) {
            return "defers a command";
        }
        if (TrackWrites().Noted() != trackNotes_) {
            return "writes a track (noted)";
        }
        if (RouteWrites().Noted() != routeNotes_) {
            return "writes a route (noted)";
        }
        return {};
    }

    // Back to what was taken, as far as it can be (the command lists and the noted writes are
    // not taken back).
    void PutBack() const {
        std::size_t at = 0;
        for (const OutputImage& image : images_) {
            auto* bytes = const_cast<ImageByte*>(image.first);
            for (std::size_t k = 0; k < image.length; ++k) {
                if (bytes[k].load(std::memory_order_relaxed) != bytes_[at + k]) {
                    bytes[k].store(bytes_[at + k]);
                }
            }
            at += image.length;
        }
        std::memcpy(static_cast<void*>(&Stellpult), &pult_, sizeof pult_);
        std::memcpy(static_cast<void*>(&ZugSpeicherPos), &position_, sizeof position_);
        globals_.PutBack();
    }

private:
    std::array<OutputImage, 8> images_{}; // where they lay (the component's, when taken)
    std::vector<std::uint8_t> bytes_;     // (its storage kept from one check to the next)
    TvarexPult pult_{};
    TvarexZugSpeicher position_{};
    Globals globals_;
    int commands_ = 0;
    int deferred_ = 0;
    std::uint64_t trackNotes_ = 0;
    std::uint64_t routeNotes_ = 0;
};

// The panel as the full handling sees it: every effect is noted, none shown. The first one that
// would change what the panel shows (a value other than the one this thread last sent on that
// property, or a handler, message or sound) names the change.
class CheckSink : public PanelSink {
public:
    explicit CheckSink(const int& tag) : tag_(tag) {}
    const std::string& First() const { return first_; }
    int FirstTag() const { return firstTag_; }

    void SetText(PanelControl c, const std::string& text) override {
        Shown(PanelEffect::SetText(c, text));
    }
    void SetFontColor(PanelControl c, PanelColor color) override {
        Shown(PanelEffect::SetFontColor(c, color));
    }
    void SetEnabled(PanelControl c, bool on) override { Shown(PanelEffect::SetEnabled(c, on)); }
    void SetVisible(PanelControl c, bool on) override { Shown(PanelEffect::SetVisible(c, on)); }
    void SetHeight(PanelControl c, int height) override {
        Shown(PanelEffect::SetHeight(c, height));
    }
    void SetColor(PanelControl c, PanelColor color) override {
        Shown(PanelEffect::SetColor(c, color));
    }
    void SetDown(PanelControl c, bool down) override { Shown(PanelEffect::SetDown(c, down)); }
    void SetPosition(PanelControl c, int position) override {
        Shown(PanelEffect::SetPosition(c, position));
    }
    void SetTrainCell(int train, int column, const std::string& text) override {
        Shown(PanelEffect::SetTrainCell(train, column, text));
    }
    void ShowPhoto(const std::string& path) override { Shown(PanelEffect::ShowPhoto(path)); }
    void SetStatusPanel(int panel, const std::string& text) override {
        Shown(PanelEffect::SetStatusPanel(panel, text));
    }
    void RunHandler(PanelHandler handler) override {
        Note(std::string("RunHandler(") + HandlerName(handler) + ")");
    }
    void ShowError(const std::string& text) override { Note("ShowError(\"" + text + "\")"); }
    void PlaySound(const std::string& file) override { Note("PlaySound(\"" + file + "\")"); }
    void PlaceCommand(CommandSource, const std::string& text) override {
        Shown(PanelEffect::SetText(PanelControl::lbEin, text));
    }
    void Record(const EngineRecord& record) override { Note("Record(\"" + record.line + "\")"); }

private:
    // An effect on a property: a change unless the panel shows the value already.
    void Shown(const PanelEffect& effect) {
        if (first_.empty() && !PanelShows(effect)) {
            Note(effect.Written());
        }
    }
    void Note(std::string what) {
        if (first_.empty()) {
            first_ = std::move(what);
            firstTag_ = tag_;
        }
    }
    const int& tag_;
    std::string first_;
    int firstTag_ = 0;
};

// Runs full(tag) for every tag under one write journal; what it changed first, and the tag of
// the run that changed it, or empty. What it changed is put back (as far as the journal and the
// snapshot hold it): the check reports a difference, it never mends what the stage left.
std::string Run(const std::vector<int>& tags, const std::function<void(int)>& full, int& tag) {
    const TTraceText::Kept text = TraceText.Keep();
    const TTraceText::Kept sub = TraceSubText.Keep();
    const std::int32_t nummer = TraceNummer;
    thread_local Snapshot before;
    before.Take();
    CheckSink sink(tag);
    PanelSink* const outer = SetCheckSink(&sink);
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
            if (c.kind != TWriteJournal::Change::Kind::None) {
                change = Describe(c);
                tag = c.tag;
            }
        }
        if (change.empty()) {
            change = before.ChangedSince();
        }
        if (change.empty() && !sink.First().empty()) {
            change = "shows on the panel: " + sink.First();
            tag = sink.FirstTag();
        }
        if (change.empty()) {
            journal.SetCountsBack();
        } else {
            journal.PutBack();
            before.PutBack();
        }
    }
    SetCheckSink(outer);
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
