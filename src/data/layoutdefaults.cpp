#include "data/layoutdefaults.h"

#include "data/name_tables.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <utility>

namespace varex {

void SetBlockDefaults(TvarexBlock& b, std::int16_t num) {
    b.Num = num;
    b.HBlock = 0;
    b.Tast = 0;
    b.BLed = 0;
    b.FLed = 0;
    b.vKorrV = 0;
    b.vKorrR = 0;
    b.GLen = 0;
    b.HPv = 0;
    b.HPr = 0;
    b.BPv = 0;
    b.BPr = 0;
    b.Zug = 0;
    b.Index = 0;
    b.Lupe = 1;
    b.Beru = 1;
    b.Xpos = 10;
    b.Ypos = 10;
    b.Len = 100;
    b.XposB = 10;
    b.YposB = 10;
    b.LenB = 100;
    b.Typ = 0;
    b.Stat = 0;
    b.ZugStat = 0;
    b.SigV = -1;
    b.SigR = -1;
    b.RiSig = 0;
    b.FstStart = -1;
    b.FstZiel = -1;
    b.AusFstV = -1;
    b.AusFstR = -1;
    b.SAwFstV = 0;
    b.SAwFstR = 0;
    b.HBzug = 0;
    b.ZugRi = 0;
    b.ZugVor = 0;
    b.HPvK = 0;
    b.HPrK = 0;
    b.BPvK = 0;
    b.BPrK = 0;
    b.FaFstV = -1;
    b.FaFstR = -1;
    b.SFaFstV = 0;
    b.SFaFstR = 0;
    b.FaPause = 0;
    b.AltBlk = 0;
    b.VmaxV = 0;
    b.VmaxR = 0;
    b.ZugParken = 0;
    b.Res100 = 0;
    b.Bereich = "10";
    b.Gleis = "1";
    b.ZugNr = "1";
    b.KUvs = 0;
    b.VsM = 0;
    b.Invert = 0;
    b.ZFMvo = 0;
    b.ZFMru = 0;
    b.Res125 = 0;
    b.Res126 = 0;
    b.Simple = 0;
    b.NoZNr = 0;
    b.ZielFrei = 0;
    b.FaErledigt = 0;
    b.ZPark = 0;
    b.Res132 = 0;
}

void SetMelderDefaults(TvarexMelder& m, std::int16_t num) {
    m.Num = num;
    m.Ledan = 0;
    m.Ledaus = 0;
    m.Belegt = 0;
}

void SetWeicheDefaults(TvarexWeiche& w, std::int16_t num) {
    w.Num = num;
    w.fLedR = 0;
    w.fLedL = 0;
    w.Block = 0;
    w.Melder = 0;
    w.bLedR = 0;
    w.bLedL = 0;
    w.BlockD = 0;
    w.MelderD = 0;
    w.fgLedR = 0;
    w.fgLedL = 0;
    w.bgLedR = 0;
    w.bgLedL = 0;
    w.fLedS = 0;
    w.bLedS = 0;
    w.WGT = 0;
    w.WTr = 0;
    w.WTl = 0;
    w.WSpM = 0;
    w.WVrM = 0;
    w.Index = 0;
    w.Lupe = 1;
    w.Beru = 1;
    w.PosX = 50;
    w.PosY = 50;
    w.PosH = 1;
    w.LenM = 20;
    w.LenG = 60;
    w.LenA = 60;
    w.PosXB = 50;
    w.PosYB = 50;
    w.PosHB = 1;
    w.LenMB = 20;
    w.LenGB = 60;
    w.LenAB = 60;
    w.Typ = 0;
    w.Stat = 0;
    w.VrMa = 0;
    w.ShMa = 0;
    w.Fst = -1;
    w.Invert = 0;
    w.Mittel = 0;
    w.Links = 0;
    w.Liegt = 0;
    w.bSpM = 0;
    w.bShM = 0;
    w.Bereich = "10";
    w.Weiche = IntToStr(num);
}

void SetZugDefaults(TvarexZug& z, std::int16_t num) {
    z.Num = num;
    z.Name = "";
    z.NrFpl = "";
    z.A = 10;
    z.B = 5;
    z.C = 1;
    z.Sch = 30;
    z.Hp2 = 60;
    z.Hp3 = 70;
    z.Min = 200;
    z.Max = 1200;
    z.InAkt = 0;
    z.bHalt = 1;
    z.bStop = 1;
    z.bBrems = 1;
    z.bRng = 0;
    z.bKU = 0;
    z.bHp2 = 0;
    z.bHp3 = 0;
    z.bRiWe = 0;
    z.bNoth = 0;
    z.bFpl = 0;
    z.bRoute = 0;
    z.Ort = 0;
    z.Vsoll = 0;
    z.VSollK = 0;
    z.Vist = 0;
    z.VsollR = 0;
    z.RiSoll = 0;
    z.RiIst = 0;
    z.BremsV = 0;
    z.HaltV = 0;
    z.BremsR = 0;
    z.HaltR = 0;
    z.HaltBV = 0;
    z.HaltBR = 0;
    z.TimerR = 0;
    z.TimerV = 0;
    z.Pos = 0;
    z.LaufFst = 0;
    for (auto& s : z.Str) {
        s = -1;
    }
    for (auto& b : z.Block) {
        b = 0;
    }
    for (auto& k : z.Korr) {
        k = 0;
    }
    z.VRk = 0;
    z.Betr = 0;
}

void SetStreckeDefaults(TvarexStrecke& s, std::int16_t num) {
    s.Tast1 = 0;
    s.Tast2 = 0;
    s.Led1 = 0;
    s.Led2 = 0;
    s.Index = 0;
    s.Lupe = 1;
    s.Beru = 1;
    s.PosX = 50;
    s.PosY = 50;
    s.PosXB = 50;
    s.PosYB = 50;
    s.VoRu = 0;
    s.Invert = 0;
    for (auto& b : s.Block) {
        b = 0;
    }
    for (auto& r : s.Res58) {
        r = 0;
    }
    s.LSpM = 0;
    s.Bereich = "10";
    s.Bez = IntToStr(num);
}

void SetTrennDefaults(TvarexTrenn& t) {
    t.VBlock = 0;
    t.NBlock = 0;
    t.Typ = 0;
    t.Lupe = 1;
    t.PosX = 10;
    t.PosY = 10;
    t.Status = 0;
}

void SetSchalterDefaults(TvarexSchalter& s) {
    s.Led = 0;
    s.Typ = 0;
    s.TastA = 0;
    s.TastEin = 0;
    s.TastAus = 0;
    s.InUse = 0;
    s.Toggle = 0;
    s.bEin = 0;
}

void SetPultDefaults(TvarexPult& p) {
    // Every field of the desk is a 16-bit number but the last flag; the pad byte stays.
    const std::uint8_t pad = p.Pad227;
    p = TvarexPult{};
    p.Pad227 = pad;
}

void SetZugSpeicherDefaults(TvarexZugSpeicher& z) {
    z.Lupe = 0;
    z.X = 10;
    z.Y = 10;
    z.H = 300;
}

void ClearLayoutData() {
    for (int n = 1; n <= MaxBloecke; ++n) {
        SetBlockDefaults(BlockTab[n], static_cast<std::int16_t>(n));
    }
    for (int n = 1; n <= MaxMelder; ++n) {
        SetMelderDefaults(MelderTab[n], static_cast<std::int16_t>(n));
    }
    for (int n = 1; n <= MaxWeichen; ++n) {
        SetWeicheDefaults(WeichenTab[n], static_cast<std::int16_t>(n));
    }
    for (int n = 1; n <= MaxZuege; ++n) {
        SetZugDefaults(ZugTab[n], static_cast<std::int16_t>(n));
    }
    for (int n = 1; n <= MaxStrecken; ++n) {
        SetStreckeDefaults(StreckenTab[n], static_cast<std::int16_t>(n));
    }
    SetPultDefaults(Stellpult);
    SetZugSpeicherDefaults(ZugSpeicherPos);
    for (int n = 1; n <= MaxTrenn; ++n) {
        SetTrennDefaults(TrennTab[n]);
    }
    for (int n = 1; n <= MaxSchalter; ++n) {
        SetSchalterDefaults(SchalterTab[n]);
    }
}

void CloseLayoutData() {
    StrassenTab.Clear();
    AnzStrassen = 0;
    SonstTab.Clear();
    AnzSonstige = 0;
    BahnUGTab.Clear();
    AnzBahnUG = 0;
    SignalTab.Clear();
    AnzSignale = 0;
    GleisTab.Clear();
    AnzGleise = 0;
    SondertastenTab.Clear();
    AnzSondertasten = 0;
    TastenBefehlTab.Clear();
    AnzTastenBefehle = 0;
    ZugLaeufe.Clear();
    AnzZugLaeufe = 0;
    BildfplZeilen.Clear();
    AnzBildfplZeilen = 0;
    AnzTrenn = 0;
    BlockTab.Fill({});
    MelderTab.Fill({});
    WeichenTab.Fill({});
    StreckenTab.Fill({});
    ZugTab.Fill({});
    TrennTab.Fill({});
    SchalterTab.Fill({});
    Stellpult = {};
    ZugSpeicherPos = {};
    ClearLayoutData();
    ClearNameTables();
    SBZaehler = 0;
}

void InitSignalNew(TvarexSignal& s, std::int16_t position) {
    s.Index = position;
    s.PosX = 50;
    s.PosY = 50;
    s.Len = 30;
    s.PosXB = 50;
    s.PosYB = 50;
    s.LenB = 30;
    s.FstZiel = -1;
    s.FstStart = -1;
    s.FstAuto = -1;
    s.FstAuB = -1;
    s.FstAuHB = -1;
    s.FstAuM = -1;
    s.VLink = -1;
}

void InitStrasseNew(TvarexStrasse& s, std::int16_t position) {
    s.Num = position;
    s.Tast1 = 0;
    s.Tast2 = 0;
    s.Von = 0;
    s.Nach = 0;
    s.Zug = 0;
    s.ZielS = -1;
    s.StartS = -1;
    s.Aktiv = 0;
}

void InitSonstNew(TvarexSonst& s, std::int16_t position) {
    s.Index = position;
    s.PosX = 50;
    s.PosY = 50;
}

void InitBahnUGNew(TvarexBahnUG& u, std::int16_t position) {
    u.Index = position;
    u.PosX = 50;
    u.PosY = 50;
    u.Len = 60;
    u.LenM = 20;
    u.PosXB = 50;
    u.PosYB = 50;
    u.LenB = 50;
    u.LenMB = 20;
    u.Status = 0;
    u.Sicher = 0;
    u.Typ = 0;
    u.Master = -1;
    u.Offen = 0;
    u.DauerBlk = 0;
    u.VorsBlk = 0;
    u.km = "1,00";
}

void InitGleisNew(TvarexGleis& g, std::int16_t position) {
    g.Block = 0;
    g.Melder = 0;
    g.Index = position;
    g.PosX = 10;
    g.PosY1 = 50;
    g.PosY2 = 10;
    g.Len = 20;
    g.Len1 = 80;
    g.PosXB = 10;
    g.PosY1B = 50;
    g.PosY2B = 10;
    g.LenB = 20;
    g.Len1B = 80;
    g.Typ = 0;
    g.Status = 0;
    g.VsM = 0;
}

void ResetBlockRunState(TvarexBlock& b) {
    b.Zug = 0;
    b.ZugVor = 0;
    b.HBzug = 0;
    b.ZugRi = 0;
    b.RiSig = 0;
    b.Stat = 0;
    b.ZugStat = 0;
    b.ZugParken = 0;
    if (b.Len >= 40) {
        b.ZugNr = b.Gleis.view();
    }
    b.VsM = 0;
    b.ZFMvo = 0;
    b.ZFMru = 0;
    b.ZPark = 0;
    b.FstStart = -1;
    b.FstZiel = -1;
}

void ResetWeicheRunState(TvarexWeiche& w) {
    w.VrMa = 0;
    w.bSpM = 0;
    w.Stat = 0;
    w.Links = 0;
    w.bShM = 0;
    w.ShMa = 0;
    w.Fst = -1;
    w.Liegt = 0;
}

void ResetStreckeRunState(TvarexStrecke& s) {
    s.VoRu = 0;
}

void ResetZugRunState(TvarexZug& z) {
    z.bRng = 0;
    z.bKU = 0;
    z.Res64 = 0;
    z.Res110 = 0;
    z.Res112 = 0;
    z.Ort = 0;
    z.VsollR = z.Min;
    z.Vsoll = z.Min;
    z.VSollK = z.Min;
    z.Vist = z.Min;
    z.RiSoll = 0;
    z.RiIst = 0;
    z.BremsV = 0;
    z.BremsR = 0;
    z.HaltV = 0;
    z.HaltR = 0;
    z.HaltBV = 0;
    z.HaltBR = 0;
    for (auto& s : z.Str) {
        s = -1;
    }
    for (auto& b : z.Block) {
        b = 0;
    }
    for (auto& k : z.Korr) {
        k = 0;
    }
}

void ResetSignalRunState(TvarexSignal& s) {
    s.FuMb = 0;
    s.Status = 0;
    s.Wert = 0;
    if (s.Zs1M > 0) {
        s.Zs1M = 1;
    }
    if (s.Zs7M > 0) {
        s.Zs7M = 1;
    }
    s.FuM = 0;
    s.SpM = 0;
    s.FstZiel = -1;
    s.FstStart = -1;
    s.Marke = 0;
}

void ResetStrasseRunState(TvarexStrasse& s) {
    s.Aktiv = 0;
    s.Zug = 0;
}

void ResetBahnUGRunState(TvarexBahnUG& u) {
    u.Status = 0;
    u.Sicher = 0;
}

void ResetGleisRunState(TvarexGleis& g) {
    g.Status = 0;
    g.VsM = 0;
}

void ResetTrennRunState(TvarexTrenn& t) {
    t.Status = t.Typ == 0 ? 1 : 2;
}

void LoadResetGleise(bool keepRunState) {
    for (int i = 0; i < GleisTab.Length(); ++i) {
        TvarexGleis& g = GleisTab[i];
        g.Index = static_cast<std::int16_t>(i);
        if (!keepRunState) {
            ResetGleisRunState(g);
        }
    }
}

void LoadResetWeichen(bool keepRunState) {
    for (int n = 1; n <= MaxWeichen; ++n) {
        TvarexWeiche& w = WeichenTab[n];
        if (w.Index == 0) {
            continue;
        }
        if (!keepRunState) {
            ResetWeicheRunState(w);
        }
        w.Liegt = 0;
    }
}

void LoadResetSignale(bool keepRunState) {
    SBZaehler = 0;
    for (int i = 0; i < SignalTab.Length(); ++i) {
        TvarexSignal& s = SignalTab[i];
        s.Index = static_cast<std::int16_t>(i);
        if (!keepRunState) {
            if (s.Auto > 0) {
                ++SBZaehler;
            }
            ResetSignalRunState(s);
        }
        s.Marke = 0;
    }
}

void LoadResetHGleise(bool keepRunState) {
    if (keepRunState) {
        return;
    }
    for (int n = 1; n <= MaxBloecke; ++n) {
        if (std::as_const(BlockTab)[n].Index != 0) {
            ResetBlockRunState(BlockTab[n]);
        }
    }
}

void LoadResetStrecken(bool keepRunState) {
    if (keepRunState) {
        return;
    }
    for (int n = 1; n <= MaxStrecken; ++n) {
        if (StreckenTab[n].Index != 0) {
            ResetStreckeRunState(StreckenTab[n]);
        }
    }
}

void LoadResetBahnUG(bool keepRunState) {
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        TvarexBahnUG& u = BahnUGTab[i];
        u.Index = static_cast<std::int16_t>(i);
        if (!keepRunState) {
            ResetBahnUGRunState(u);
        }
    }
}

