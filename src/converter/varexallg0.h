#pragma once
// The layout data file of the previous version ("Ver. 1.2 vom 20.06.15 "): its sections, its two
// records that differ from the current ones (train and control desk), and the whole-file check
// that the converter runs before it touches anything.
//
// The previous file has the same sections and records as the current one except for the train
// record (204 bytes: no NrFplAlt, every field after NrFpl 8 bytes earlier) and the control-desk
// record (222 bytes: no lRte, Fpl, lFpl, the fields after Rte 6 bytes earlier). The other
// records are those of the current layout; the asserts below pin that they still have the
// previous version's sizes and string positions.
#include "data/varexallg.h"
#include "platform/checked.h"
#include "platform/pstring.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace varex {

// The version header of the previous file: length byte 22 and these 22 characters.
inline constexpr std::string_view BetriebsVersion0 = "Ver. 1.2 vom 20.06.15 ";
inline constexpr std::size_t KopfGroesse = 23;

// Train record of the previous version, 204 bytes.
struct TvarexZug0 {
    std::int16_t Num;                        // +0
    PString<16> Name;                        // +2
    PString<6> NrFpl;                        // +19
    std::int16_t A;                          // +26
    std::int16_t B;                          // +28
    std::int16_t C;                          // +30
    std::int16_t Sch;                        // +32
    std::int16_t Hp2;                        // +34
    std::int16_t Hp3;                        // +36
    std::int16_t Min;                        // +38
    std::int16_t Max;                        // +40
    std::uint8_t InAkt;                      // +42
    std::uint8_t bHalt;                      // +43
    std::uint8_t bStop;                      // +44
    std::uint8_t bBrems;                     // +45
    std::uint8_t bRng;                       // +46
    std::uint8_t bKU;                        // +47
    std::uint8_t bHp2;                       // +48
    std::uint8_t bHp3;                       // +49
    std::uint8_t bRiWe;                      // +50
    std::uint8_t bNoth;                      // +51
    std::uint8_t bFpl;                       // +52
    std::uint8_t bRoute;                     // +53
    std::uint8_t bFstH;                      // +54
    std::uint8_t Res63;                      // +55
    std::uint8_t Res64;                      // +56
    std::uint8_t pad57;                      // +57
    std::int16_t Ort;                        // +58
    std::int16_t Vsoll;                      // +60
    std::int16_t VSollK;                     // +62
    std::int16_t Vist;                       // +64
    std::int16_t VsollR;                     // +66
    std::int16_t RiSoll;                     // +68
    std::int16_t RiIst;                      // +70
    std::int16_t BremsV;                     // +72
    std::int16_t HaltV;                      // +74
    std::int16_t BremsR;                     // +76
    std::int16_t HaltR;                      // +78
    std::int16_t HaltBV;                     // +80
    std::int16_t HaltBR;                     // +82
    std::int16_t TimerR;                     // +84
    std::int16_t TimerV;                     // +86
    std::int16_t Pos;                        // +88
    std::int16_t LaufFst;                    // +90
    std::int16_t Len;                        // +92
    std::int16_t SB1sig;                     // +94
    std::int16_t SB1str;                     // +96
    std::int16_t SB2sig;                     // +98
    std::int16_t SB2str;                     // +100
    std::int16_t Res110;                     // +102
    std::int16_t Res112;                     // +104
    CheckedArray<std::int16_t, 1, 5> Str;    // +106
    CheckedArray<std::int16_t, 1, 20> Block; // +116
    CheckedArray<std::int16_t, 1, 20> Korr;  // +156
    std::int32_t VRk;                        // +196
    std::int32_t Betr;                       // +200
};
static_assert(sizeof(TvarexZug0) == 204);
static_assert(offsetof(TvarexZug0, Num) == 0);
static_assert(offsetof(TvarexZug0, Name) == 2);
static_assert(offsetof(TvarexZug0, NrFpl) == 19);
static_assert(offsetof(TvarexZug0, A) == 26);
static_assert(offsetof(TvarexZug0, B) == 28);
static_assert(offsetof(TvarexZug0, C) == 30);
static_assert(offsetof(TvarexZug0, Sch) == 32);
static_assert(offsetof(TvarexZug0, Hp2) == 34);
static_assert(offsetof(TvarexZug0, Hp3) == 36);
static_assert(offsetof(TvarexZug0, Min) == 38);
static_assert(offsetof(TvarexZug0, Max) == 40);
static_assert(offsetof(TvarexZug0, InAkt) == 42);
static_assert(offsetof(TvarexZug0, bHalt) == 43);
static_assert(offsetof(TvarexZug0, bStop) == 44);
static_assert(offsetof(TvarexZug0, bBrems) == 45);
static_assert(offsetof(TvarexZug0, bRng) == 46);
static_assert(offsetof(TvarexZug0, bKU) == 47);
static_assert(offsetof(TvarexZug0, bHp2) == 48);
static_assert(offsetof(TvarexZug0, bHp3) == 49);
static_assert(offsetof(TvarexZug0, bRiWe) == 50);
static_assert(offsetof(TvarexZug0, bNoth) == 51);
static_assert(offsetof(TvarexZug0, bFpl) == 52);
static_assert(offsetof(TvarexZug0, bRoute) == 53);
static_assert(offsetof(TvarexZug0, bFstH) == 54);
static_assert(offsetof(TvarexZug0, Res63) == 55);
static_assert(offsetof(TvarexZug0, Res64) == 56);
static_assert(offsetof(TvarexZug0, pad57) == 57);
static_assert(offsetof(TvarexZug0, Ort) == 58);
static_assert(offsetof(TvarexZug0, Vsoll) == 60);
static_assert(offsetof(TvarexZug0, VSollK) == 62);
static_assert(offsetof(TvarexZug0, Vist) == 64);
static_assert(offsetof(TvarexZug0, VsollR) == 66);
static_assert(offsetof(TvarexZug0, RiSoll) == 68);
static_assert(offsetof(TvarexZug0, RiIst) == 70);
static_assert(offsetof(TvarexZug0, BremsV) == 72);
static_assert(offsetof(TvarexZug0, HaltV) == 74);
static_assert(offsetof(TvarexZug0, BremsR) == 76);
static_assert(offsetof(TvarexZug0, HaltR) == 78);
static_assert(offsetof(TvarexZug0, HaltBV) == 80);
static_assert(offsetof(TvarexZug0, HaltBR) == 82);
static_assert(offsetof(TvarexZug0, TimerR) == 84);
static_assert(offsetof(TvarexZug0, TimerV) == 86);
static_assert(offsetof(TvarexZug0, Pos) == 88);
static_assert(offsetof(TvarexZug0, LaufFst) == 90);
static_assert(offsetof(TvarexZug0, Len) == 92);
static_assert(offsetof(TvarexZug0, SB1sig) == 94);
static_assert(offsetof(TvarexZug0, SB1str) == 96);
static_assert(offsetof(TvarexZug0, SB2sig) == 98);
static_assert(offsetof(TvarexZug0, SB2str) == 100);
static_assert(offsetof(TvarexZug0, Res110) == 102);
static_assert(offsetof(TvarexZug0, Res112) == 104);
static_assert(offsetof(TvarexZug0, Str) == 106);
static_assert(offsetof(TvarexZug0, Block) == 116);
static_assert(offsetof(TvarexZug0, Korr) == 156);
static_assert(offsetof(TvarexZug0, VRk) == 196);
static_assert(offsetof(TvarexZug0, Betr) == 200);

