#include "data/layoutdefaults.h"

#include "data/field_rules.h"
#include "data/name_tables.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <utility>

namespace varex {

// The defaults are those of the records' field tables (record_fields.cpp).

void SetStreckeDefaults(TvarexStrecke& s, std::int16_t num) {
    ApplyFields(s, TOccasion::Default, num);
}

namespace {

// The defaults of slots 1..last of a fixed table (a slot's number is its own).
template <typename Tab> void Defaults(Tab& table, int last) {
    for (int n = 1; n <= last; ++n) {
        ApplyFields(table[n], TOccasion::Default, n);
    }
}

} // namespace

void ClearLayoutData() {
    Defaults(BlockTab, MaxBloecke);
    Defaults(MelderTab, MaxMelder);
    Defaults(WeichenTab, MaxWeichen);
    Defaults(ZugTab, MaxZuege);
    Defaults(StreckenTab, MaxStrecken);
    ApplyFields(Stellpult, TOccasion::Default);
    ApplyFields(ZugSpeicherPos, TOccasion::Default);
    Defaults(TrennTab, MaxTrenn);
    Defaults(SchalterTab, MaxSchalter);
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

// The resets are those of the records' field tables: the run-time values of a load without the
// operating state, and the rules of every load.

namespace {

// Whether a load writes into records of type R: a table it would leave alone is not touched.
template <typename R> bool LoadWrites(bool keepRunState) {
    return Writes(RecordFields<R>(), TOccasion::EveryLoad) ||
           (!keepRunState && Writes(RecordFields<R>(), TOccasion::Load));
}

// The rules of every load, then without the operating state the run-time values.
template <typename R> void LoadRules(R& record, int slot, bool keepRunState) {
    ApplyFields(record, TOccasion::EveryLoad, slot);
    if (!keepRunState) {
        ApplyFields(record, TOccasion::Load, slot);
    }
}

} // namespace

void LoadResetGleise(bool keepRunState) {
    if (!LoadWrites<TvarexGleis>(keepRunState)) {
        return;
    }
    for (int i = 0; i < GleisTab.Length(); ++i) {
        LoadRules(GleisTab[i], i, keepRunState);
    }
}

void LoadResetWeichen(bool keepRunState) {
    if (!LoadWrites<TvarexWeiche>(keepRunState)) {
        return;
    }
    for (int n = 1; n <= MaxWeichen; ++n) {
        TvarexWeiche& w = WeichenTab[n];
        if (w.Index != 0) {
            LoadRules(w, n, keepRunState);
        }
    }
}

void LoadResetSignale(bool keepRunState) {
    SBZaehler = 0;
    if (!LoadWrites<TvarexSignal>(keepRunState)) {
        return;
    }
    for (int i = 0; i < SignalTab.Length(); ++i) {
        TvarexSignal& s = SignalTab[i];
        if (!keepRunState && s.Auto > 0) {
            ++SBZaehler;
        }
        LoadRules(s, i, keepRunState);
    }
}

void LoadResetHGleise(bool keepRunState) {
    if (!LoadWrites<TvarexBlock>(keepRunState)) {
        return;
    }
    for (int n = 1; n <= MaxBloecke; ++n) {
        if (std::as_const(BlockTab)[n].Index != 0) {
            LoadRules(BlockTab[n], n, keepRunState);
        }
    }
}

void LoadResetStrecken(bool keepRunState) {
    if (!LoadWrites<TvarexStrecke>(keepRunState)) {
        return;
    }
    for (int n = 1; n <= MaxStrecken; ++n) {
        if (StreckenTab[n].Index != 0) {
            LoadRules(StreckenTab[n], n, keepRunState);
        }
    }
}

void LoadResetBahnUG(bool keepRunState) {
    if (!LoadWrites<TvarexBahnUG>(keepRunState)) {
        return;
    }
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        LoadRules(BahnUGTab[i], i, keepRunState);
    }
}

void LoadResetSonstige(bool keepRunState) {
    if (!LoadWrites<TvarexSonst>(keepRunState)) {
        return;
    }
    for (int i = 0; i < SonstTab.Length(); ++i) {
        LoadRules(SonstTab[i], i, keepRunState);
    }
}

void LoadResetStrassen(bool keepRunState) {
    if (!LoadWrites<TvarexStrasse>(keepRunState)) {
        return;
    }
    int i = 0;
    for (auto& s : StrassenTab) {
        LoadRules(s, i++, keepRunState);
    }
}

void LoadResetZuege(bool keepRunState) {
    if (!LoadWrites<TvarexZug>(keepRunState)) {
        return;
    }
    for (int n = 1; n <= MaxZuege; ++n) {
        LoadRules(ZugTab[n], n, keepRunState);
    }
}

void LoadResetTrenn(bool keepRunState) {
    if (!LoadWrites<TvarexTrenn>(keepRunState)) {
        return;
    }
    for (int n = 1; n <= MaxTrenn && TrennTab[n].VBlock != 0; ++n) {
        LoadRules(TrennTab[n], n, keepRunState);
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
    LoadResetSonstige(keepRunState);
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

int TurnoutOfSetting(std::string_view setting, bool& ok) {
    ok = true;
    if (setting.size() < 2) {
        return 0;
    }
    const char last = setting.back();
    const std::size_t cut = (last >= '1' && last <= '9') ? 2 : 1;
    int w = 0;
    ok = TryStrToInt(setting.substr(0, setting.size() - cut), w);
    return ok ? w : 0;
}

std::string TasterPaarKey(int first, int second) {
    if (first < 0 || first > 9999 || second < 0 || second > 9999) {
        throw RangeError();
    }
    return IntToStrZero(first, 4) + IntToStrZero(second, 4);
}

} // namespace varex
