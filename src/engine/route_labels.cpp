/*
 * Writes the cab's route and stop labels and the train-run indicator to the panel, keeping a copy
 * that engine steps can read back. SetCabLabel updates the kept list and the panel under one hold
 * of the layout lock, while CabLabel reads the kept list alone. The indicator's state lives in
 * RouteRequestOn, set by a refusal and cleared by admission, hiding or reset.
 */
#include "engine/route_labels.h"

#include "data/zug_tab.h"
#include "engine/engine_state.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"

#include <algorithm>
#include <utility>

namespace varex {

TCabLabelTexts CabLabelTexts;
bool RouteRequestOn = false;

// Only 0 is blank, so a direction change, held as -1 in a block list, shows as "-1".
std::string BlockLabelText(int n) {
    return n == 0 ? std::string() : IntToStr(n);
}

std::string RouteLabelText(int r) {
    return r == -1 ? std::string() : IntToStr(r);
}

std::string ChoiceLabelText(int n) {
    if (n == -1) {
        return "X";
    }
    return n == 0 ? std::string() : IntToStr(n);
}

namespace {

// Binary search, so CabLabelTexts must stay sorted by control. The result may be the end or a
// higher control, so callers compare the key first.
TCabLabelTexts::iterator Place(PanelControl control) {
    return std::lower_bound(CabLabelTexts.begin(), CabLabelTexts.end(), control,
                            [](const auto& kept, PanelControl c) { return kept.first < c; });
}

} // namespace

// The reference points into the vector; inserting another control later can invalidate it.
std::string& KeptCabLabel(PanelControl control) {
    auto it = Place(control);
    if (it == CabLabelTexts.end() || it->first != control) {
        it = CabLabelTexts.emplace(it, control, std::string());
    }
    return it->second;
}

void SetCabLabel(PanelControl control, const std::string& text) {
    LayoutGuard layout(LayoutLock());
    KeptCabLabel(control) = text;
    GetPanelSink().SetText(control, text);
}

std::string CabLabel(PanelControl control) {
    LayoutGuard layout(LayoutLock());
    const auto it = Place(control);
    return it == CabLabelTexts.end() || it->first != control ? std::string() : it->second;
}

void ShowCabRouteLabels(int Zug) {
    if (Zug <= 0 || Zug != CabTrain.load()) {
        return;
    }
    // SetCabLabel takes this lock again per label; holding it throughout keeps all labels to one
    // state of the train.
    LayoutGuard layout(LayoutLock());
    const TvarexZug& z = std::as_const(ZugTab)[Zug];
    for (int i = 0; i < 7; ++i) {
        SetCabLabel(FstFolgeLabel(i), BlockLabelText(z.Block[i + 1]));
    }
    SetCabLabel(PanelControl::ZugF1, RouteLabelText(z.Str[1]));
    SetCabLabel(PanelControl::ZugF2, RouteLabelText(z.Str[2]));
    SetCabLabel(PanelControl::ZugF3, RouteLabelText(z.Str[3]));
    SetCabLabel(PanelControl::zugHpR, BlockLabelText(z.HaltR));
    SetCabLabel(PanelControl::zugBpR, BlockLabelText(z.BremsR));
    SetCabLabel(PanelControl::zugBR, BlockLabelText(z.HaltBR));
    SetCabLabel(PanelControl::zugBV, BlockLabelText(z.HaltBV));
    SetCabLabel(PanelControl::zugBpV, BlockLabelText(z.BremsV));
    SetCabLabel(PanelControl::zugHpV, BlockLabelText(z.HaltV));
}

void ShowRouteRequestRefused(int Zug, int Strasse) {
    LayoutGuard layout(LayoutLock());
    const TvarexZug& z = std::as_const(ZugTab)[Zug];
    PanelSink& sink = GetPanelSink();
    // A speed equal to Min counts as standing: with Min 5, Vist 5 gives red and 6 yellow.
    sink.SetFontColor(PanelControl::lbZL, z.Vist > z.Min ? PanelColor::Yellow : PanelColor::Red);
    sink.SetVisible(PanelControl::lbZL, true);
    RouteRequestOn = true;
    sink.SetText(PanelControl::lbInfo,
                 "ZL Zug = " + IntToStr(Zug) + " Strasse " + IntToStr(Strasse));
    InfoZaehler = 3;
}

void RouteRequestAdmitted() {
    LayoutGuard layout(LayoutLock());
    PanelSink& sink = GetPanelSink();
    // Tested before the flag is cleared, so an admission without a shown refusal leaves lbInfo's
    // text alone.
    if (RouteRequestOn) {
        sink.SetText(PanelControl::lbInfo, "");
    }
    sink.SetVisible(PanelControl::lbZL, false);
    RouteRequestOn = false;
}

void HideRouteRequest() {
    LayoutGuard layout(LayoutLock());
    GetPanelSink().SetVisible(PanelControl::lbZL, false);
    RouteRequestOn = false;
}

bool RouteRequestShown() {
    LayoutGuard layout(LayoutLock());
    return RouteRequestOn;
}

// Drops the kept state only; nothing is sent to the panel.
void ResetRouteLabels() {
    LayoutGuard layout(LayoutLock());
    CabLabelTexts.clear();
    RouteRequestOn = false;
}

} // namespace varex
