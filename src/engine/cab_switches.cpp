#include "engine/cab_switches.h"

#include "data/autoroute_tab.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/fst_element_kind.h"
#include "data/layout_tables.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/cab_display.h"
#include "engine/cab_show.h"
#include "engine/cab_speed.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_labels.h"
#include "engine/route_list.h"
#include "engine/route_unlock.h"
#include "engine/segment.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "symbols/hauptgleis.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace varex {

namespace {

constexpr const char* kSoundAbgewiesen = "abgw.wav";

// A refusal of the cab: the text in the info line for three seconds, "err2.wav".
void Refuse(const std::string& text) {
    PanelSink& sink = GetPanelSink();
    sink.SetText(PanelControl::lbInfo, text);
    sink.PlaySound(kSoundCabRefused);
    InfoZaehler = 3;
}

// The symbols of block b, when it has any.
void ShowBlock(int b) {
    if (BlockTab.InRange(b) && HasSymbol(TLayoutTable::Bloecke, b)) {
        ArToBlock(b);
    }
}

// The six stop-data labels of the cab, each number written by the given rule.
template <typename Text> void StopDataLabels(const TvarexZug& zug, Text text) {
    SetCabLabel(PanelControl::zugHpV, text(zug.HaltV));
    SetCabLabel(PanelControl::zugBpV, text(zug.BremsV));
    SetCabLabel(PanelControl::zugBV, text(zug.HaltBV));
    SetCabLabel(PanelControl::zugHpR, text(zug.HaltR));
    SetCabLabel(PanelControl::zugBpR, text(zug.BremsR));
    SetCabLabel(PanelControl::zugBR, text(zug.HaltBR));
}

// The slider set to the percentage of the train's target speed; its change handler runs
// when the slider moves.
void ShowTarget(int z) {
    SetCabSlider(CabPercent(z, std::as_const(ZugTab)[z].Vsoll));
}

// Whether the train's number text names run `num`: both read as numbers.
bool NamesRun(const TvarexZug& zug, std::int32_t num) {
    int nummer = 0;
    return TryStrToInt(zug.NrFpl.view(), nummer) && nummer == num;
}

// A run of the train-run table for the train: below 90000 for the timetable, from 90000 for
// a train run.
bool HasRun(const TvarexZug& zug, bool timetable) {
    const int count = std::min<int>(AnzZugLaeufe, ZugLaeufe.Length());
    for (int i = 0; i < count; ++i) {
        const std::int32_t num = std::as_const(ZugLaeufe)[i].Num;
        const bool kind = timetable ? num < kErsteAutoRoute : num >= kErsteAutoRoute;
        if (kind && NamesRun(zug, num)) {
            return true;
        }
    }
    return false;
}

// Whether the train is parked in the block it stands in.
bool Parked(int z) {
    const int b = std::as_const(ZugTab)[z].Ort;
    return BlockTab.InRange(b) && std::as_const(BlockTab)[b].ZugParken == z;
}

// The train stands, has no pre-selected route and nothing ahead in its block list.
bool StandsFree(const TvarexZug& zug) {
    return zug.Vist <= zug.Min && zug.Str[1] == -1 && zug.Block[2] == 0;
}

} // namespace

int CabZug() {
    const int z = CabTrain.load();
    return ZugTab.InRange(z) ? z : 0;
}

int CabPercent(int z, int v) {
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    if (zug.Max <= zug.Min) {
        return 0;
    }
    return SpeedPercent(z, v);
}