// Control-desk record of the previous version, 222 bytes.
struct TvarexPult0 {
    std::int16_t DrehA;                   // +0
    std::int16_t DrehB;                   // +2
    std::int16_t DrehTast;                // +4
    std::int16_t Vplus;                   // +6
    std::int16_t Vminus;                  // +8
    std::int16_t Rv;                      // +10
    std::int16_t Rr;                      // +12
    CheckedArray<std::int16_t, 0, 15> V;  // +14, speed steps
    CheckedArray<std::int16_t, 0, 15> L;  // +46, speed steps
    CheckedArray<std::int16_t, 0, 11> ZB; // +78, keys 0..9, "*", "#"
    // +102, digits 1..3, segments a, f, b, g, e, c, d, dp
    CheckedArray<CheckedArray<std::int16_t, 1, 8>, 1, 3> S;
    std::int16_t GHalt;    // +150
    std::int16_t LGHalt;   // +152
    std::int16_t EHalt;    // +154
    std::int16_t LEHalt;   // +156
    std::int16_t Rangier;  // +158
    std::int16_t LRangier; // +160
    std::int16_t LRv;      // +162
    std::int16_t LRr;      // +164
    std::int16_t Va;       // +166
    std::int16_t Vb;       // +168
    std::int16_t Vc;       // +170
    std::int16_t Vs;       // +172
    std::int16_t Vmax;     // +174
    std::int16_t Vmin;     // +176
    std::int16_t Vhp2;     // +178
    std::int16_t Vhp3;     // +180
    std::int16_t Bfrei;    // +182
    std::int16_t KU;       // +184
    std::int16_t LKU;      // +186
    std::int16_t Green;    // +188
    std::int16_t Red1;     // +190
    std::int16_t Red2;     // +192
    std::int16_t White;    // +194
    std::int16_t Yellow;   // +196
    std::int16_t Vyo;      // +198
    std::int16_t Vgo;      // +200
    std::int16_t Vyu;      // +202
    std::int16_t Vgu;      // +204
    std::int16_t Ein;      // +206
    std::int16_t Aus;      // +208
    std::int16_t Rte;      // +210
    std::int16_t FstH;     // +212
    std::int16_t LFstH;    // +214
    std::int16_t InAct;    // +216
    std::int16_t LInAct;   // +218
    std::uint8_t SigAnz;   // +220
    std::uint8_t pad221;   // +221
};
static_assert(sizeof(TvarexPult0) == 222);
static_assert(offsetof(TvarexPult0, DrehA) == 0);
static_assert(offsetof(TvarexPult0, DrehB) == 2);
static_assert(offsetof(TvarexPult0, DrehTast) == 4);
static_assert(offsetof(TvarexPult0, Vplus) == 6);
static_assert(offsetof(TvarexPult0, Vminus) == 8);
static_assert(offsetof(TvarexPult0, Rv) == 10);
static_assert(offsetof(TvarexPult0, Rr) == 12);
static_assert(offsetof(TvarexPult0, V) == 14);
static_assert(offsetof(TvarexPult0, L) == 46);
static_assert(offsetof(TvarexPult0, ZB) == 78);
static_assert(offsetof(TvarexPult0, S) == 102);
static_assert(offsetof(TvarexPult0, GHalt) == 150);
static_assert(offsetof(TvarexPult0, LGHalt) == 152);
static_assert(offsetof(TvarexPult0, EHalt) == 154);
static_assert(offsetof(TvarexPult0, LEHalt) == 156);
static_assert(offsetof(TvarexPult0, Rangier) == 158);
static_assert(offsetof(TvarexPult0, LRangier) == 160);
static_assert(offsetof(TvarexPult0, LRv) == 162);
static_assert(offsetof(TvarexPult0, LRr) == 164);
static_assert(offsetof(TvarexPult0, Va) == 166);
static_assert(offsetof(TvarexPult0, Vb) == 168);
static_assert(offsetof(TvarexPult0, Vc) == 170);
static_assert(offsetof(TvarexPult0, Vs) == 172);
static_assert(offsetof(TvarexPult0, Vmax) == 174);
static_assert(offsetof(TvarexPult0, Vmin) == 176);
static_assert(offsetof(TvarexPult0, Vhp2) == 178);
static_assert(offsetof(TvarexPult0, Vhp3) == 180);
static_assert(offsetof(TvarexPult0, Bfrei) == 182);
static_assert(offsetof(TvarexPult0, KU) == 184);
static_assert(offsetof(TvarexPult0, LKU) == 186);
static_assert(offsetof(TvarexPult0, Green) == 188);
static_assert(offsetof(TvarexPult0, Red1) == 190);
static_assert(offsetof(TvarexPult0, Red2) == 192);
static_assert(offsetof(TvarexPult0, White) == 194);
static_assert(offsetof(TvarexPult0, Yellow) == 196);
static_assert(offsetof(TvarexPult0, Vyo) == 198);
static_assert(offsetof(TvarexPult0, Vgo) == 200);
static_assert(offsetof(TvarexPult0, Vyu) == 202);
static_assert(offsetof(TvarexPult0, Vgu) == 204);
static_assert(offsetof(TvarexPult0, Ein) == 206);
static_assert(offsetof(TvarexPult0, Aus) == 208);
static_assert(offsetof(TvarexPult0, Rte) == 210);
static_assert(offsetof(TvarexPult0, FstH) == 212);
static_assert(offsetof(TvarexPult0, LFstH) == 214);
static_assert(offsetof(TvarexPult0, InAct) == 216);
static_assert(offsetof(TvarexPult0, LInAct) == 218);
static_assert(offsetof(TvarexPult0, SigAnz) == 220);
static_assert(offsetof(TvarexPult0, pad221) == 221);
static_assert(std::is_trivially_copyable_v<TvarexZug0> &&
              std::is_trivially_copyable_v<TvarexPult0>);

