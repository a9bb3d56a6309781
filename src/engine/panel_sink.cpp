/*
 * Hands panel effects to the one sink held in an atomic pointer, or to a sink that does nothing,
 * so callers of GetPanelSink need no null test. The pointer does not own its object, which must
 * outlive the last use by any thread. With VAREX_SELF_CHECK a thread's check sink comes first;
 * otherwise calls run through a per-thread RememberingSink that notes property changes before
 * forwarding them. PanelShows compares an effect with that memory, which works because both sides
 * build property and value with the same PanelEffect functions.
 */
#include "engine/panel_sink.h"

#include "platform/write_journal.h"

#include "platform/errors.h"

#include <atomic>
#include <string>
#include <unordered_map>

namespace varex {

namespace {

// Stands in while no sink is installed. It has no state, so one object can serve all threads
// without a lock.
class NullSink : public PanelSink {
public:
    void SetText(PanelControl, const std::string&) override {}
    void SetFontColor(PanelControl, PanelColor) override {}
    void SetEnabled(PanelControl, bool) override {}
    void SetVisible(PanelControl, bool) override {}
    void SetHeight(PanelControl, int) override {}
    void SetColor(PanelControl, PanelColor) override {}
    void SetDown(PanelControl, bool) override {}
    void SetPosition(PanelControl, int) override {}
    void SetTrainCell(int, int, const std::string&) override {}
    void ShowPhoto(const std::string&) override {}
    void SetStatusPanel(int, const std::string&) override {}
    void RunHandler(PanelHandler) override {}
    void ShowError(const std::string&) override {}
    void PlaySound(const std::string&) override {}
    void PlaceCommand(CommandSource, const std::string&) override {}
    void Record(const EngineRecord&) override {}
};

// Shared by all threads and not owned. Null means that no sink is installed, and readers then fall
// back to NoPanelSink.
std::atomic<PanelSink*> installed{nullptr};

} // namespace

// The object is built on the first call, which the language makes thread-safe for a local static,
// and the same one is returned from then on.
PanelSink& NoPanelSink() {
    static NullSink none;
    return none;
}

namespace {
// Belongs to one thread, so a check running there does not divert the effects of other threads. It
// is declared in both builds because SetCheckSink needs it, but GetPanelSink consults it only with
// the self-check.
thread_local PanelSink* checkSink = nullptr;

#if VAREX_SELF_CHECK
// The installed sink as a thread reaches it in a build with the self-check: every effect is
// passed on, and the last value of each property is remembered for PanelShows.
class RememberingSink : public PanelSink {
public:
    // True only if the property was set through this object and its last value is equal as text. A
    // property not yet set gives false, even if the panel happens to show that value.
    bool Shows(const PanelEffect& effect) const {
        const auto it = shown_.find(effect.property);
        return it != shown_.end() && it->second == effect.value;
    }