namespace {

// The cab filled with train z: the list's selection and the desk's (ReglerShow) alike, so that
// nothing of the train shown before stays (its train number, its third route, its "Fpl." and
// "Rte." switches); they differ in the number's caption and the trace text.
void FillCab(int z, const std::string& caption, const std::string& trace) {
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    const TvarexPult& p = Stellpult;
    PanelSink& sink = GetPanelSink();

    CabTrain = z;
    // The cab shows another train: the drive stage's displays are written again whole.
    ResetCabDisplay();
    sink.SetText(PanelControl::ZugNr, caption);
    sink.SetText(PanelControl::ZugName, Win1252ToUtf8(zug.Name.view()));
    sink.SetText(PanelControl::ZugFpl, Win1252ToUtf8(zug.NrFpl.view()));
    for (int i = 0; i <= 6; ++i) {
        SetCabLabel(FstFolgeLabel(i), ChoiceLabelText(zug.Block[i + 1]));
        sink.SetColor(FstFolgeLabel(i), PanelColor::White);
    }
    SetCabLabel(PanelControl::ZugF1, RouteLabelText(std::max<int>(zug.Str[1], -1)));
    SetCabLabel(PanelControl::ZugF2, RouteLabelText(std::max<int>(zug.Str[2], -1)));
    SetCabLabel(PanelControl::ZugF3, RouteLabelText(std::max<int>(zug.Str[3], -1)));
    StopDataLabels(zug, [](int n) { return IntToStr(n); });

    TraceText.Set(trace);
    ShowTarget(z);
    ShowCabSpeed(z, CabPercent(z, zug.Vist));
    TraceText.Set(trace + " - Ende");

    const bool forward = zug.RiSoll == 1;
    sink.SetVisible(PanelControl::btnVw, forward);
    sink.SetVisible(PanelControl::btnRw, !forward);
    CabLed(p.LRv, forward);
    CabLed(p.LRr, !forward);
    sink.SetDown(PanelControl::btnRangier, zug.bRng != 0);
    CabLed(p.LRangier, zug.bRng != 0);
    const bool parked = Parked(z);
    sink.SetFontColor(PanelControl::lbZugNr, zug.InAkt != 0 ? PanelColor::Red : PanelColor::Blue);
    sink.SetColor(PanelControl::ZugNr, parked ? PanelColor::Red : PanelColor::White);
    CabLed(p.LInAct, zug.InAkt != 0 || parked);
    ShowCabSwitches(zug);
}

void ShowPhoto(int z) {
    if (FotosEin.load() != 0) {
        const std::string path = TrainPhotoPath(z);
        std::error_code error;
        GetPanelSink().ShowPhoto(std::filesystem::is_regular_file(path, error) ? path
                                                                               : std::string());
    }
}

// The desk's speed-step LEDs of the train: those of the drive stage; a train without a speed
// range shows step 0 (standing: LED 0 alone; moving: none).
void StepLeds(int z) {
    const auto& L = Stellpult.L;
    if (L[1] <= 0) {
        return;
    }
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    if (zug.Max > zug.Min) {
        SpeedLeds(z);
        return;
    }
    CabLed(L[0], zug.Vist <= zug.Min);
    for (int i = 1; i <= 15; ++i) {
        CabLed(L[i], false);
    }
}

} // namespace

bool CabLedsValid() {
    const TvarexPult& p = Stellpult;
    for (const int led :
         {p.LRv, p.LRr, p.LRangier, p.LInAct, p.LEHalt, p.LKU, p.LFstH, p.lFpl, p.lRte}) {
        if (!IsValidLed(led)) {
            return false;
        }
    }
    for (int i = 0; i <= 15; ++i) {
        if (!IsValidLed(p.L[i])) {
            return false;
        }
    }
    for (int d = 1; d <= 3; ++d) {
        for (int s = 1; s <= 8; ++s) {
            if (!IsValidLed(p.S[d][s])) {
                return false;
            }
        }
    }
    return true;
}

void CabShowTrain(int z, const std::string& caption) {
    LayoutGuard guard(LayoutLock());
    FillCab(z, caption, "Sub - grdZugClick (Tolvane)");
    ShowPhoto(z);
}

void ReglerShow(int z) {
    LayoutGuard guard(LayoutLock());
    FillCab(z, IntToStr(z), "Sub - ReglerShow");
    if (Stellpult.S[1][1] > 0) {
        ShowSegmentSymbol(1, z / 100);
        ShowSegmentSymbol(2, (z / 10) % 10);
        ShowSegmentSymbol(3, z % 10);
    }
    StepLeds(z);
    ShowPhoto(z);
}

