#include "engine/cab_show.h"

#include "data/block_tab.h"
#include "data/config.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/cab_display.h"
#include "engine/cab_speed.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_labels.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace varex {

std::string TrainPhotoPath(int z) {
    const std::string photo = "Fotos/Z" + IntToStr(z) + ".jpg";
    if (std::string found = FindProgramFile(photo); !found.empty()) {
        return found;
    }
    std::string folder = ProgrammPfad;
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder + photo;
}

void ShowTrainInCab(int Block) {
    const TvarexBlock& b = std::as_const(BlockTab)[Block];
    int t = b.Zug;
    if (t == 0) {
        t = b.ZugParken;
    }
    if (t <= 0) {
        return;
    }
    const TvarexZug& zug = std::as_const(ZugTab)[t];
    const TvarexPult& p = Stellpult;
    PanelSink& sink = GetPanelSink();

    CabTrain = t;
    // The cab is filled whole: the drive stage's displays are written again too.
    ResetCabDisplay();
    sink.SetText(PanelControl::ZugNr, IntToStr(t));
    sink.SetText(PanelControl::ZugName, Win1252ToUtf8(zug.Name.str()));

    SetCabLabel(FstFolgeLabel(0), IntToStr(Block));
    sink.SetColor(FstFolgeLabel(0), PanelColor::Red);
    for (int i = 1; i <= 6; ++i) {
        SetCabLabel(FstFolgeLabel(i), "");
        sink.SetColor(FstFolgeLabel(i), PanelColor::White);
    }
    for (PanelControl route : {PanelControl::ZugF1, PanelControl::ZugF2, PanelControl::ZugF3}) {
        SetCabLabel(route, "");
    }

    SetCabLabel(PanelControl::zugHpR, IntToStr(zug.HaltR));
    SetCabLabel(PanelControl::zugBpR, IntToStr(zug.BremsR));
    SetCabLabel(PanelControl::zugBR, IntToStr(zug.HaltBR));
    SetCabLabel(PanelControl::zugBV, IntToStr(zug.HaltBV));
    SetCabLabel(PanelControl::zugBpV, IntToStr(zug.BremsV));
    SetCabLabel(PanelControl::zugHpV, IntToStr(zug.HaltV));

    TraceText = "Sub - Regler Activ";
    // The slider's change handler puts the target speed on the slider's percentage grid when
    // the slider moves.
    ShowCabSlider(t);
    ShowCabSpeed(t, SpeedPercent(t, zug.Vist));
    TraceText = "Sub - Regler Activ - Ende";

    const bool forward = zug.RiSoll == 1;
    sink.SetVisible(PanelControl::btnVw, forward);
    sink.SetVisible(PanelControl::btnRw, !forward);
    CabLed(p.LRr, !forward);
    CabLed(p.LRv, forward);

    sink.SetDown(PanelControl::btnRangier, zug.bRng != 0);
    CabLed(p.LRangier, zug.bRng != 0);
    CabSwitch(PanelControl::lbZugNr, zug.InAkt != 0, PanelColor::Red, PanelColor::Blue, p.LInAct);
    const bool parked = b.ZugParken == t;
    sink.SetColor(PanelControl::ZugNr, parked ? PanelColor::Red : PanelColor::White);
    if (parked) {
        CabLed(p.LInAct, true);
    } else if (zug.InAkt == 0) {
        CabLed(p.LInAct, false);
    }
    ShowCabSwitches(zug);

    if (FotosEin.load() != 0) {
        const std::string path = TrainPhotoPath(t);
        std::error_code error;
        sink.ShowPhoto(std::filesystem::is_regular_file(path, error) ? path : std::string());
    }
}

} // namespace varex