void LoadResetSonstige() {
    for (int i = 0; i < SonstTab.Length(); ++i) {
        SonstTab[i].Index = static_cast<std::int16_t>(i);
    }
}

void LoadResetStrassen(bool keepRunState) {
    if (keepRunState) {
        return;
    }
    for (auto& s : StrassenTab) {
        ResetStrasseRunState(s);
    }
}

void LoadResetZuege(bool keepRunState) {
    for (int n = 1; n <= MaxZuege; ++n) {
        TvarexZug& z = ZugTab[n];
        if (z.bRng != 0) {
            z.Vsoll = z.Min;
        }
        if (!keepRunState) {
            ResetZugRunState(z);
        }
    }
}

void LoadResetTrenn(bool keepRunState) {
    if (keepRunState) {
        return;
    }
    for (int n = 1; n <= MaxTrenn && TrennTab[n].VBlock != 0; ++n) {
        ResetTrennRunState(TrennTab[n]);
    }
}

void LoadResetSchalter() {
    SchalterTab[0].bEin = 0;
    SchalterTab[1000].bEin = 1;
}

void ApplyLoadResets(bool keepRunState) {
    // The order of the symbol creation: tracks, turnouts, signals, blocks, lines, level
    // crossings, other elements, routes, trains, separation points, switches.
    LoadResetGleise(keepRunState);
    LoadResetWeichen(keepRunState);
    LoadResetSignale(keepRunState);
    LoadResetHGleise(keepRunState);
    LoadResetStrecken(keepRunState);
    LoadResetBahnUG(keepRunState);
    LoadResetSonstige();
    LoadResetStrassen(keepRunState);
    LoadResetZuege(keepRunState);
    LoadResetTrenn(keepRunState);
    LoadResetSchalter();
}