void CabDirection(int RiSoll) {
    LayoutGuard guard(LayoutLock());
    const int z = CabZug();
    if (z == 0 || std::as_const(ZugTab)[z].InAkt != 0) {
        return;
    }
    TvarexZug& zug = ZugTab[z];
    const TvarexPult& p = Stellpult;
    PanelSink& sink = GetPanelSink();
    const bool backward = RiSoll == 2;
    sink.SetVisible(PanelControl::btnRw, backward);
    sink.SetVisible(PanelControl::btnVw, !backward);
    zug.RiSoll = backward ? 2 : 1;
    CabLed(backward ? p.LRv : p.LRr, false);
    CabLed(backward ? p.LRr : p.LRv, true);
    if (zug.RiSoll == zug.RiIst) {
        return;
    }
    if (zug.Vist == zug.Min && zug.Block[2] == 0) {
        zug.RiIst = zug.RiSoll;
        if (BlockTab.InRange(zug.Ort)) {
            BlockTab[zug.Ort].ZugRi = zug.RiIst;
        }
        if (StopRW.load() == 0) {
            zug.bStop = 0;
            zug.bBrems = 0;
        }
        return;
    }
    zug.bRiWe = 1;
    // A drive interval outside its range counts as 1 ms, never as a division by zero.
    const int interval = std::max(FahrIntervall.load(), 1);
    zug.TimerR = Narrow<std::int16_t>(static_cast<long long>(RWPause.load()) * 10 / interval);
}

void CabShunting(bool forced) {
    LayoutGuard guard(LayoutLock());
    const int z = CabZug();
    if (z == 0) {
        return;
    }
    TvarexZug& zug = ZugTab[z];
    PanelSink& sink = GetPanelSink();
    const int led = Stellpult.LRangier;
    if (zug.bRng == 0) {
        zug.bRng = 1;
        sink.SetDown(PanelControl::btnRangier, true);
        zug.bStop = 0;
        zug.bBrems = 0;
        zug.VsollR = zug.Vsoll;
        zug.Vsoll = forced ? 0 : zug.Vist;
        CabLed(led, true);
    } else {
        zug.bRng = 0;
        sink.SetDown(PanelControl::btnRangier, false);
        zug.Vsoll = zug.VsollR;
        CabLed(led, false);
    }
    if (!forced) {
        ShowTarget(z);
    }
}

void CabHalt() {
    LayoutGuard guard(LayoutLock());
    const int z = CabZug();
    if (z == 0) {
        return;
    }
    TvarexZug& zug = ZugTab[z];
    zug.bNoth = zug.bNoth != 0 ? 0 : 1;
    CabSwitch(PanelControl::lbNotH, zug.bNoth != 0, PanelColor::Red, PanelColor::Gray,
              Stellpult.LEHalt);
}

void CabShortTrain() {
    LayoutGuard guard(LayoutLock());
    const int z = CabZug();
    if (z == 0) {
        return;
    }
    TvarexZug& zug = ZugTab[z];
    zug.bKU = zug.bKU != 0 ? 0 : 1;
    CabSwitch(PanelControl::lbKU, zug.bKU != 0, PanelColor::Teal, PanelColor::Silver,
              Stellpult.LKU);
}

void CabKeepRoutes() {
    LayoutGuard guard(LayoutLock());
    const int z = CabZug();
    if (z == 0) {
        return;
    }
    TvarexZug& zug = ZugTab[z];
    zug.bFstH = zug.bFstH != 0 ? 0 : 1;
    GetPanelSink().SetColor(PanelControl::lbFst,
                            zug.bFstH != 0 ? PanelColor::Red : PanelColor::BtnFace);
    CabLed(Stellpult.LFstH, zug.bFstH != 0);
}

void CabRunSwitch(bool timetable) {
    LayoutGuard guard(LayoutLock());
    const int z = CabZug();
    if (z == 0) {
        return;
    }
    TvarexZug& zug = ZugTab[z];
    const TvarexPult& p = Stellpult;
    PanelSink& sink = GetPanelSink();
    std::uint8_t& own = timetable ? zug.bFpl : zug.bRoute;
    std::uint8_t& other = timetable ? zug.bRoute : zug.bFpl;
    const PanelControl ownLabel = timetable ? PanelControl::lbFpl : PanelControl::lbRoute;
    const PanelControl otherLabel = timetable ? PanelControl::lbRoute : PanelControl::lbFpl;
    const int ownLed = timetable ? p.lFpl : p.lRte;
    const int otherLed = timetable ? p.lRte : p.lFpl;

    if (own != 0) {
        own = 0;
        sink.SetFontColor(ownLabel, PanelColor::Silver);
        HideRouteRequest();
        CabLed(ownLed, false);
        return;
    }
    if (AnzZugLaeufe == 0 || ZugLaeufe.Length() == 0) {
        sink.PlaySound(kSoundCabRefused);
        return;
    }
    if (!HasRun(zug, timetable)) {
        if (timetable) {
            sink.PlaySound(kSoundCabRefused);
            return;
        }
        const int run = FindAutoRoute(z, zug.Ort, zug.RiSoll == 1);
        if (run < kErsteAutoRoute) {
            sink.PlaySound(kSoundCabRefused);
            return;
        }
        const std::string text = Copy(IntToStr(run), 1, 6);
        zug.NrFpl = text;
        if (BlockTab.InRange(zug.Ort)) {
            BlockTab[zug.Ort].ZugNr = text;
            ShowBlock(zug.Ort);
        }
        sink.SetText(PanelControl::ZugFpl, text);
    }
    own = 1;
    zug.LaufFst = -1;
    sink.SetFontColor(ownLabel, PanelColor::Navy);
    other = 0;
    sink.SetFontColor(otherLabel, PanelColor::Silver);
    CabLed(ownLed, true);
    CabLed(otherLed, false);
}

