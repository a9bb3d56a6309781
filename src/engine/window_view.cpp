/*
 * Turns the engine's state into one text per window part, reduces each text to a 32-bit check and
 * packs the checks into a tape event. EngineView feeds ViewChecks, whose result goes to ViewEvent;
 * ReadViewEvent unpacks such an event, and FirstViewDifference compares two sets. The position in
 * ViewPart links all steps, so names, texts, checks and event bytes must keep the same order. Only
 * EngineView reads shared engine state; the other functions work on their arguments.
 */
#include "engine/window_view.h"

#include "data/varexallg.h"
#include "engine/drive.h"
#include "engine/engine_state.h"
#include "platform/byte_codec.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <utility>

namespace varex {

const char* ViewPartName(int part) {
    static const char* const names[kViewParts] = {"Zugliste", "Fahrpult", "EIN",
                                                  "VQ",       "ZW",       "Knöpfe"};
    // FirstViewDifference's -1 may be passed straight in and gives "?".
    return part >= 0 && part < kViewParts ? names[part] : "?";
}

void AddTrainRow(std::string& text, const std::string& train, const std::string& block,
                 const std::string& mark) {
    text += train;
    text += '|';
    text += block;
    text += '|';
    text += mark;
    text += '\n';
}

std::string CabText(const std::string& number, const std::string& name) {
    // Without a number the name is dropped too, so an empty cab gives "" and not "|".
    return number.empty() ? std::string() : number + "|" + name;
}

std::string ButtonsText(bool stopDown, const std::string& others) {
    std::string text = stopDown ? "Stop gedrückt" : "Stop gelöst";
    if (!others.empty()) {
        text += ", ";
        text += others;
    }
    return text;
}

TViewTexts EngineView() {
    TViewTexts t;
    std::string& list = t[static_cast<int>(ViewPart::Zugliste)];
    for (int z : TrainList) {
        // A listed number outside the train table keeps its row, with an empty block: train 7 in
        // block 12 gives "007|012|" and then its mark.
        AddTrainRow(list, IntToStrZero(z, 3),
                    TZugTab::InRange(z) ? IntToStrZero(std::as_const(ZugTab)[z].Ort, 3) : "",
                    TrainMarkText(z));
    }
    // Loaded once, so the range check and both lookups use the same train.
    const int cab = CabTrain.load();
    t[static_cast<int>(ViewPart::Fahrpult)] =
        cab > 0 && TZugTab::InRange(cab)
            ? CabText(IntToStr(cab), Win1252ToUtf8(std::as_const(ZugTab)[cab].Name.str()))
            : std::string();
    t[static_cast<int>(ViewPart::Ein)] = ShownCommandLine;
    t[static_cast<int>(ViewPart::VQ)] = ShownReply;
    t[static_cast<int>(ViewPart::ZW)] = IntToStrZero(ZwStand.load(), 4);
    t[static_cast<int>(ViewPart::Knoepfe)] = ButtonsText(GeneralStop.load(), ShownButtons);
    return t;
}

TViewChecks ViewChecks(const TViewTexts& texts) {
    TViewChecks checks{};
    for (int p = 0; p < kViewParts; ++p) {
        flight::CycleCheck check;
        check.Add(texts[p].data(), texts[p].size());
        checks[p] = check.Value();
    }
    return checks;
}

std::string ViewEvent(const TViewChecks& checks) {
    std::string out;
    TByteWriter w(out);
    w.Byte(flight::kView);
    for (std::uint32_t c : checks) {
        w.Unsigned(c);
    }
    return out;
}

bool ReadViewEvent(std::string_view bytes, TViewChecks& checks) {
    try {
        TByteReader r(bytes);
        if (r.Byte() != flight::kView) {
            return false;
        }
        // Entries are overwritten as they are read, so after false the array may be partly
        // changed.
        for (std::uint32_t& c : checks) {
            c = static_cast<std::uint32_t>(r.Unsigned());
        }
        return true;
    } catch (const ByteCodecError&) {
        return false;
    }
}

// If only VQ and ZW differ, the result is 3, which ViewPartName shows as "VQ".
int FirstViewDifference(const TViewChecks& recorded, const TViewChecks& now) {
    for (int p = 0; p < kViewParts; ++p) {
        if (recorded[p] != now[p]) {
            return p;
        }
    }
    return -1;
}

} // namespace varex