bool BlockInUse(int num) {
    return std::as_const(BlockTab)[num].Index != 0;
}
bool WeicheInUse(int num) {
    return std::as_const(WeichenTab)[num].Index != 0;
}
bool StreckeInUse(int num) {
    return StreckenTab[num].Index != 0;
}
bool ZugDefined(int num) {
    return !std::as_const(ZugTab)[num].Name.empty();
}
bool SchalterDefined(int n) {
    return SchalterTab[n].InUse == 1;
}
bool IsPaternosterBlock(int num) {
    return num >= ErsterPaternosterBlock && num <= MaxBloecke;
}
bool IsValidBereich(const std::string& bereich) {
    int value = 0;
    return TryStrToInt(bereich, value) && value >= 10 && value <= 99;
}

namespace {
template <std::size_t N> std::string Text(const PString<N>& s) {
    return Win1252ToUtf8(s.view());
}
} // namespace

std::string BlockBez(const TvarexBlock& b) {
    return Text(b.Bereich) + "B" + Text(b.Gleis);
}
std::string WeicheBez(const TvarexWeiche& w) {
    return Text(w.Bereich) + "W" + Text(w.Weiche);
}
std::string BahnUGBez(const TvarexBahnUG& u) {
    return Text(u.Bereich) + "U" + Text(u.Bez);
}
std::string GleisBez(const TvarexGleis& g) {
    return Text(g.Bereich) + "G" + Text(g.Bez);
}
std::string SignalBez(const TvarexSignal& s) {
    return Text(s.Bereich) + Text(s.Bez);
}
std::string StrasseBez(const TvarexStrasse& s) {
    return Text(s.Kennung);
}
std::string SonstBez(const TvarexSonst& s) {
    return Text(s.KeyText);
}
std::string StreckeBez(const TvarexStrecke& s) {
    return Text(s.Bez);
}

std::string TasterPaarKey(int first, int second) {
    if (first < 0 || first > 9999 || second < 0 || second > 9999) {
        throw RangeError();
    }
    return IntToStrZero(first, 4) + IntToStrZero(second, 4);
}

} // namespace varex