void CabPark() {
    LayoutGuard guard(LayoutLock());
    const int z = CabZug();
    if (z == 0) {
        return;
    }
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    PanelSink& sink = GetPanelSink();
    const int b = zug.Ort;
    if (b < 1 || b > 460) {
        Refuse("Zug ist nicht im Varex-Bereich!");
        return;
    }
    TvarexBlock& block = BlockTab[b];
    if (block.ZPark == 0) {
        Refuse("Block ist nicht für Parken eingerichtet!");
        return;
    }
    if (zug.InAkt != 0) {
        Refuse("Zug ist nicht aktiv!");
        return;
    }
    if (block.ZugParken == z) {
        if (block.Zug != 0) {
            Refuse(block.Zug == z ? "Zug ist nicht geparkt!" : "Ein 2. Zug ist im Block!");
            return;
        }
        sink.SetColor(PanelControl::ZugNr, PanelColor::White);
        block.Zug = Narrow<std::int16_t>(z);
        block.ZugVor = Narrow<std::int16_t>(z);
        block.ZugRi = zug.RiIst;
        block.ZugParken = 0;
        block.ZugNr = zug.NrFpl.view();
        ShowBlock(b);
        CabLed(Stellpult.LInAct, false);
        return;
    }
    if (!StandsFree(zug)) {
        Refuse("Zug darf nicht gepart werden!");
        return;
    }
    sink.SetColor(PanelControl::ZugNr, PanelColor::Red);
    block.ZugParken = Narrow<std::int16_t>(z);
    block.Zug = 0;
    block.ZugVor = 0;
    block.ZugRi = 0;
    block.ZugNr = block.Gleis.view();
    ShowBlock(b);
    CabLed(Stellpult.LInAct, true);
}

CabListChange CabInService() {
    LayoutGuard guard(LayoutLock());
    const int z = CabZug();
    if (z == 0) {
        return CabListChange::None;
    }
    TvarexZug& zug = ZugTab[z];
    PanelSink& sink = GetPanelSink();
    if (zug.InAkt == 0) {
        if (BlockTab.InRange(zug.Ort) && std::as_const(BlockTab)[zug.Ort].ZPark != 0) {
            CabPark();
            return CabListChange::None;
        }
        // A moving train, or one with routes, stays in service without a word.
        if (!StandsFree(zug)) {
            return CabListChange::None;
        }
        zug.InAkt = 1;
        sink.SetFontColor(PanelControl::lbZugNr, PanelColor::Red);
        CabLed(Stellpult.LInAct, true);
        if (zug.Ort == 600) {
            zug.Ort = 0;
            zug.HaltV = 0;
        } else if (zug.Ort >= 456 && zug.Ort <= 599) {
            const int h = std::as_const(BlockTab)[zug.Ort].HBlock;
            if (h >= 1 && h <= Varex().BlockAnzahl.load() && BlockTab.InRange(h)) {
                TvarexBlock& main = BlockTab[h];
                DropTrainMarks(main, z);
                if (main.HBzug == z) {
                    main.HBzug = 0;
                }
            }
        }
        return CabListChange::Removed;
    }
    if (zug.Ort == 0) {
        Refuse("Zug ist nicht im Varex-Bereich!");
        return CabListChange::None;
    }
    zug.InAkt = 0;
    sink.SetFontColor(PanelControl::lbZugNr, PanelColor::Blue);
    CabLed(Stellpult.LInAct, false);
    sink.SetText(PanelControl::ZugNr, IntToStrZero(z, 3));
    SetCabLabel(FstFolgeLabel(0), IntToStr(zug.Ort));
    for (int i = 1; i <= 6; ++i) {
        SetCabLabel(FstFolgeLabel(i), "");
    }
    SetCabLabel(PanelControl::ZugF1, "");
    SetCabLabel(PanelControl::ZugF2, "");
    sink.SetText(PanelControl::ZugName, Win1252ToUtf8(zug.Name.view()));
    StopDataLabels(zug, [](int n) { return IntToStr(n); });
    return CabListChange::Added;
}