// The records that did not change between the versions.
using TvarexBlock0 = TvarexBlock;
using TvarexMelder0 = TvarexMelder;
using TvarexWeiche0 = TvarexWeiche;
using TvarexStrecke0 = TvarexStrecke;
using TvarexSignal0 = TvarexSignal;
using TvarexStrasse0 = TvarexStrasse;
using TvarexSonst0 = TvarexSonst;
using TvarexBahnUG0 = TvarexBahnUG;
using TvarexGleis0 = TvarexGleis;
using TvarexTrenn0 = TvarexTrenn;
using TvarexTastenBefehl0 = TvarexTastenBefehl;
using TvarexSondertaste0 = TvarexSondertaste;
using TvarexZugSpeicher0 = TvarexZugSpeicher;
using TvarexSchalter0 = TvarexSchalter;
static_assert(sizeof(TvarexBlock0) == 134 && offsetof(TvarexBlock0, Bereich) == 102 &&
              offsetof(TvarexBlock0, Gleis) == 106 && offsetof(TvarexBlock0, ZugNr) == 113 &&
              offsetof(TvarexBlock0, Pad133) == 133);
static_assert(sizeof(TvarexMelder0) == 8 && offsetof(TvarexMelder0, Pad7) == 7);
static_assert(sizeof(TvarexWeiche0) == 98 && offsetof(TvarexWeiche0, Bereich) == 86 &&
              offsetof(TvarexWeiche0, Weiche) == 90 && offsetof(TvarexWeiche0, Pad97) == 97);
