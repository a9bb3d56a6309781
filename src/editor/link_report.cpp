// The lines of the cross-reference window: cross references, users of a number, free lists.
#include "editor/link_report.h"

#include "data/block_tab.h"
#include "data/field_rules.h"
#include "data/layout_tables.h"
#include "data/melder_tab.h"
#include "data/stellpult.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

namespace varex {

namespace {

constexpr int kLetzterBlock = ErsterPaternosterBlock - 1; // blocks the references search

std::string Cat(std::string_view prefix, long long number, std::string_view suffix = {}) {
    std::string s(prefix);
    s += IntToStr(number);
    s += suffix;
    return s;
}

// The elements of a table that a section searches: a range, and blocks and turnouts only when
// they have symbols (their Index above 0). Lists are searched in every entry, or up to their end;
// a text that names no number counts as invalid only when strictTexts (else it names none).
struct TScope {
    TLayoutTable table;
    int from = -1; // -1: the table's first element
    int to = -1;   // -1: the table's last element
    bool withSymbolsOnly = false;
    bool upToListEnd = false;
    bool strictTexts = false;
};

// Calls f(reference) for every reference to the kinds that a report lists in the scope's
// elements, element by element, each element's fields in the report's order.
template <class F> void Walk(const TScope& scope, TRefKinds kinds, TReport report, F&& f) {
    const TTableRow& t = Table(scope.table);
    const std::vector<TReportField> fields = ReportFields(t.Fields(), kinds, report);
    if (fields.empty()) {
        return;
    }
    const int from = scope.from >= 0 ? scope.from : t.first;
    const int to = scope.to >= 0 ? scope.to : t.last();
    const std::function<void(const TReference&)> visit = f;
    for (int i = from; i <= to; ++i) {
        if (scope.withSymbolsOnly && !HasSymbol(scope.table, i)) {
            continue;
        }
        const void* record = t.read(i);
        for (const TReportField& rf : fields) {
            ForEachReference(rf, kinds, record, i, !scope.upToListEnd, visit, scope.strictTexts);
        }
    }
}

// ---- Cross references

// The report being written: sections parted by an empty line.
class Report {
public:
    explicit Report(std::string first) {
        report_.lines.push_back(std::move(first));
        report_.lines.emplace_back();
    }
    void Section(std::string_view title) {
        if (sections_++ > 0) {
            report_.lines.emplace_back();
        }
        report_.lines.emplace_back(title);
    }
    void Hit(std::string line) {
        report_.lines.push_back(std::move(line));
        report_.found = true;
    }
    LinkReport Take() { return std::move(report_); }

private:
    LinkReport report_;
    int sections_ = 0;
};

constexpr const char* kZuBloecken = "Es gibt folgende Verbindungen zu anderen Blöcken";
constexpr const char* kZuGleisen = "Es gibt folgende Verbindungen zu anderen Gleisen";
constexpr const char* kZuWeichen = "Es gibt folgende Verbindungen zu Weichen";
constexpr const char* kZuTrennstellen = "Es gibt folgende Verbindungen zu Trennstellen";
constexpr const char* kZuSignalen = "Es gibt folgende Verbindungen zu Signalen";
constexpr const char* kZuFahrstrassen = "Es gibt folgende Verbindungen zu Fahrstrassen";
constexpr const char* kZuBahnuebergaengen = "Es gibt folgende Verbindungen zu Bahnübergängen";
constexpr const char* kZuStrecken = "Es gibt folgende Verbindungen zu Eingl. Strecken";
constexpr const char* kZuZuegen = "Es gibt folgende Verbindungen zu Zügen";

// One section of a cross-reference report: its title and the elements it searches.
struct TSection {
    const char* title;
    TScope scope;
};

constexpr TScope kBloeckeInUse{TLayoutTable::Bloecke, 1, kLetzterBlock, true};
constexpr TScope kWeichenInUse{TLayoutTable::Weichen, -1, -1, true};

// The sections of each report, in order. What each section lists are the fields of its table's
// records that refer to the element's kind, with their lines (data/record_fields.cpp).
std::vector<TSection> Sections(LinkKind kind) {
    switch (kind) {
    case LinkKind::Block:
        return {{kZuBloecken, kBloeckeInUse},
                {kZuGleisen, {TLayoutTable::Gleise}},
                {kZuWeichen, kWeichenInUse},
                {kZuTrennstellen, {TLayoutTable::Trenn}},
                {kZuSignalen, {TLayoutTable::Signale}},
                {kZuFahrstrassen, {TLayoutTable::Strassen}},
                {kZuBahnuebergaengen, {TLayoutTable::BahnUG}},
                {kZuStrecken, {TLayoutTable::Strecken}},
                {kZuZuegen, {TLayoutTable::Zuege}}};
    case LinkKind::Melder:
        // A detector is named by blocks in use or not.
        return {{kZuBloecken, {TLayoutTable::Bloecke, 1, kLetzterBlock}},
                {kZuGleisen, {TLayoutTable::Gleise}},
                {kZuWeichen, kWeichenInUse},
                {kZuSignalen, {TLayoutTable::Signale}},
                {kZuFahrstrassen, {TLayoutTable::Strassen}},
                {kZuBahnuebergaengen, {TLayoutTable::BahnUG}}};
    case LinkKind::Signal:
        return {{kZuBloecken, kBloeckeInUse},
                {kZuSignalen, {TLayoutTable::Signale}},
                {kZuFahrstrassen, {TLayoutTable::Strassen}}};
    case LinkKind::Weiche:
        return {{"Die Weiche wird in folgenden Fahrstrassen geschaltet", {TLayoutTable::Strassen}},
                {kZuBahnuebergaengen, {TLayoutTable::BahnUG}}};
    case LinkKind::Strasse:
        return {{kZuBloecken, kBloeckeInUse},
                {kZuSignalen, {TLayoutTable::Signale}},
                {kZuZuegen, {TLayoutTable::Zuege}}};
    case LinkKind::Gleis:
    case LinkKind::BahnUG:
    case LinkKind::Strecke:
        return {{kZuFahrstrassen, {TLayoutTable::Strassen}}};
    }
    return {};
}

TRefKind RefKindOf(LinkKind kind) {
    switch (kind) {
    case LinkKind::Block:
        return TRefKind::Block;
    case LinkKind::Melder:
        return TRefKind::Melder;
    case LinkKind::Signal:
        return TRefKind::Signal;
    case LinkKind::Weiche:
        return TRefKind::Weiche;
    case LinkKind::Strasse:
        return TRefKind::Strasse;
    case LinkKind::Gleis:
        return TRefKind::Gleis;
    case LinkKind::BahnUG:
        return TRefKind::BahnUG;
    case LinkKind::Strecke:
        return TRefKind::Strecke;
    }
    return TRefKind::None;
}

// ---- Users of a number

// The sections of the users of a number: the tables in report order, each over its range.
// The buttons' report lists the switches that blocks name as well.
struct TUsers {
    TRefKinds kinds;
    std::vector<TScope> scopes;
};

TUsers LedUsers() {
    return {Kinds(TRefKind::Led),
            {{TLayoutTable::Bloecke},
             {TLayoutTable::Weichen},
             {TLayoutTable::Melder},
             {TLayoutTable::Signale},
             {TLayoutTable::Strassen},
             {TLayoutTable::BahnUG},
             {TLayoutTable::Sonstige},
             {TLayoutTable::Strecken},
             {TLayoutTable::Schalter, 1},
             {TLayoutTable::Stellpult}}};
}

TUsers TasterUsers() {
    return {Kinds(TRefKind::Taster) | Kinds(TRefKind::Schalter),
            {{TLayoutTable::Bloecke},
             {TLayoutTable::Weichen},
             {TLayoutTable::Signale},
             {TLayoutTable::Strassen},
             {TLayoutTable::BahnUG},
             {TLayoutTable::Sonstige},
             {TLayoutTable::Strecken},
             {TLayoutTable::Sondertasten},
             {TLayoutTable::Stellpult},
             {TLayoutTable::Schalter},
             // Row 0 holds the column titles.
             {TLayoutTable::TastenBefehle, 1}}};
}

TUsers SpuleUsers() {
    return {Kinds(TRefKind::Spule), {{TLayoutTable::Signale}, {TLayoutTable::BahnUG}}};
}

TUsers MelderUsers() {
    return {Kinds(TRefKind::Melder),
            {{TLayoutTable::Bloecke},
             {TLayoutTable::Gleise},
             {TLayoutTable::Weichen},
             {TLayoutTable::Signale},
             {TLayoutTable::Strassen},
             {TLayoutTable::BahnUG}}};
}

// The turnouts' report reads the routes' settings as the route check does: up to the first
// empty one, each naming a turnout or being a faulty entry.
TUsers WeicheUsers() {
    return {Kinds(TRefKind::Weiche),
            {{TLayoutTable::Strassen, -1, -1, false, true, true}, {TLayoutTable::BahnUG}}};
}

// Calls f(reference) for every field of the users' report, in report order.
template <class F> void VisitUsers(const TUsers& users, F&& f) {
    for (const TScope& scope : users.scopes) {
        Walk(scope, users.kinds, TReport::Users, f);
    }
}

// The lines of the fields holding n.
std::vector<std::string> Users(std::string first, int n, const TUsers& users) {
    std::vector<std::string> lines{std::move(first)};
    LayoutGuard guard(LayoutLock());
    VisitUsers(users, [&](const TReference& r) {
        // A faulty entry is shown, the search goes on.
        if (r.invalid || r.value == n) {
            lines.push_back(r.Line());
        }
    });
    return lines;
}

// Every number the fields hold.
std::unordered_set<int> Used(const TUsers& users) {
    std::unordered_set<int> used;
    VisitUsers(users, [&](const TReference& r) {
        if (!r.invalid) {
            used.insert(r.value);
        }
    });
    return used;
}

// The detectors in use: named by a record, or with an LED of their own.
std::unordered_set<int> UsedMelder() {
    std::unordered_set<int> used = Used(MelderUsers());
    for (int i = 1; i <= MaxMelder; ++i) {
        if (MelderTab[i].Ledan >= 1 || MelderTab[i].Ledaus >= 1) {
            used.insert(i);
        }
    }
    return used;
}

void FreeRange(std::vector<std::string>& lines, const std::unordered_set<int>& used,
               std::string_view prefix, int from, int to) {
    for (int n = from; n <= to; ++n) {
        if (!used.contains(n)) {
            lines.push_back(Cat(prefix, n));
        }
    }
}

} // namespace

// ---- Cross references

std::string LinkFirstLine(LinkKind kind, int n, std::string_view designation) {
    const std::string d(designation);
    switch (kind) {
    case LinkKind::Block:
        return Cat("Prüfung von Block Nr. ", n);
    case LinkKind::Melder:
        return Cat("Prüfung von Belegtmelder Nr. ", n);
    case LinkKind::Signal:
        return Cat("Prüfung von Signal Idx. ", n, " Bez. ") + d;
    case LinkKind::Weiche:
        return Cat("Prüfung von Weiche Nr. ", n);
    case LinkKind::Strasse:
        return Cat("Prüfung von Fahrstrasse Idx. ", n, " Kennung ") + d;
    case LinkKind::Gleis:
        return Cat("Prüfung von Gleis Idx. ", n, "  Bez. ") + d;
    case LinkKind::BahnUG:
        return Cat("Prüfung von BÜ Idx. ", n, "  Bez. ") + d;
    case LinkKind::Strecke:
        return Cat("Prüfung von Strecke Nr. ", n, "  Bez. ") + d;
    }
    return {};
}

LinkReport CrossReferences(LinkKind kind, int n, std::string_view designation) {
    Report r(LinkFirstLine(kind, n, designation));
    LayoutGuard guard(LayoutLock());
    const TRefKinds kinds = Kinds(RefKindOf(kind));
    for (const TSection& section : Sections(kind)) {
        r.Section(section.title);
        Walk(section.scope, kinds, TReport::Links, [&](const TReference& ref) {
            // A text that names no number validly is shown, so that nothing relies on it.
            if (ref.invalid || ref.value == n) {
                r.Hit(ref.Line());
            }
        });
    }
    return r.Take();
}

// ---- Users of a number

std::vector<std::string> LedEintraegeLines(int n) {
    return Users(Cat("Die Led-Nr ", n, " hat folgende Einträge..."), n, LedUsers());
}

std::vector<std::string> TasterEintraegeLines(int n) {
    return Users(Cat("Der Taster-Nr ", n, " hat folgende Einträge..."), n, TasterUsers());
}

std::vector<std::string> SpuleEintraegeLines(int n) {
    return Users(Cat("Die Spule-Nr ", n, " hat folgende Einträge..."), n, SpuleUsers());
}

std::vector<std::string> WeicheEintraegeLines(int n) {
    return Users(Cat("Die Weiche-Nr ", n, " hat folgende Einträge..."), n, WeicheUsers());
}

std::vector<std::string> MelderEintraegeLines(int n) {
    return Users(Cat("Der Melder-Nr ", n, " hat folgende Einträge..."), n, MelderUsers());
}

bool IstLedFrei(int n) {
    return LedEintraegeLines(n).size() == 1;
}

bool IstTasterFrei(int n) {
    return TasterEintraegeLines(n).size() == 1;
}

bool IstMelderFrei(int n) {
    LayoutGuard guard(LayoutLock());
    if (n >= 1 && n <= MaxMelder && (MelderTab[n].Ledan >= 1 || MelderTab[n].Ledaus >= 1)) {
        return false;
    }
    return MelderEintraegeLines(n).size() == 1;
}

// ---- Free lists

std::vector<std::string> FreieLedsLines(const ChannelCounts& counts) {
    LayoutGuard guard(LayoutLock());
    const std::unordered_set<int> used = Used(LedUsers());
    std::vector<std::string> lines{"Die folgenden Led der Kette 1 sind noch nicht belegt:"};
    FreeRange(lines, used, "Led-Nr.   ", 1, counts.led1Anzahl);
    if (counts.led2Anzahl != 0) {
        lines.emplace_back();
        lines.emplace_back("Die folgenden Led der Kette 2 sind noch nicht belegt:");
        FreeRange(lines, used, "Led-Nr.   ", 1001, 1000 + counts.led2Anzahl);
    }
    if (counts.led3Anzahl != 0) {
        lines.emplace_back();
        lines.emplace_back("Die folgenden Led der Kette 3 sind noch nicht belegt:");
        FreeRange(lines, used, "Led-Nr.   ", 2001, 2000 + counts.led3Anzahl);
    }
    return lines;
}

int BlockCardButtons(const ChannelCounts& counts) {
    return std::clamp(2 * counts.blockAnzahl, 0, 256);
}

std::vector<std::string> FreieTasterLines(const ChannelCounts& counts) {
    LayoutGuard guard(LayoutLock());
    const std::unordered_set<int> used = Used(TasterUsers());
    std::vector<std::string> lines{"Diese Taster der Blöcke sind noch nicht belegt:"};
    FreeRange(lines, used, "Taster-Nr:   ", 1, BlockCardButtons(counts));
    if (counts.hBlockAnzahl != 0) {
        lines.emplace_back();
        lines.emplace_back("Diese Taster der Hilfsböcke sind noch nicht belegt:");
        FreeRange(lines, used, "Taster-Nr.   ", 257, 256 + counts.hBlockAnzahl);
    }
    if (counts.taster1Anzahl != 0) {
        lines.emplace_back();
        lines.emplace_back("Diese Taster der Kette 1 sind noch nicht belegt:");
        FreeRange(lines, used, "Taster-Nr.   ", 1001, 1000 + counts.taster1Anzahl);
    }
    if (counts.taster2Anzahl != 0) {
        lines.emplace_back();
        lines.emplace_back("Diese Taster der Kette 2 sind noch nicht belegt:");
        FreeRange(lines, used, "Taster-Nr.   ", 2001, 2000 + counts.taster2Anzahl);
    }
    return lines;
}

std::vector<std::string> FreieMelderLines(const ChannelCounts& counts) {
    LayoutGuard guard(LayoutLock());
    const std::unordered_set<int> used = UsedMelder();
    std::vector<std::string> lines{"Diese Melder kommen in keinem Fornular vor:"};
    FreeRange(lines, used, " ", 1, counts.melderAnzahl);
    return lines;
}

// ---- Browsing

int BrowseForward(BrowseKind kind, int t, const ChannelCounts& c) {
    // Each range check runs on the number as the one before left it.
    if (kind == BrowseKind::Led) {
        if (t < c.led1Anzahl) {
            ++t;
        }
        if (t >= 1000 && t < 1000 + c.led2Anzahl) {
            ++t;
        }
        if (t >= 2000 && t < 2000 + c.led3Anzahl) {
            ++t;
        }
        return t;
    }
    if (t < BlockCardButtons(c)) {
        ++t;
    }
    if (t >= 257 && t < 256 + c.hBlockAnzahl) {
        ++t;
    }
    if (t > 1000 && t < 1000 + c.taster1Anzahl) {
        ++t;
    }
    if (t > 2000 && t < 2000 + c.taster2Anzahl) {
        ++t;
    }
    return t;
}

int BrowseBack(BrowseKind kind, int t) {
    const bool start = t == 1001 || t == 2001 || (kind == BrowseKind::Taster && t == 257);
    return t > 1 && !start ? t - 1 : t;
}

} // namespace varex
