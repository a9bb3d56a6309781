#include "data/record_fields.h"

#include "data/varexallg.h"

#include <cstddef>

namespace varex {

namespace {

// A member of a record, by name: where it lies and how long it is.
#define VAREX_FIELD(Record, member)                                                                \
    TRecordField {                                                                                 \
        offsetof(Record, member), #member, sizeof(Record::member)                                  \
    }
// An array member (a CheckedArray): where it lies, how long, and its entries.
#define VAREX_ARRAY(Record, member)                                                                \
    TRecordField {                                                                                 \
        offsetof(Record, member), #member, sizeof(Record::member),                                 \
            sizeof(typename decltype(Record::member)::value_type), decltype(Record::member)::low   \
    }

// An array field whose entries are records with their own field names.
constexpr TRecordField Entries(TRecordField field, std::span<const TRecordField> entryFields) {
    field.entryFields = entryFields;
    return field;
}

constexpr TRecordField kBlock[] = {
    VAREX_FIELD(TvarexBlock, Num),        VAREX_FIELD(TvarexBlock, HBlock),
    VAREX_FIELD(TvarexBlock, Tast),       VAREX_FIELD(TvarexBlock, BLed),
    VAREX_FIELD(TvarexBlock, FLed),       VAREX_FIELD(TvarexBlock, vKorrV),
    VAREX_FIELD(TvarexBlock, vKorrR),     VAREX_FIELD(TvarexBlock, GLen),
    VAREX_FIELD(TvarexBlock, HPv),        VAREX_FIELD(TvarexBlock, HPr),
    VAREX_FIELD(TvarexBlock, BPv),        VAREX_FIELD(TvarexBlock, BPr),
    VAREX_FIELD(TvarexBlock, Zug),        VAREX_FIELD(TvarexBlock, Index),
    VAREX_FIELD(TvarexBlock, Lupe),       VAREX_FIELD(TvarexBlock, Beru),
    VAREX_FIELD(TvarexBlock, Xpos),       VAREX_FIELD(TvarexBlock, Ypos),
    VAREX_FIELD(TvarexBlock, Len),        VAREX_FIELD(TvarexBlock, XposB),
    VAREX_FIELD(TvarexBlock, YposB),      VAREX_FIELD(TvarexBlock, LenB),
    VAREX_FIELD(TvarexBlock, Typ),        VAREX_FIELD(TvarexBlock, Stat),
    VAREX_FIELD(TvarexBlock, ZugStat),    VAREX_FIELD(TvarexBlock, SigV),
    VAREX_FIELD(TvarexBlock, SigR),       VAREX_FIELD(TvarexBlock, RiSig),
    VAREX_FIELD(TvarexBlock, FstStart),   VAREX_FIELD(TvarexBlock, FstZiel),
    VAREX_FIELD(TvarexBlock, AusFstV),    VAREX_FIELD(TvarexBlock, AusFstR),
    VAREX_FIELD(TvarexBlock, SAwFstV),    VAREX_FIELD(TvarexBlock, SAwFstR),
    VAREX_FIELD(TvarexBlock, HBzug),      VAREX_FIELD(TvarexBlock, ZugRi),
    VAREX_FIELD(TvarexBlock, ZugVor),     VAREX_FIELD(TvarexBlock, HPvK),
    VAREX_FIELD(TvarexBlock, HPrK),       VAREX_FIELD(TvarexBlock, BPvK),
    VAREX_FIELD(TvarexBlock, BPrK),       VAREX_FIELD(TvarexBlock, FaFstV),
    VAREX_FIELD(TvarexBlock, FaFstR),     VAREX_FIELD(TvarexBlock, SFaFstV),
    VAREX_FIELD(TvarexBlock, SFaFstR),    VAREX_FIELD(TvarexBlock, FaPause),
    VAREX_FIELD(TvarexBlock, AltBlk),     VAREX_FIELD(TvarexBlock, VmaxV),
    VAREX_FIELD(TvarexBlock, VmaxR),      VAREX_FIELD(TvarexBlock, ZugParken),
    VAREX_FIELD(TvarexBlock, Res100),     VAREX_FIELD(TvarexBlock, Bereich),
    VAREX_FIELD(TvarexBlock, Gleis),      VAREX_FIELD(TvarexBlock, ZugNr),
    VAREX_FIELD(TvarexBlock, KUvs),       VAREX_FIELD(TvarexBlock, VsM),
    VAREX_FIELD(TvarexBlock, Invert),     VAREX_FIELD(TvarexBlock, ZFMvo),
    VAREX_FIELD(TvarexBlock, ZFMru),      VAREX_FIELD(TvarexBlock, Res125),
    VAREX_FIELD(TvarexBlock, Res126),     VAREX_FIELD(TvarexBlock, Simple),
    VAREX_FIELD(TvarexBlock, NoZNr),      VAREX_FIELD(TvarexBlock, ZielFrei),
    VAREX_FIELD(TvarexBlock, FaErledigt), VAREX_FIELD(TvarexBlock, ZPark),
    VAREX_FIELD(TvarexBlock, Res132),     VAREX_FIELD(TvarexBlock, Pad133),
};
static_assert(NamesEveryByte(kBlock, sizeof(TvarexBlock)));

constexpr TRecordField kMelder[] = {
    VAREX_FIELD(TvarexMelder, Num),    VAREX_FIELD(TvarexMelder, Ledan),
    VAREX_FIELD(TvarexMelder, Ledaus), VAREX_FIELD(TvarexMelder, Belegt),
    VAREX_FIELD(TvarexMelder, Pad7),
};
static_assert(NamesEveryByte(kMelder, sizeof(TvarexMelder)));

constexpr TRecordField kWeiche[] = {
    VAREX_FIELD(TvarexWeiche, Num),     VAREX_FIELD(TvarexWeiche, fLedR),
    VAREX_FIELD(TvarexWeiche, fLedL),   VAREX_FIELD(TvarexWeiche, Block),
    VAREX_FIELD(TvarexWeiche, Melder),  VAREX_FIELD(TvarexWeiche, bLedR),
    VAREX_FIELD(TvarexWeiche, bLedL),   VAREX_FIELD(TvarexWeiche, BlockD),
    VAREX_FIELD(TvarexWeiche, MelderD), VAREX_FIELD(TvarexWeiche, fgLedR),
    VAREX_FIELD(TvarexWeiche, fgLedL),  VAREX_FIELD(TvarexWeiche, bgLedR),
    VAREX_FIELD(TvarexWeiche, bgLedL),  VAREX_FIELD(TvarexWeiche, fLedS),
    VAREX_FIELD(TvarexWeiche, bLedS),   VAREX_FIELD(TvarexWeiche, WGT),
    VAREX_FIELD(TvarexWeiche, WTr),     VAREX_FIELD(TvarexWeiche, WTl),
    VAREX_FIELD(TvarexWeiche, WSpM),    VAREX_FIELD(TvarexWeiche, WVrM),
    VAREX_FIELD(TvarexWeiche, Index),   VAREX_FIELD(TvarexWeiche, Lupe),
    VAREX_FIELD(TvarexWeiche, Beru),    VAREX_FIELD(TvarexWeiche, PosX),
    VAREX_FIELD(TvarexWeiche, PosY),    VAREX_FIELD(TvarexWeiche, PosH),
    VAREX_FIELD(TvarexWeiche, LenM),    VAREX_FIELD(TvarexWeiche, LenG),
    VAREX_FIELD(TvarexWeiche, LenA),    VAREX_FIELD(TvarexWeiche, PosXB),
    VAREX_FIELD(TvarexWeiche, PosYB),   VAREX_FIELD(TvarexWeiche, PosHB),
    VAREX_FIELD(TvarexWeiche, LenMB),   VAREX_FIELD(TvarexWeiche, LenGB),
    VAREX_FIELD(TvarexWeiche, LenAB),   VAREX_FIELD(TvarexWeiche, Typ),
    VAREX_FIELD(TvarexWeiche, Stat),    VAREX_FIELD(TvarexWeiche, VrMa),
    VAREX_FIELD(TvarexWeiche, ShMa),    VAREX_FIELD(TvarexWeiche, Fst),
    VAREX_FIELD(TvarexWeiche, Invert),  VAREX_FIELD(TvarexWeiche, Mittel),
    VAREX_FIELD(TvarexWeiche, Links),   VAREX_FIELD(TvarexWeiche, Liegt),
    VAREX_FIELD(TvarexWeiche, bSpM),    VAREX_FIELD(TvarexWeiche, bShM),
    VAREX_FIELD(TvarexWeiche, Bereich), VAREX_FIELD(TvarexWeiche, Weiche),
    VAREX_FIELD(TvarexWeiche, Pad97),
};
static_assert(NamesEveryByte(kWeiche, sizeof(TvarexWeiche)));

constexpr TRecordField kStrecke[] = {
    VAREX_FIELD(TvarexStrecke, Tast1),  VAREX_FIELD(TvarexStrecke, Tast2),
    VAREX_FIELD(TvarexStrecke, Led1),   VAREX_FIELD(TvarexStrecke, Led2),
    VAREX_FIELD(TvarexStrecke, Index),  VAREX_FIELD(TvarexStrecke, Lupe),
    VAREX_FIELD(TvarexStrecke, Beru),   VAREX_FIELD(TvarexStrecke, PosX),
    VAREX_FIELD(TvarexStrecke, PosY),   VAREX_FIELD(TvarexStrecke, PosXB),
    VAREX_FIELD(TvarexStrecke, PosYB),  VAREX_FIELD(TvarexStrecke, VoRu),
    VAREX_FIELD(TvarexStrecke, Invert), VAREX_FIELD(TvarexStrecke, Pad25),
    VAREX_ARRAY(TvarexStrecke, Block),  VAREX_ARRAY(TvarexStrecke, Res58),
    VAREX_FIELD(TvarexStrecke, LSpM),   VAREX_FIELD(TvarexStrecke, Bereich),
    VAREX_FIELD(TvarexStrecke, Bez),    VAREX_FIELD(TvarexStrecke, Pad103),
};
static_assert(NamesEveryByte(kStrecke, sizeof(TvarexStrecke)));

constexpr TRecordField kZug[] = {
    VAREX_FIELD(TvarexZug, Num),    VAREX_FIELD(TvarexZug, Name),
    VAREX_FIELD(TvarexZug, NrFpl),  VAREX_FIELD(TvarexZug, NrFplAlt),
    VAREX_FIELD(TvarexZug, Pad33),  VAREX_FIELD(TvarexZug, A),
    VAREX_FIELD(TvarexZug, B),      VAREX_FIELD(TvarexZug, C),
    VAREX_FIELD(TvarexZug, Sch),    VAREX_FIELD(TvarexZug, Hp2),
    VAREX_FIELD(TvarexZug, Hp3),    VAREX_FIELD(TvarexZug, Min),
    VAREX_FIELD(TvarexZug, Max),    VAREX_FIELD(TvarexZug, InAkt),
    VAREX_FIELD(TvarexZug, bHalt),  VAREX_FIELD(TvarexZug, bStop),
    VAREX_FIELD(TvarexZug, bBrems), VAREX_FIELD(TvarexZug, bRng),
    VAREX_FIELD(TvarexZug, bKU),    VAREX_FIELD(TvarexZug, bHp2),
    VAREX_FIELD(TvarexZug, bHp3),   VAREX_FIELD(TvarexZug, bRiWe),
    VAREX_FIELD(TvarexZug, bNoth),  VAREX_FIELD(TvarexZug, bFpl),
    VAREX_FIELD(TvarexZug, bRoute), VAREX_FIELD(TvarexZug, bFstH),
    VAREX_FIELD(TvarexZug, Res63),  VAREX_FIELD(TvarexZug, Res64),
    VAREX_FIELD(TvarexZug, Pad65),  VAREX_FIELD(TvarexZug, Ort),
    VAREX_FIELD(TvarexZug, Vsoll),  VAREX_FIELD(TvarexZug, VSollK),
    VAREX_FIELD(TvarexZug, Vist),   VAREX_FIELD(TvarexZug, VsollR),
    VAREX_FIELD(TvarexZug, RiSoll), VAREX_FIELD(TvarexZug, RiIst),
    VAREX_FIELD(TvarexZug, BremsV), VAREX_FIELD(TvarexZug, HaltV),
    VAREX_FIELD(TvarexZug, BremsR), VAREX_FIELD(TvarexZug, HaltR),
    VAREX_FIELD(TvarexZug, HaltBV), VAREX_FIELD(TvarexZug, HaltBR),
    VAREX_FIELD(TvarexZug, TimerR), VAREX_FIELD(TvarexZug, TimerV),
    VAREX_FIELD(TvarexZug, Pos),    VAREX_FIELD(TvarexZug, LaufFst),
    VAREX_FIELD(TvarexZug, Len),    VAREX_FIELD(TvarexZug, SB1sig),
    VAREX_FIELD(TvarexZug, SB1str), VAREX_FIELD(TvarexZug, SB2sig),
    VAREX_FIELD(TvarexZug, SB2str), VAREX_FIELD(TvarexZug, Res110),
    VAREX_FIELD(TvarexZug, Res112), VAREX_ARRAY(TvarexZug, Str),
    VAREX_ARRAY(TvarexZug, Block),  VAREX_ARRAY(TvarexZug, Korr),
    VAREX_FIELD(TvarexZug, VRk),    VAREX_FIELD(TvarexZug, Betr),
};
static_assert(NamesEveryByte(kZug, sizeof(TvarexZug)));

constexpr TRecordField kSignal[] = {
    VAREX_FIELD(TvarexSignal, Index),   VAREX_FIELD(TvarexSignal, Block),
    VAREX_FIELD(TvarexSignal, Taster),  VAREX_FIELD(TvarexSignal, LHp0),
    VAREX_FIELD(TvarexSignal, LHp1),    VAREX_FIELD(TvarexSignal, LHp2),
    VAREX_FIELD(TvarexSignal, Res12),   VAREX_FIELD(TvarexSignal, LSh0),
    VAREX_FIELD(TvarexSignal, LSh1),    VAREX_FIELD(TvarexSignal, Res18),
    VAREX_FIELD(TvarexSignal, LVrRO),   VAREX_FIELD(TvarexSignal, LVrRU),
    VAREX_FIELD(TvarexSignal, LVrLO),   VAREX_FIELD(TvarexSignal, LVrLU),
    VAREX_FIELD(TvarexSignal, PHp0),    VAREX_FIELD(TvarexSignal, PHp1),
    VAREX_FIELD(TvarexSignal, PHp2),    VAREX_FIELD(TvarexSignal, PSh0),
    VAREX_FIELD(TvarexSignal, PSh1),    VAREX_FIELD(TvarexSignal, PVr0),
    VAREX_FIELD(TvarexSignal, PVr1),    VAREX_FIELD(TvarexSignal, PSpM),
    VAREX_FIELD(TvarexSignal, FHp0),    VAREX_FIELD(TvarexSignal, FHp1),
    VAREX_FIELD(TvarexSignal, FHp2),    VAREX_FIELD(TvarexSignal, FSh0),
    VAREX_FIELD(TvarexSignal, FSh1),    VAREX_FIELD(TvarexSignal, FVr0),
    VAREX_FIELD(TvarexSignal, FVr1),    VAREX_FIELD(TvarexSignal, FVr2),
    VAREX_FIELD(TvarexSignal, SBET),    VAREX_FIELD(TvarexSignal, SBRT),
    VAREX_FIELD(TvarexSignal, PAuto),   VAREX_FIELD(TvarexSignal, PFuM),
    VAREX_FIELD(TvarexSignal, PsSpM),   VAREX_FIELD(TvarexSignal, Lupe),
    VAREX_FIELD(TvarexSignal, Beru),    VAREX_FIELD(TvarexSignal, PosX),
    VAREX_FIELD(TvarexSignal, PosY),    VAREX_FIELD(TvarexSignal, Len),
    VAREX_FIELD(TvarexSignal, PosXB),   VAREX_FIELD(TvarexSignal, PosYB),
    VAREX_FIELD(TvarexSignal, LenB),    VAREX_FIELD(TvarexSignal, PosGl),
    VAREX_FIELD(TvarexSignal, Typ),     VAREX_FIELD(TvarexSignal, Status),
    VAREX_FIELD(TvarexSignal, Wert),    VAREX_FIELD(TvarexSignal, WertV),
    VAREX_FIELD(TvarexSignal, Farbe),   VAREX_FIELD(TvarexSignal, Auto),
    VAREX_FIELD(TvarexSignal, Zs1M),    VAREX_FIELD(TvarexSignal, Zs7M),
    VAREX_FIELD(TvarexSignal, FstZiel), VAREX_FIELD(TvarexSignal, FstStart),
    VAREX_FIELD(TvarexSignal, FstAuto), VAREX_FIELD(TvarexSignal, FstAuB),
    VAREX_FIELD(TvarexSignal, FstAuHB), VAREX_FIELD(TvarexSignal, FstAuM),
    VAREX_FIELD(TvarexSignal, VLink),   VAREX_ARRAY(TvarexSignal, Res118),
    VAREX_FIELD(TvarexSignal, Bereich), VAREX_FIELD(TvarexSignal, Bez),
    VAREX_FIELD(TvarexSignal, FuM),     VAREX_FIELD(TvarexSignal, FuMb),
    VAREX_FIELD(TvarexSignal, SpM),     VAREX_FIELD(TvarexSignal, VsHp),
    VAREX_FIELD(TvarexSignal, Marke),
};
static_assert(NamesEveryByte(kSignal, sizeof(TvarexSignal)));

constexpr TRecordField kFstElement[] = {
    VAREX_FIELD(TvarexFstElement, Num),
    VAREX_FIELD(TvarexFstElement, Typ),
    VAREX_FIELD(TvarexFstElement, Bes),
};
static_assert(NamesEveryByte(kFstElement, sizeof(TvarexFstElement)));

constexpr TRecordField kStrasse[] = {
    VAREX_FIELD(TvarexStrasse, Kennung),
    VAREX_FIELD(TvarexStrasse, Pad19),
    VAREX_FIELD(TvarexStrasse, Num),
    VAREX_FIELD(TvarexStrasse, Von),
    VAREX_FIELD(TvarexStrasse, Nach),
    VAREX_FIELD(TvarexStrasse, Hp),
    VAREX_FIELD(TvarexStrasse, VR),
    VAREX_FIELD(TvarexStrasse, RS),
    VAREX_FIELD(TvarexStrasse, Tast1),
    VAREX_FIELD(TvarexStrasse, Tast2),
    VAREX_FIELD(TvarexStrasse, Bfrei1),
    VAREX_FIELD(TvarexStrasse, Bfrei2),
    VAREX_FIELD(TvarexStrasse, BMv),
    VAREX_FIELD(TvarexStrasse, BMr),
    VAREX_FIELD(TvarexStrasse, Zug),
    VAREX_FIELD(TvarexStrasse, Strecke),
    VAREX_FIELD(TvarexStrasse, Trenn),
    VAREX_FIELD(TvarexStrasse, RiWe),
    VAREX_FIELD(TvarexStrasse, ZielS),
    VAREX_FIELD(TvarexStrasse, StartS),
    VAREX_FIELD(TvarexStrasse, AnBU),
    VAREX_FIELD(TvarexStrasse, VrStart),
    VAREX_FIELD(TvarexStrasse, VrZw),
    VAREX_FIELD(TvarexStrasse, VrZiel),
    VAREX_FIELD(TvarexStrasse, Res64),
    VAREX_FIELD(TvarexStrasse, Res66),
    Entries(VAREX_ARRAY(TvarexStrasse, Elemente), kFstElement),
    VAREX_ARRAY(TvarexStrasse, Weiche),
    VAREX_ARRAY(TvarexStrasse, Led),
    VAREX_FIELD(TvarexStrasse, Aktiv),
    VAREX_FIELD(TvarexStrasse, Pad349),
};
static_assert(NamesEveryByte(kStrasse, sizeof(TvarexStrasse)));

constexpr TRecordField kSonst[] = {
    VAREX_FIELD(TvarexSonst, Index),   VAREX_FIELD(TvarexSonst, Lupe),
    VAREX_FIELD(TvarexSonst, Beru),    VAREX_FIELD(TvarexSonst, PosX),
    VAREX_FIELD(TvarexSonst, PosY),    VAREX_FIELD(TvarexSonst, Len),
    VAREX_FIELD(TvarexSonst, Hoe),     VAREX_FIELD(TvarexSonst, PosXB),
    VAREX_FIELD(TvarexSonst, PosYB),   VAREX_FIELD(TvarexSonst, LenB),
    VAREX_FIELD(TvarexSonst, HoeB),    VAREX_FIELD(TvarexSonst, Typ),
    VAREX_FIELD(TvarexSonst, Bereich), VAREX_FIELD(TvarexSonst, KeyText),
    VAREX_FIELD(TvarexSonst, Text1),   VAREX_FIELD(TvarexSonst, Text2),
    VAREX_FIELD(TvarexSonst, Pad79),
};
static_assert(NamesEveryByte(kSonst, sizeof(TvarexSonst)));

constexpr TRecordField kBahnUG[] = {
    VAREX_FIELD(TvarexBahnUG, Block),      VAREX_FIELD(TvarexBahnUG, Melder),
    VAREX_FIELD(TvarexBahnUG, Taster),     VAREX_FIELD(TvarexBahnUG, LedB),
    VAREX_FIELD(TvarexBahnUG, LedUDE),     VAREX_FIELD(TvarexBahnUG, LedFrei),
    VAREX_FIELD(TvarexBahnUG, LedAuto),    VAREX_FIELD(TvarexBahnUG, LedVors),
    VAREX_FIELD(TvarexBahnUG, LedFHT),     VAREX_FIELD(TvarexBahnUG, LedErr),
    VAREX_FIELD(TvarexBahnUG, Lauf),       VAREX_FIELD(TvarexBahnUG, Lzu),
    VAREX_FIELD(TvarexBahnUG, Wauf),       VAREX_FIELD(TvarexBahnUG, Wzu),
    VAREX_FIELD(TvarexBahnUG, Sauf),       VAREX_FIELD(TvarexBahnUG, Szu),
    VAREX_FIELD(TvarexBahnUG, ABlock),     VAREX_FIELD(TvarexBahnUG, AHBlock),
    VAREX_FIELD(TvarexBahnUG, AMelder),    VAREX_FIELD(TvarexBahnUG, ZuBlock),
    VAREX_FIELD(TvarexBahnUG, ZuHBlock),   VAREX_FIELD(TvarexBahnUG, ZuMelder),
    VAREX_FIELD(TvarexBahnUG, AufBlock),   VAREX_FIELD(TvarexBahnUG, AufHBlock),
    VAREX_FIELD(TvarexBahnUG, AufMelder),  VAREX_FIELD(TvarexBahnUG, ABlockR),
    VAREX_FIELD(TvarexBahnUG, AHBlockR),   VAREX_FIELD(TvarexBahnUG, AMelderR),
    VAREX_FIELD(TvarexBahnUG, ZuBlockR),   VAREX_FIELD(TvarexBahnUG, ZuHBlockR),
    VAREX_FIELD(TvarexBahnUG, ZuMelderR),  VAREX_FIELD(TvarexBahnUG, AufBlockR),
    VAREX_FIELD(TvarexBahnUG, AufHBlockR), VAREX_FIELD(TvarexBahnUG, AufMelderR),
    VAREX_FIELD(TvarexBahnUG, Anr),        VAREX_FIELD(TvarexBahnUG, Index),
    VAREX_FIELD(TvarexBahnUG, Lupe),       VAREX_FIELD(TvarexBahnUG, Beru),
    VAREX_FIELD(TvarexBahnUG, PosX),       VAREX_FIELD(TvarexBahnUG, PosY),
    VAREX_FIELD(TvarexBahnUG, Len),        VAREX_FIELD(TvarexBahnUG, LenM),
    VAREX_FIELD(TvarexBahnUG, PosXB),      VAREX_FIELD(TvarexBahnUG, PosYB),
    VAREX_FIELD(TvarexBahnUG, LenB),       VAREX_FIELD(TvarexBahnUG, LenMB),
    VAREX_FIELD(TvarexBahnUG, Status),     VAREX_FIELD(TvarexBahnUG, Sicher),
    VAREX_FIELD(TvarexBahnUG, Typ),        VAREX_FIELD(TvarexBahnUG, Master),
    VAREX_FIELD(TvarexBahnUG, Offen),      VAREX_FIELD(TvarexBahnUG, Dauer),
    VAREX_FIELD(TvarexBahnUG, Auto),       VAREX_FIELD(TvarexBahnUG, DauerBlk),
    VAREX_FIELD(TvarexBahnUG, VorsBlk),    VAREX_FIELD(TvarexBahnUG, Bereich),
    VAREX_FIELD(TvarexBahnUG, Bez),        VAREX_FIELD(TvarexBahnUG, km),
    VAREX_FIELD(TvarexBahnUG, Pad121),
};
static_assert(NamesEveryByte(kBahnUG, sizeof(TvarexBahnUG)));

constexpr TRecordField kGleis[] = {
    VAREX_FIELD(TvarexGleis, Block),   VAREX_FIELD(TvarexGleis, Melder),
    VAREX_FIELD(TvarexGleis, Index),   VAREX_FIELD(TvarexGleis, Lupe),
    VAREX_FIELD(TvarexGleis, Beru),    VAREX_FIELD(TvarexGleis, PosX),
    VAREX_FIELD(TvarexGleis, PosY1),   VAREX_FIELD(TvarexGleis, PosY2),
    VAREX_FIELD(TvarexGleis, Len),     VAREX_FIELD(TvarexGleis, Len1),
    VAREX_FIELD(TvarexGleis, PosXB),   VAREX_FIELD(TvarexGleis, PosY1B),
    VAREX_FIELD(TvarexGleis, PosY2B),  VAREX_FIELD(TvarexGleis, LenB),
    VAREX_FIELD(TvarexGleis, Len1B),   VAREX_FIELD(TvarexGleis, Typ),
    VAREX_FIELD(TvarexGleis, Status),  VAREX_FIELD(TvarexGleis, Res34),
    VAREX_FIELD(TvarexGleis, Bereich), VAREX_FIELD(TvarexGleis, Bez),
    VAREX_FIELD(TvarexGleis, VsM),     VAREX_FIELD(TvarexGleis, Pad45),
};
static_assert(NamesEveryByte(kGleis, sizeof(TvarexGleis)));
constexpr TRecordField kTrenn[] = {
    VAREX_FIELD(TvarexTrenn, VBlock), VAREX_FIELD(TvarexTrenn, NBlock),
    VAREX_FIELD(TvarexTrenn, Typ),    VAREX_FIELD(TvarexTrenn, Lupe),
    VAREX_FIELD(TvarexTrenn, PosX),   VAREX_FIELD(TvarexTrenn, PosY),
    VAREX_FIELD(TvarexTrenn, Status),
};
static_assert(NamesEveryByte(kTrenn, sizeof(TvarexTrenn)));
constexpr TRecordField kSchalter[] = {
    VAREX_FIELD(TvarexSchalter, Led),     VAREX_FIELD(TvarexSchalter, Typ),
    VAREX_FIELD(TvarexSchalter, TastA),   VAREX_FIELD(TvarexSchalter, TastEin),
    VAREX_FIELD(TvarexSchalter, TastAus), VAREX_FIELD(TvarexSchalter, InUse),
    VAREX_FIELD(TvarexSchalter, Toggle),  VAREX_FIELD(TvarexSchalter, bEin),
    VAREX_FIELD(TvarexSchalter, Pad13),
};
static_assert(NamesEveryByte(kSchalter, sizeof(TvarexSchalter)));

#undef VAREX_FIELD
#undef VAREX_ARRAY

} // namespace

template <> std::span<const TRecordField> RecordFields<TvarexBlock>() {
    return kBlock;
}
template <> std::span<const TRecordField> RecordFields<TvarexMelder>() {
    return kMelder;
}
template <> std::span<const TRecordField> RecordFields<TvarexWeiche>() {
    return kWeiche;
}
template <> std::span<const TRecordField> RecordFields<TvarexStrecke>() {
    return kStrecke;
}
template <> std::span<const TRecordField> RecordFields<TvarexZug>() {
    return kZug;
}
template <> std::span<const TRecordField> RecordFields<TvarexSignal>() {
    return kSignal;
}
template <> std::span<const TRecordField> RecordFields<TvarexFstElement>() {
    return kFstElement;
}
template <> std::span<const TRecordField> RecordFields<TvarexStrasse>() {
    return kStrasse;
}
template <> std::span<const TRecordField> RecordFields<TvarexSonst>() {
    return kSonst;
}
template <> std::span<const TRecordField> RecordFields<TvarexBahnUG>() {
    return kBahnUG;
}
template <> std::span<const TRecordField> RecordFields<TvarexGleis>() {
    return kGleis;
}
template <> std::span<const TRecordField> RecordFields<TvarexTrenn>() {
    return kTrenn;
}
template <> std::span<const TRecordField> RecordFields<TvarexSchalter>() {
    return kSchalter;
}

std::string FieldNameAt(std::span<const TRecordField> fields, std::size_t offset) {
    const TRecordField* field = nullptr;
    for (const TRecordField& f : fields) {
        if (f.offset <= offset) {
            field = &f;
        }
    }
    if (field == nullptr) {
        return "byte " + std::to_string(offset);
    }
    std::string name = field->name;
    if (field->elementSize > 0) {
        const std::size_t within = offset - field->offset;
        const std::size_t entry = within / field->elementSize;
        name += "[" + std::to_string(static_cast<long long>(entry) + field->low) + "]";
        if (!field->entryFields.empty()) {
            name += "." + FieldNameAt(field->entryFields, within % field->elementSize);
        }
    }
    return name;
}

} // namespace varex
