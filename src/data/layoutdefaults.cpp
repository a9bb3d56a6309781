#include "data/layoutdefaults.h"

#include "data/field_rules.h"
#include "data/name_tables.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <utility>

namespace varex {

// The defaults are those of the records' field tables (record_fields.cpp).

void SetBlockDefaults(TvarexBlock& b, std::int16_t num) {
    ApplyFields(b, TOccasion::Default, num);
}

void SetMelderDefaults(TvarexMelder& m, std::int16_t num) {
    ApplyFields(m, TOccasion::Default, num);
}

void SetWeicheDefaults(TvarexWeiche& w, std::int16_t num) {
    ApplyFields(w, TOccasion::Default, num);
}

void SetZugDefaults(TvarexZug& z, std::int16_t num) {
    ApplyFields(z, TOccasion::Default, num);
}

void SetStreckeDefaults(TvarexStrecke& s, std::int16_t num) {
    ApplyFields(s, TOccasion::Default, num);
}

void SetTrennDefaults(TvarexTrenn& t) {
    ApplyFields(t, TOccasion::Default);
}

void SetSchalterDefaults(TvarexSchalter& s) {
    ApplyFields(s, TOccasion::Default);
}

void SetPultDefaults(TvarexPult& p) {
    ApplyFields(p, TOccasion::Default);
}

void SetZugSpeicherDefaults(TvarexZugSpeicher& z) {
    ApplyFields(z, TOccasion::Default);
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
    ApplyFields(s, TOccasion::Default, position);
}

void InitStrasseNew(TvarexStrasse& s, std::int16_t position) {
    ApplyFields(s, TOccasion::Default, position);
}

void InitSonstNew(TvarexSonst& s, std::int16_t position) {
    ApplyFields(s, TOccasion::Default, position);
}

void InitBahnUGNew(TvarexBahnUG& u, std::int16_t position) {
    ApplyFields(u, TOccasion::Default, position);
}

void InitGleisNew(TvarexGleis& g, std::int16_t position) {
    ApplyFields(g, TOccasion::Default, position);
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
