#include "engine/route_list.h"

#include "data/block_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_labels.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"

#include <utility>

namespace varex {

namespace {

// Blocks 201 to 200 + HBlockAnzahl are auxiliary blocks, higher numbers pseudo blocks.
bool IsAuxBlock(int b, int hblocks) {
    return b > 200 && b <= 200 + hblocks;
}

// The speed correction of block b for direction d (1 forward, 2 backward, else none).
std::int16_t Correction(int b, int d) {
    const TvarexBlock& block = std::as_const(BlockTab)[b];
    if (d == 1) {
        return block.vKorrV;
    }
    if (d == 2) {
        return block.vKorrR;
    }
    return 0;
}

// Switches off the power of a block the train has left: an auxiliary block's section (unless
// it is the main block of the target block N), then the drive of the main block it leads to,
// unless a train still stands in one of that block's auxiliary blocks. A chain of main blocks
// that still ends above 200 after its two hops names no block card: its drive stays as it is.
void SwitchOffLeftBlock(TvarexHard& hard, int b, int n) {
    const int hblocks = hard.HBlockAnzahl.load();
    if (b > 200) {
        if (IsAuxBlock(b, hblocks) && std::as_const(BlockTab)[n].HBlock != b) {
            hard.SetBlockSection(b - 200, false);
        }
        b = std::as_const(BlockTab)[b].HBlock;
        if (b > 200) {
            if (IsAuxBlock(b, hblocks) && std::as_const(BlockTab)[b].HBlock != b) {
                hard.SetBlockSection(b - 200, false);
            }
            b = std::as_const(BlockTab)[b].HBlock;
        }
    }
    if (b > 200) {
        return;
    }
    if (b > 0 && std::as_const(BlockTab)[b].HBzug == 0) {
        hard.SetBlockDrive(b, false, 0, 0);
    }
}

} // namespace

void SideDetectors(const TvarexZug& z, int block, bool forwardSide, std::int16_t& brems,
                   std::int16_t& halt, std::int16_t& haltBlock) {
    const TvarexBlock& b = std::as_const(BlockTab)[block];
    const bool shortTrain = z.bKU != 0 && b.KUvs != 0;
    if (forwardSide) {
        brems = shortTrain ? b.BPvK : b.BPv;
        halt = shortTrain ? b.HPvK : b.HPv;
    } else {
        brems = shortTrain ? b.BPrK : b.BPr;
        halt = shortTrain ? b.HPrK : b.HPr;
    }
    haltBlock = (brems == 0 || halt == 0) ? ToInt16(block) : std::int16_t{0};
    if (block > 200 + Varex().HBlockAnzahl.load()) {
        haltBlock = 0;
    }
}

void ApplyStopPoints(int Zug, int Block, int Ri) {
    LayoutGuard layout(LayoutLock());
    TvarexZug& z = ZugTab[Zug];
    if (Ri == 1) {
        SideDetectors(z, Block, true, z.BremsV, z.HaltV, z.HaltBV);
    } else {
        SideDetectors(z, Block, false, z.BremsR, z.HaltR, z.HaltBR);
    }
}

void AdvanceRouteList(int Strasse, int Zug, int NachBlock, int /*VonBlock*/) {
    LayoutGuard layout(LayoutLock());
    if (std::as_const(ZugTab)[Zug].Str[1] != Strasse) {
        return;
    }
    TvarexZug& z = ZugTab[Zug];
    const TvarexStrasse& route = std::as_const(StrassenTab)[Strasse];
    // Every number the steps below use is checked before anything changes.
    const int next = z.Str[2];
    if (!TBlockTab::InRange(NachBlock) || !TBlockTab::InRange(route.Nach) ||
        (next >= 0 && !TBlockTab::InRange(std::as_const(StrassenTab)[next].Nach))) {
        throw RangeError();
    }
    TvarexHard& hard = Varex();

    // The blocks left behind, up to the target block.
    int found = 0;
    for (int i = 1; i <= 20; ++i) {
        const int entry = z.Block[i];
        if (entry == NachBlock) {
            found = i;
            break;
        }
        if (entry < 0) {
            continue;
        }
        SwitchOffLeftBlock(hard, entry, NachBlock);
    }
    if (found > 0) {
        for (int j = found; j <= 20; ++j) {
            z.Block[j - found + 1] = z.Block[j];
            z.Korr[j - found + 1] = z.Korr[j];
        }
    }

    z.Block[1] = route.Nach;
    z.Korr[1] = Correction(route.Nach, route.VR);
    ApplyStopPoints(Zug, route.Nach, route.VR);

    z.Str[1] = z.Str[2];
    z.Str[2] = z.Str[3];
    z.Str[3] = -1;
    if (next >= 0) {
        const TvarexStrasse& nextRoute = std::as_const(StrassenTab)[next];
        AdvancedRoute = next;
        GetPanelSink().SetStatusPanel(2, IntToStr(next));
        ApplyStopPoints(Zug, nextRoute.Nach, nextRoute.VR);
    } else {
        ApplyStopPoints(Zug, route.Nach, 1);
        ApplyStopPoints(Zug, route.Nach, 2);
    }
    ShowCabRouteLabels(Zug);
    if (z.Str[1] >= 0) {
        z.bHp2 = std::as_const(StrassenTab)[z.Str[1]].Hp == 2 ? 1 : 0;
    }
}

} // namespace varex
