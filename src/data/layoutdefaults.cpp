/*
 * Gives the layout's records their default values and answers questions about element numbers and
 * designations. The clearing functions walk the table rows and have each row write its own
 * defaults, while the Init functions apply the same Default occasion to a single record. The
 * in-use checks pass the number on to the table's row, which holds the rule.
 */
#include "data/layoutdefaults.h"

#include "data/bahnug_tab.h"
#include "data/bildfpl_tab.h"
#include "data/block_tab.h"
#include "data/field_rules.h"
#include "data/gleis_tab.h"
#include "data/layout_tables.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/zuglaeufe_tab.h"
#include "platform/convert.h"

#include <utility>

namespace varex {

// The defaults are those of the records' field tables (record_fields.cpp).

void ClearLayoutData() {
    for (const TTableRow& t : AllTables()) {
        // The fixed tables from slot 1 on (switch 0 is the program's own), the single records.
        const int from = t.shape == TTableShape::Fixed ? 1 : t.first;
        if (t.shape == TTableShape::Growable) {
            continue;
        }
        for (int i = from; i <= t.last(); ++i) {
            t.apply(t.write(i), TOccasion::Default, i);
        }
    }
}

void CloseLayoutData() {
    // This must run before ClearLayoutData, which skips growable tables and slot 0 of the fixed
    // ones, so only empty() resets those.
    for (const TTableRow& t : AllTables()) {
        t.empty();
    }
    // Train runs and timetable rows have no row in AllTables, so the loop above does not reach
    // them.
    ZugLaeufe.Clear();
    AnzZugLaeufe = 0;
    BildfplZeilen.Clear();
    AnzBildfplZeilen = 0;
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

bool BlockInUse(int num) {
    return InUse(TLayoutTable::Bloecke, num);
}
bool WeicheInUse(int num) {
    return InUse(TLayoutTable::Weichen, num);
}
bool StreckeInUse(int num) {
    return InUse(TLayoutTable::Strecken, num);
}
bool ZugDefined(int num) {
    return InUse(TLayoutTable::Zuege, num);
}
bool SchalterDefined(int n) {
    return InUse(TLayoutTable::Schalter, n);
}
bool IsPaternosterBlock(int num) {
    return num >= ErsterPaternosterBlock && num <= MaxBloecke;
}
bool IsValidBereich(const std::string& bereich) {
    int value = 0;
    return TryStrToInt(bereich, value) && value >= 10 && value <= 99;
}

int TurnoutOfSetting(std::string_view setting, bool& ok) {
    ok = true;
    if (setting.size() < 2) {
        return 0;
    }
    const char last = setting.back();
    // "12A1" loses two characters and "12A" one, both leaving "12". The size check above keeps the
    // subtraction from wrapping below zero.
    const std::size_t cut = (last >= '1' && last <= '9') ? 2 : 1;
    int w = 0;
    ok = TryStrToInt(setting.substr(0, setting.size() - cut), w);
    return ok ? w : 0;
}

std::string TasterPaarKey(int first, int second) {
    if (first < 0 || first > 9999 || second < 0 || second > 9999) {
        throw RangeError();
    }
    // The fixed width keeps pairs apart: 1 and 23 give "00010023", 12 and 3 give "00120003".
    return IntToStrZero(first, 4) + IntToStrZero(second, 4);
}

} // namespace varex
