#include "data/record_fields.h"

#include "data/varexallg.h"

namespace varex {

namespace {

// (Taken from the offsets the record definitions assert.)
constexpr TRecordField kBlock[] = {
    {0, "Num"},      {2, "HBlock"},    {4, "Tast"},     {6, "BLed"},       {8, "FLed"},
    {10, "vKorrV"},  {12, "vKorrR"},   {14, "GLen"},    {16, "HPv"},       {18, "HPr"},
    {20, "BPv"},     {22, "BPr"},      {24, "Zug"},     {26, "Index"},     {28, "Lupe"},
    {30, "Beru"},    {32, "Xpos"},     {34, "Ypos"},    {36, "Len"},       {38, "XposB"},
    {40, "YposB"},   {42, "LenB"},     {44, "Typ"},     {46, "Stat"},      {48, "ZugStat"},
    {50, "SigV"},    {52, "SigR"},     {54, "RiSig"},   {56, "FstStart"},  {58, "FstZiel"},
    {60, "AusFstV"}, {62, "AusFstR"},  {64, "SAwFstV"}, {66, "SAwFstR"},   {68, "HBzug"},
    {70, "ZugRi"},   {72, "ZugVor"},   {74, "HPvK"},    {76, "HPrK"},      {78, "BPvK"},
    {80, "BPrK"},    {82, "FaFstV"},   {84, "FaFstR"},  {86, "SFaFstV"},   {88, "SFaFstR"},
    {90, "FaPause"}, {92, "AltBlk"},   {94, "VmaxV"},   {96, "VmaxR"},     {98, "ZugParken"},
    {100, "Res100"}, {102, "Bereich"}, {106, "Gleis"},  {113, "ZugNr"},    {120, "KUvs"},
    {121, "VsM"},    {122, "Invert"},  {123, "ZFMvo"},  {124, "ZFMru"},    {125, "Res125"},
    {126, "Res126"}, {127, "Simple"},  {128, "NoZNr"},  {129, "ZielFrei"}, {130, "FaErledigt"},
    {131, "ZPark"},  {132, "Res132"},  {133, "Pad133"},
};
constexpr TRecordField kMelder[] = {
    {0, "Num"}, {2, "Ledan"}, {4, "Ledaus"}, {6, "Belegt"}, {7, "Pad7"},
};
constexpr TRecordField kWeiche[] = {
    {0, "Num"},     {2, "fLedR"},    {4, "fLedL"},   {6, "Block"},    {8, "Melder"},
    {10, "bLedR"},  {12, "bLedL"},   {14, "BlockD"}, {16, "MelderD"}, {18, "fgLedR"},
    {20, "fgLedL"}, {22, "bgLedR"},  {24, "bgLedL"}, {26, "fLedS"},   {28, "bLedS"},
    {30, "WGT"},    {32, "WTr"},     {34, "WTl"},    {36, "WSpM"},    {38, "WVrM"},
    {40, "Index"},  {42, "Lupe"},    {44, "Beru"},   {46, "PosX"},    {48, "PosY"},
    {50, "PosH"},   {52, "LenM"},    {54, "LenG"},   {56, "LenA"},    {58, "PosXB"},
    {60, "PosYB"},  {62, "PosHB"},   {64, "LenMB"},  {66, "LenGB"},   {68, "LenAB"},
    {70, "Typ"},    {72, "Stat"},    {74, "VrMa"},   {76, "ShMa"},    {78, "Fst"},
    {80, "Invert"}, {81, "Mittel"},  {82, "Links"},  {83, "Liegt"},   {84, "bSpM"},
    {85, "bShM"},   {86, "Bereich"}, {90, "Weiche"}, {97, "Pad97"},
};
constexpr TRecordField kStrecke[] = {
    {0, "Tast1"},        {2, "Tast2"}, {4, "Led1"},     {6, "Led2"},   {8, "Index"},
    {10, "Lupe"},        {12, "Beru"}, {14, "PosX"},    {16, "PosY"},  {18, "PosXB"},
    {20, "PosYB"},       {22, "VoRu"}, {24, "Invert"},  {25, "Pad25"}, {26, "Block", 2, 1},
    {58, "Res58", 2, 1}, {88, "LSpM"}, {90, "Bereich"}, {94, "Bez"},   {103, "Pad103"},
};
constexpr TRecordField kZug[] = {
    {0, "Num"},          {2, "Name"},     {19, "NrFpl"},   {26, "NrFplAlt"},   {33, "Pad33"},
    {34, "A"},           {36, "B"},       {38, "C"},       {40, "Sch"},        {42, "Hp2"},
    {44, "Hp3"},         {46, "Min"},     {48, "Max"},     {50, "InAkt"},      {51, "bHalt"},
    {52, "bStop"},       {53, "bBrems"},  {54, "bRng"},    {55, "bKU"},        {56, "bHp2"},
    {57, "bHp3"},        {58, "bRiWe"},   {59, "bNoth"},   {60, "bFpl"},       {61, "bRoute"},
    {62, "bFstH"},       {63, "Res63"},   {64, "Res64"},   {65, "Pad65"},      {66, "Ort"},
    {68, "Vsoll"},       {70, "VSollK"},  {72, "Vist"},    {74, "VsollR"},     {76, "RiSoll"},
    {78, "RiIst"},       {80, "BremsV"},  {82, "HaltV"},   {84, "BremsR"},     {86, "HaltR"},
    {88, "HaltBV"},      {90, "HaltBR"},  {92, "TimerR"},  {94, "TimerV"},     {96, "Pos"},
    {98, "LaufFst"},     {100, "Len"},    {102, "SB1sig"}, {104, "SB1str"},    {106, "SB2sig"},
    {108, "SB2str"},     {110, "Res110"}, {112, "Res112"}, {114, "Str", 2, 1}, {124, "Block", 2, 1},
    {164, "Korr", 2, 1}, {204, "VRk"},    {208, "Betr"},
};
constexpr TRecordField kSignal[] = {
    {0, "Index"},     {2, "Block"},     {4, "Taster"},    {6, "LHp0"},       {8, "LHp1"},
    {10, "LHp2"},     {12, "Res12"},    {14, "LSh0"},     {16, "LSh1"},      {18, "Res18"},
    {20, "LVrRO"},    {22, "LVrRU"},    {24, "LVrLO"},    {26, "LVrLU"},     {28, "PHp0"},
    {30, "PHp1"},     {32, "PHp2"},     {34, "PSh0"},     {36, "PSh1"},      {38, "PVr0"},
    {40, "PVr1"},     {42, "PSpM"},     {44, "FHp0"},     {46, "FHp1"},      {48, "FHp2"},
    {50, "FSh0"},     {52, "FSh1"},     {54, "FVr0"},     {56, "FVr1"},      {58, "FVr2"},
    {60, "SBET"},     {62, "SBRT"},     {64, "PAuto"},    {66, "PFuM"},      {68, "PsSpM"},
    {70, "Lupe"},     {72, "Beru"},     {74, "PosX"},     {76, "PosY"},      {78, "Len"},
    {80, "PosXB"},    {82, "PosYB"},    {84, "LenB"},     {86, "PosGl"},     {88, "Typ"},
    {90, "Status"},   {92, "Wert"},     {94, "WertV"},    {96, "Farbe"},     {98, "Auto"},
    {100, "Zs1M"},    {102, "Zs7M"},    {104, "FstZiel"}, {106, "FstStart"}, {108, "FstAuto"},
    {110, "FstAuB"},  {112, "FstAuHB"}, {114, "FstAuM"},  {116, "VLink"},    {118, "Res118", 1, 0},
    {124, "Bereich"}, {128, "Bez"},     {135, "FuM"},     {136, "FuMb"},     {137, "SpM"},
    {138, "VsHp"},    {139, "Marke"},
};
constexpr TRecordField kFstElement[] = {
    {0, "Num"},
    {2, "Typ"},
    {4, "Bes"},
};
constexpr TRecordField kStrasse[] = {
    {0, "Kennung"},
    {19, "Pad19"},
    {20, "Num"},
    {22, "Von"},
    {24, "Nach"},
    {26, "Hp"},
    {28, "VR"},
    {30, "RS"},
    {32, "Tast1"},
    {34, "Tast2"},
    {36, "Bfrei1"},
    {38, "Bfrei2"},
    {40, "BMv"},
    {42, "BMr"},
    {44, "Zug"},
    {46, "Strecke"},
    {48, "Trenn"},
    {50, "RiWe"},
    {52, "ZielS"},
    {54, "StartS"},
    {56, "AnBU"},
    {58, "VrStart"},
    {60, "VrZw"},
    {62, "VrZiel"},
    {64, "Res64"},
    {66, "Res66"},
    {68, "Elemente", 6, 0},
    {188, "Weiche", 6, 0},
    {308, "Led", 2, 0},
    {348, "Aktiv"},
    {349, "Pad349"},
};
constexpr TRecordField kSonst[] = {
    {0, "Index"},    {2, "Lupe"},     {4, "Beru"},   {6, "PosX"},   {8, "PosY"},   {10, "Len"},
    {12, "Hoe"},     {14, "PosXB"},   {16, "PosYB"}, {18, "LenB"},  {20, "HoeB"},  {22, "Typ"},
    {24, "Bereich"}, {28, "KeyText"}, {45, "Text1"}, {62, "Text2"}, {79, "Pad79"},
};
constexpr TRecordField kBahnUG[] = {
    {0, "Block"},      {2, "Melder"},     {4, "Taster"},      {6, "LedB"},        {8, "LedUDE"},
    {10, "LedFrei"},   {12, "LedAuto"},   {14, "LedVors"},    {16, "LedFHT"},     {18, "LedErr"},
    {20, "Lauf"},      {22, "Lzu"},       {24, "Wauf"},       {26, "Wzu"},        {28, "Sauf"},
    {30, "Szu"},       {32, "ABlock"},    {34, "AHBlock"},    {36, "AMelder"},    {38, "ZuBlock"},
    {40, "ZuHBlock"},  {42, "ZuMelder"},  {44, "AufBlock"},   {46, "AufHBlock"},  {48, "AufMelder"},
    {50, "ABlockR"},   {52, "AHBlockR"},  {54, "AMelderR"},   {56, "ZuBlockR"},   {58, "ZuHBlockR"},
    {60, "ZuMelderR"}, {62, "AufBlockR"}, {64, "AufHBlockR"}, {66, "AufMelderR"}, {68, "Anr"},
    {70, "Index"},     {72, "Lupe"},      {74, "Beru"},       {76, "PosX"},       {78, "PosY"},
    {80, "Len"},       {82, "LenM"},      {84, "PosXB"},      {86, "PosYB"},      {88, "LenB"},
    {90, "LenMB"},     {92, "Status"},    {94, "Sicher"},     {96, "Typ"},        {98, "Master"},
    {100, "Offen"},    {102, "Dauer"},    {103, "Auto"},      {104, "DauerBlk"},  {105, "VorsBlk"},
    {106, "Bereich"},  {110, "Bez"},      {114, "km"},        {121, "Pad121"},
};
constexpr TRecordField kGleis[] = {
    {0, "Block"},    {2, "Melder"}, {4, "Index"},  {6, "Lupe"},   {8, "Beru"},    {10, "PosX"},
    {12, "PosY1"},   {14, "PosY2"}, {16, "Len"},   {18, "Len1"},  {20, "PosXB"},  {22, "PosY1B"},
    {24, "PosY2B"},  {26, "LenB"},  {28, "Len1B"}, {30, "Typ"},   {32, "Status"}, {34, "Res34"},
    {36, "Bereich"}, {40, "Bez"},   {44, "VsM"},   {45, "Pad45"},
};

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

std::string FieldAt(std::span<const TRecordField> fields, std::size_t offset) {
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
        if (name.starts_with("Elemente")) {
            name += "." + FieldAt(RecordFields<TvarexFstElement>(), within % field->elementSize);
        }
    }
    return name;
}

} // namespace varex
