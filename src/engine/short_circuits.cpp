/*
 * Builds the list of short-circuited blocks anew on each call and compares it with the list of the
 * call before: text, sound and fault record follow a change, whereas switching off is repeated as
 * long as the short is read.
 */
#include "engine/short_circuits.h"

#include "data/block_tab.h"
#include "data/config.h"
#include "data/varexhard.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "platform/convert.h"

#include <utility>

namespace varex {

std::string ShortCircuitList;

void CheckShortCircuits() {
    std::string list;
    TvarexHard& hard = Varex();
    if (HardwareAktiv.load() != 0 && hard.ScanShortCircuits()) {
        const int blocks = hard.BlockAnzahl.load();
        for (int n = 1; n <= blocks; ++n) {
            if (hard.BlockKZ[n] != 1) {
                continue;
            }
            TraceNummer = n;
            list += " KZ" + IntToStr(n);
            if (hard.BlockDat[n] != 0) {
                hard.SetBlockDrive(n, false, std::as_const(BlockTab)[n].ZugRi, 0);
            }
        }
    }
    // With the hardware inactive or no short found the list is empty, which clears an old text
    // here without a sound.
    if (list != ShortCircuitList) {
        ShortCircuitList = list;
        PanelSink& sink = GetPanelSink();
        sink.SetText(PanelControl::lbErr, list);
        if (list.size() > 2) {
            sink.PlaySound("err1.wav");
            sink.Record({.kind = EngineRecord::Kind::Fault, .line = "Kurzschluss:" + list});
        }
    }
}

} // namespace varex