void CabCleanup() {
    LayoutGuard guard(LayoutLock());
    const int z = CabZug();
    if (z == 0) {
        return;
    }
    TvarexZug& zug = ZugTab[z];
    if (zug.bNoth == 0) {
        CabHalt();
    }
    for (int i = 1; i <= 5; ++i) {
        zug.Str[i] = -1;
    }
    for (int i = 1; i <= 20 && zug.Block[i] >= 1; ++i) {
        if (BlockTab.InRange(zug.Block[i])) {
            TvarexBlock& block = BlockTab[zug.Block[i]];
            block.Zug = 0;
            block.ZugVor = 0;
            block.ZugRi = 0;
            block.HBzug = 0;
        }
        zug.Block[i] = 0;
        zug.Korr[i] = 0;
    }
    if (zug.Ort > 0 && BlockTab.InRange(zug.Ort)) {
        TvarexBlock& block = BlockTab[zug.Ort];
        block.Zug = Narrow<std::int16_t>(z);
        block.ZugVor = Narrow<std::int16_t>(z);
        block.ZugRi = zug.RiIst;
        zug.Block[1] = zug.Ort;
    }
    for (int i = 0; i <= 6; ++i) {
        SetCabLabel(FstFolgeLabel(i), ChoiceLabelText(zug.Block[i + 1]));
    }
    SetCabLabel(PanelControl::ZugF1, RouteLabelText(std::max<int>(zug.Str[1], -1)));
    SetCabLabel(PanelControl::ZugF2, RouteLabelText(std::max<int>(zug.Str[2], -1)));
    SetCabLabel(PanelControl::ZugF3, RouteLabelText(std::max<int>(zug.Str[3], -1)));
    StopDataLabels(zug, [](int n) { return BlockLabelText(n); });
}

bool CabDeleteFirstRoute() {
    LayoutGuard guard(LayoutLock());
    const auto refuse = [] {
        PanelSink& sink = GetPanelSink();
        sink.PlaySound(kSoundAbgewiesen);
        sink.SetText(PanelControl::lbVQ, "abgewiesen ...");
        return false;
    };
    const int z = CabZug();
    if (z == 0) {
        return refuse();
    }
    const int r = std::as_const(ZugTab)[z].Str[1];
    if (r < 0 || r >= AnzStrassen || !StrassenTab.InRange(r)) {
        return refuse();
    }
    const TvarexStrasse& route = std::as_const(StrassenTab)[r];
    // A set route stays in the list: it is released or cancelled first.
    if (route.Aktiv != 0) {
        return refuse();
    }
    if (!BlockTab.InRange(route.Von) || std::as_const(BlockTab)[route.Von].Stat >= 1) {
        return refuse();
    }
    for (int i = 0; i <= 19 && route.Elemente[i].Num >= 0; ++i) {
        const TvarexFstElement& e = route.Elemente[i];
        // Only block elements name blocks; a track's or crossing's number is an index.
        if (!IsBlockElement(e)) {
            continue;
        }
        if (BlockTab.InRange(e.Num) && std::as_const(BlockTab)[e.Num].Stat >= 1) {
            return refuse();
        }
    }
    AdvanceRouteList(r, z, route.Nach, route.Von);
    return true;
}

void StorageBlocksFromTrains() {
    LayoutGuard guard(LayoutLock());
    for (int z = 1; z <= MaxZuege; ++z) {
        const TvarexZug& zug = std::as_const(ZugTab)[z];
        if (zug.Ort <= 455 || !BlockTab.InRange(zug.Ort)) {
            continue;
        }
        TvarexBlock& block = BlockTab[zug.Ort];
        block.Zug = Narrow<std::int16_t>(z);
        block.ZugVor = Narrow<std::int16_t>(z);
        block.ZugRi = 1;
        block.ZugNr = zug.NrFpl.view();
        block.Stat = 1;
        block.ZugStat = 0;
        ShowBlock(zug.Ort);
    }
}

} // namespace varex