    void SetText(PanelControl c, const std::string& text) override {
        Pass<&PanelEffect::SetText, &PanelSink::SetText>(c, text);
    }
    void SetFontColor(PanelControl c, PanelColor color) override {
        Pass<&PanelEffect::SetFontColor, &PanelSink::SetFontColor>(c, color);
    }
    void SetEnabled(PanelControl c, bool on) override {
        Pass<&PanelEffect::SetEnabled, &PanelSink::SetEnabled>(c, on);
    }
    void SetVisible(PanelControl c, bool on) override {
        Pass<&PanelEffect::SetVisible, &PanelSink::SetVisible>(c, on);
    }
    void SetHeight(PanelControl c, int height) override {
        Pass<&PanelEffect::SetHeight, &PanelSink::SetHeight>(c, height);
    }
    void SetColor(PanelControl c, PanelColor color) override {
        Pass<&PanelEffect::SetColor, &PanelSink::SetColor>(c, color);
    }
    void SetDown(PanelControl c, bool down) override {
        Pass<&PanelEffect::SetDown, &PanelSink::SetDown>(c, down);
    }
    void SetPosition(PanelControl c, int position) override {
        Pass<&PanelEffect::SetPosition, &PanelSink::SetPosition>(c, position);
    }
    void SetTrainCell(int train, int column, const std::string& text) override {
        Pass<&PanelEffect::SetTrainCell, &PanelSink::SetTrainCell>(train, column, text);
    }
    void ShowPhoto(const std::string& path) override {
        Pass<&PanelEffect::ShowPhoto, &PanelSink::ShowPhoto>(path);
    }
    void SetStatusPanel(int panel, const std::string& text) override {
        Pass<&PanelEffect::SetStatusPanel, &PanelSink::SetStatusPanel>(panel, text);
    }
    // Running a handler, showing an error, playing a sound and recording set no property that
    // could be compared later, so they are forwarded without being remembered.
    void RunHandler(PanelHandler handler) override { Target().RunHandler(handler); }
    void ShowError(const std::string& text) override { Target().ShowError(text); }
    void PlaySound(const std::string& fileName) override { Target().PlaySound(fileName); }
    void PlaceCommand(CommandSource source, const std::string& text) override {
        // A placed command is remembered as the text of lbEin, under the same key as a direct
        // SetText on that control. After placing "X", PanelShows is true for SetText(lbEin, "X")
        // until another text replaces it.
        Remember(PanelEffect::SetText(PanelControl::lbEin, text));
        Target().PlaceCommand(source, text);
    }
    void Record(const EngineRecord& record) override { Target().Record(record); }

private:
    // The pointer is loaded anew for each call, so a sink installed or removed later takes effect
    // at the next call although this object lives as long as its thread.
    static PanelSink& Target() {
        PanelSink* sink = installed.load();
        return sink != nullptr ? *sink : NoPanelSink();
    }
    // Keeps one value per property: a later call with the same key overwrites the earlier one. The
    // text flag is dropped, since it matters only for how Written prints the value.
    void Remember(PanelEffect effect) {
        shown_[std::move(effect.property)] = std::move(effect.value);
    }
    // Remembers the effect of a call and passes the call on.
    template <auto Effect, auto Call, typename... Args> void Pass(const Args&... args) {
        // The effect is noted before the call, so it stays remembered even if the sink throws.
        // Call is a pointer to a virtual member, so the override of the actual sink runs.
        Remember(Effect(args...));
        (Target().*Call)(args...);
    }
    // Last value by property, for example "SetEnabled(btnVw)" to "false". It needs no lock because
    // each thread has its own object.
    std::unordered_map<std::string, std::string> shown_;
};

// One object per thread, built at first use. PanelShows therefore knows only what the calling
// thread itself has sent, not what other threads have set.
RememberingSink& Remembering() {
    thread_local RememberingSink sink;
    return sink;
}
#endif

// Builds the key from call and control, so SetText and SetColor on lbZeit are remembered
// separately as "SetText(lbZeit)" and "SetColor(lbZeit)". The value is marked as not being text;
// SetText changes that afterwards.
PanelEffect OnControl(const char* call, PanelControl control, std::string value) {
    return {std::string(call) + "(" + ControlName(control) + ")", std::move(value), false};
}

std::string Bool(bool on) {
    return on ? "true" : "false";
}

} // namespace

// The names become part of the keys in the remembered state, so each control needs its own: two
// controls with one name would overwrite each other's values. A value outside the listed ones
// gives "?" instead of failing.
const char* ControlName(PanelControl control) {
    switch (control) {
    case PanelControl::lUmlauf:
        return "lUmlauf";
    case PanelControl::lbVQ:
        return "lbVQ";
    case PanelControl::lbInfo:
        return "lbInfo";
    case PanelControl::btnQuit:
        return "btnQuit";
    case PanelControl::lbAListe:
        return "lbAListe";
    case PanelControl::lbZeit:
        return "lbZeit";
    case PanelControl::lbWL:
        return "lbWL";
    case PanelControl::Image1:
        return "Image1";
    case PanelControl::Image2:
        return "Image2";
    case PanelControl::Image3:
        return "Image3";
    case PanelControl::Image4:
        return "Image4";
    case PanelControl::pBlue:
        return "pBlue";
    case PanelControl::pYellow:
        return "pYellow";
    case PanelControl::pRed:
        return "pRed";
    case PanelControl::pWhite:
        return "pWhite";
    case PanelControl::pGreen:
        return "pGreen";
    case PanelControl::btnZugEdit:
        return "btnZugEdit";
    case PanelControl::lBetrStd:
        return "lBetrStd";
    case PanelControl::lbEin:
        return "lbEin";
    case PanelControl::lbErr:
        return "lbErr";
    case PanelControl::lbZL:
        return "lbZL";
    case PanelControl::btnNotHalt:
        return "btnNotHalt";
    case PanelControl::grdZug:
        return "grdZug";
    case PanelControl::lbRteEin:
        return "lbRteEin";
    case PanelControl::lbFplEin:
        return "lbFplEin";
    case PanelControl::ZugNr:
        return "ZugNr";
    case PanelControl::ZugName:
        return "ZugName";
    case PanelControl::ZugFpl:
        return "ZugFpl";
    case PanelControl::FstFolge0:
        return "FstFolgeLabels[0]";
    case PanelControl::FstFolge1:
        return "FstFolgeLabels[1]";
    case PanelControl::FstFolge2:
        return "FstFolgeLabels[2]";
    case PanelControl::FstFolge3:
        return "FstFolgeLabels[3]";
    case PanelControl::FstFolge4:
        return "FstFolgeLabels[4]";
    case PanelControl::FstFolge5:
        return "FstFolgeLabels[5]";
    case PanelControl::FstFolge6:
        return "FstFolgeLabels[6]";
    case PanelControl::ZugF1:
        return "ZugF1";
    case PanelControl::ZugF2:
        return "ZugF2";
    case PanelControl::ZugF3:
        return "ZugF3";
    case PanelControl::zugHpV:
        return "zugHpV";
    case PanelControl::zugBpV:
        return "zugBpV";
    case PanelControl::zugBV:
        return "zugBV";
    case PanelControl::zugHpR:
        return "zugHpR";
    case PanelControl::zugBpR:
        return "zugBpR";
    case PanelControl::zugBR:
        return "zugBR";
    case PanelControl::ZugTempoSoll:
        return "ZugTempoSoll";
    case PanelControl::ZugTempoIst:
        return "ZugTempoIst";
    case PanelControl::lbStop:
        return "lbStop";
    case PanelControl::lbSchleich:
        return "lbSchleich";
    case PanelControl::lbHp2:
        return "lbHp2";
    case PanelControl::lbTempo:
        return "lbTempo";
    case PanelControl::btnVw:
        return "btnVw";
    case PanelControl::btnRw:
        return "btnRw";
    case PanelControl::btnRangier:
        return "btnRangier";
    case PanelControl::lbZugNr:
        return "lbZugNr";
    case PanelControl::lbNotH:
        return "lbNotH";
    case PanelControl::lbKU:
        return "lbKU";
    case PanelControl::lbFst:
        return "lbFst";
    case PanelControl::lbFpl:
        return "lbFpl";
    case PanelControl::lbRoute:
        return "lbRoute";
    case PanelControl::lTempoA:
        return "lTempoA";
    case PanelControl::lTempoB:
        return "lTempoB";
    case PanelControl::lTempoC:
        return "lTempoC";
    case PanelControl::lTempoO:
        return "lTempoO";
    case PanelControl::lTempoU:
        return "lTempoU";
    case PanelControl::lTempoS:
        return "lTempoS";
    case PanelControl::lTempoH2:
        return "lTempoH2";
    case PanelControl::iFoto:
        return "iFoto";
    case PanelControl::lbTest:
        return "lbTest";
    }
    return "?";
}

// Relies on FstFolge0 to FstFolge6 being consecutive in the enum: 3 gives FstFolge0 + 3, which is
// FstFolge3. The range is tested first because the cast itself would accept 7 and yield some other
// control or none.
PanelControl FstFolgeLabel(int i) {
    if (i < 0 || i > 6) {
        throw RangeError();
    }
    return static_cast<PanelControl>(static_cast<int>(PanelControl::FstFolge0) + i);
}

// The two btnVwClick entries are told apart by the button in parentheses, so forward and backward
// stay distinct in text.
const char* HandlerName(PanelHandler handler) {
    switch (handler) {
    case PanelHandler::btnNotHaltClick:
        return "btnNotHaltClick";
    case PanelHandler::btnHardwareOffClick:
        return "btnHardwareOffClick";
    case PanelHandler::btnVerarbClick:
        return "btnVerarbClick";
    case PanelHandler::btnVwClickForward:
        return "btnVwClick(btnRw)";
    case PanelHandler::btnVwClickBackward:
        return "btnVwClick(btnVw)";
    case PanelHandler::lbNotHClick:
        return "lbNotHClick";
    case PanelHandler::btnRangierClick:
        return "btnRangierClick";
    case PanelHandler::lbKUClick:
        return "lbKUClick";
    case PanelHandler::lbFstClick:
        return "lbFstClick";
    case PanelHandler::lbZugNrClick:
        return "lbZugNrClick";
    case PanelHandler::lbRouteClick:
        return "lbRouteClick";
    case PanelHandler::lbFplClick:
        return "lbFplClick";
    }
    return "?";
}

// The name serves as the remembered value of a colour effect, so two colours sharing a name would
// compare as equal in PanelShows.
const char* ColorName(PanelColor color) {
    switch (color) {
    case PanelColor::Black:
        return "black";
    case PanelColor::White:
        return "white";
    case PanelColor::Red:
        return "red";
    case PanelColor::Yellow:
        return "yellow";
    case PanelColor::Green:
        return "green";
    case PanelColor::Lime:
        return "lime";
    case PanelColor::Blue:
        return "blue";
    case PanelColor::Navy:
        return "navy";
    case PanelColor::Teal:
        return "teal";
    case PanelColor::Silver:
        return "silver";
    case PanelColor::Gray:
        return "gray";
    case PanelColor::BtnFace:
        return "btnface";
    }
    return "?";
}

// The reference is meant for immediate use. In a build without the self-check it refers directly
// to the sink installed at this moment, so a kept reference would not follow a later SetPanelSink.
PanelSink& GetPanelSink() {
#if VAREX_SELF_CHECK
    if (checkSink != nullptr) {
        return *checkSink;
    }
    return Remembering();
#else
    PanelSink* sink = installed.load();
    return sink != nullptr ? *sink : NoPanelSink();
#endif
}

// Replaces whatever was installed without deleting it; null leaves the panel without a sink.
// Threads that fetched the earlier sink before the store may still be calling it.
void SetPanelSink(PanelSink* sink) {
    installed.store(sink);
}

PanelSink* InstalledPanelSink() {
    return installed.load();
}

// Clears the pointer only if it still holds this sink. If A was replaced by B, removing A leaves B
// installed, and comparing and clearing in one atomic step keeps a sink installed in between from
// being lost. On a mismatch the exchange writes the current pointer into the parameter, which is a
// local copy, so the caller sees nothing of it.
void RemovePanelSink(PanelSink* sink) {
    // (GetPanelSink may give a thread another sink in front of the installed one: compare with
    // the installed one itself.)
    installed.compare_exchange_strong(sink, nullptr);
}

PanelEffect PanelEffect::SetText(PanelControl control, const std::string& text) {
    PanelEffect effect = OnControl("SetText", control, text);
    // Marks the value as free text, so Written puts it in quotes and an empty text remains visible
    // as "".
    effect.text = true;
    return effect;
}

PanelEffect PanelEffect::SetFontColor(PanelControl control, PanelColor color) {
    return OnControl("SetFontColor", control, ColorName(color));
}

PanelEffect PanelEffect::SetEnabled(PanelControl control, bool enabled) {
    return OnControl("SetEnabled", control, Bool(enabled));
}

PanelEffect PanelEffect::SetVisible(PanelControl control, bool visible) {
    return OnControl("SetVisible", control, Bool(visible));
}

PanelEffect PanelEffect::SetHeight(PanelControl control, int height) {
    return OnControl("SetHeight", control, std::to_string(height));
}

PanelEffect PanelEffect::SetColor(PanelControl control, PanelColor color) {
    return OnControl("SetColor", control, ColorName(color));
}

PanelEffect PanelEffect::SetDown(PanelControl control, bool down) {
    return OnControl("SetDown", control, Bool(down));
}

PanelEffect PanelEffect::SetPosition(PanelControl control, int position) {
    return OnControl("SetPosition", control, std::to_string(position));
}

// Train and column are part of the key, so each cell is remembered by itself: train 3, column 2
// gives "SetTrainCell(3, 2)".
PanelEffect PanelEffect::SetTrainCell(int train, int column, const std::string& text) {
    return {"SetTrainCell(" + std::to_string(train) + ", " + std::to_string(column) + ")", text,
            true};
}

// The path is the value and not part of the key, so a new photo replaces the one remembered
// before.
PanelEffect PanelEffect::ShowPhoto(const std::string& path) {
    return {"ShowPhoto", path, true};
}

PanelEffect PanelEffect::SetStatusPanel(int panel, const std::string& text) {
    return {"SetStatusPanel(" + std::to_string(panel) + ")", text, true};
}

// Gives for example SetHeight(iFoto) := 120, but SetText(lbInfo) := "Halt" for text. Quotes inside
// the text are not escaped, so the result is for reading and not for parsing back.
std::string PanelEffect::Written() const {
    return property + " := " + (text ? "\"" + value + "\"" : value);
}

// Without the self-check nothing is remembered and the answer is false for every effect, so false
// does not prove that the panel shows something else.
bool PanelShows([[maybe_unused]] const PanelEffect& effect) {
#if VAREX_SELF_CHECK
    return Remembering().Shows(effect);
#else
    return false;
#endif
}

// Returns the previous check sink so that the caller can put it back afterwards, which lets checks
// nest on one thread. Null ends the diversion. While a check sink is set, effects obtained through
// GetPanelSink bypass the RememberingSink and leave its memory unchanged.
PanelSink* SetCheckSink(PanelSink* sink) {
    PanelSink* before = checkSink;
    checkSink = sink;
    return before;
}

} // namespace varex