static_assert(sizeof(TvarexStrecke0) == 104 && offsetof(TvarexStrecke0, Pad25) == 25 &&
              offsetof(TvarexStrecke0, Bereich) == 90 && offsetof(TvarexStrecke0, Bez) == 94 &&
              offsetof(TvarexStrecke0, Pad103) == 103);
static_assert(sizeof(TvarexSignal0) == 140 && offsetof(TvarexSignal0, Bereich) == 124 &&
              offsetof(TvarexSignal0, Bez) == 128);
static_assert(sizeof(TvarexStrasse0) == 350 && offsetof(TvarexStrasse0, Kennung) == 0 &&
              offsetof(TvarexStrasse0, Pad19) == 19 && offsetof(TvarexStrasse0, Elemente) == 68 &&
              offsetof(TvarexStrasse0, Weiche) == 188 && offsetof(TvarexStrasse0, Pad349) == 349);
static_assert(sizeof(TvarexFstElement) == 6 && offsetof(TvarexFstElement, Typ) == 2);
static_assert(sizeof(TvarexSonst0) == 80 && offsetof(TvarexSonst0, Bereich) == 24 &&
              offsetof(TvarexSonst0, KeyText) == 28 && offsetof(TvarexSonst0, Text1) == 45 &&
              offsetof(TvarexSonst0, Text2) == 62 && offsetof(TvarexSonst0, Pad79) == 79);
static_assert(sizeof(TvarexBahnUG0) == 122 && offsetof(TvarexBahnUG0, Bereich) == 106 &&
              offsetof(TvarexBahnUG0, Bez) == 110 && offsetof(TvarexBahnUG0, km) == 114 &&
              offsetof(TvarexBahnUG0, Pad121) == 121);
static_assert(sizeof(TvarexGleis0) == 46 && offsetof(TvarexGleis0, Bereich) == 36 &&
              offsetof(TvarexGleis0, Bez) == 40 && offsetof(TvarexGleis0, Pad45) == 45);
static_assert(sizeof(TvarexTrenn0) == 14);
static_assert(sizeof(TvarexTastenBefehl0) == 37 && offsetof(TvarexTastenBefehl0, Befehl) == 11);
static_assert(sizeof(TvarexSondertaste0) == 14 && offsetof(TvarexSondertaste0, Pad11) == 11);
static_assert(sizeof(TvarexZugSpeicher0) == 16);
static_assert(sizeof(TvarexSchalter0) == 14 && offsetof(TvarexSchalter0, Pad13) == 13);

// The sections of both files in file order. A section with a count (Gezaehlt) is a signed 32-bit
// record count followed by that many records; the others hold a fixed number of records.
enum class Abschnitt {
    Kopf,
    Bloecke,
    Melder,
    Weichen,
    Strecken,
    Zuege,
    Signale,
    Strassen,
    Sonstige,
    BahnUeber,
    Gleise,
    Trennstellen,
    Tastenbefehle,
    Sondertasten,
    Stellpult,
    ZugSpeicherPos,
    Schalter,
};

struct AbschnittInfo {
    Abschnitt art;
    const char* name;        // German, for messages
    std::size_t groesse0;    // record size in the previous file
    std::size_t groesse;     // record size in the current file
    std::int32_t anzahlFest; // fixed number of records; 0 for a counted section
    bool gezaehlt() const { return anzahlFest == 0; }
};

inline constexpr AbschnittInfo Abschnitte[] = {
    {Abschnitt::Kopf, "Kopf", 23, 23, 1},
    {Abschnitt::Bloecke, "Blöcke", 134, 134, 600},
    {Abschnitt::Melder, "Melder", 8, 8, 512},
    {Abschnitt::Weichen, "Weichen", 98, 98, 256},
    {Abschnitt::Strecken, "Strecken", 104, 104, 16},
    {Abschnitt::Zuege, "Züge", 204, 212, 400},
    {Abschnitt::Signale, "Signale", 140, 140, 0},
    {Abschnitt::Strassen, "Fahrstraßen", 350, 350, 0},
    {Abschnitt::Sonstige, "Sonstige Elemente", 80, 80, 0},
    {Abschnitt::BahnUeber, "Bahnübergänge", 122, 122, 0},
    {Abschnitt::Gleise, "Gleise", 46, 46, 0},
    {Abschnitt::Trennstellen, "Trennstellen", 14, 14, 30},
    {Abschnitt::Tastenbefehle, "Tastenbefehle", 37, 37, 0},
    {Abschnitt::Sondertasten, "Sondertasten", 14, 14, 0},
    {Abschnitt::Stellpult, "Stellpult", 222, 228, 1},
    {Abschnitt::ZugSpeicherPos, "Zugspeicher-Position", 16, 16, 1},
    {Abschnitt::Schalter, "Schalter", 14, 14, 2513},
};
inline constexpr std::size_t AnzahlAbschnitte = sizeof(Abschnitte) / sizeof(Abschnitte[0]);

// The table lists the sections in the order of Abschnitt, so that it can be indexed by it.
constexpr bool AbschnitteInReihe() {
    for (std::size_t i = 0; i < AnzahlAbschnitte; ++i) {
        if (static_cast<std::size_t>(Abschnitte[i].art) != i) {
            return false;
        }
    }
    return true;
}
static_assert(AbschnitteInReihe());
// Only the train and desk records changed their size.
constexpr bool NurZugUndPultGeaendert() {
    for (const AbschnittInfo& a : Abschnitte) {
        const bool geaendert = a.art == Abschnitt::Zuege || a.art == Abschnitt::Stellpult;
        if ((a.groesse0 != a.groesse) != geaendert) {
            return false;
        }
    }
    return true;
}
static_assert(NurZugUndPultGeaendert());
constexpr const AbschnittInfo& InfoZu(Abschnitt a) {
    return Abschnitte[static_cast<std::size_t>(a)];
}

// Where one section lies in a previous-version file that passed the check.
struct AbschnittLage {
    std::size_t start = 0;   // first record (after the count of a counted section)
    std::int32_t anzahl = 0; // number of records
};

// The result of the whole-file check.
struct Pruefung0 {
    enum class Ergebnis { Ok, FalscheVersion, Beschaedigt };
    Ergebnis ergebnis = Ergebnis::Ok;
    std::string meldung; // German text for the user; empty when Ok
    AbschnittLage lage[AnzahlAbschnitte];
    bool ok() const { return ergebnis == Ergebnis::Ok; }
};

// Checks a whole previous-version file before anything is read from it: the header (exactly
// the previous version's text), every count within 0..32767, and a length that is exactly what
// the counts need.
Pruefung0 PruefeDatei0(std::string_view datei);

} // namespace varex
