// The consistency checks: the nine sections, each the rows' checks over one table.
#include "editor/consistency.h"

#include "data/layout_record.h"
#include "data/layout_tables.h"
#include "data/varexhard.h"
#include "platform/layout_lock.h"

#include <algorithm>
#include <utility>

namespace varex {

namespace {

using enum ReportColour;

// Which elements of its table a section checks.
enum class Walk : std::uint8_t {
    InUse,   // those in use
    Counted, // a growable table's counted ones (never beyond its length)
    OnCards, // those the cards have channels for (detectors 1 .. MelderAnzahl)
    Given,   // every slot that holds any reference the rows check (above 0)
};

struct TSectionRow {
    CheckSection section;
    TLayoutTable table;
    const char* element; // the label of its elements in a line
    Walk walk;
};

constexpr TSectionRow kSections[] = {
    {CheckSection::Bloecke, TLayoutTable::Bloecke, "Block ", Walk::InUse},
    {CheckSection::Gleise, TLayoutTable::Gleise, "Gleis ", Walk::Counted},
    {CheckSection::Weichen, TLayoutTable::Weichen, "Weiche ", Walk::InUse},
    {CheckSection::Belegtmelder, TLayoutTable::Melder, "Belegtmelder ", Walk::OnCards},
    {CheckSection::Signale, TLayoutTable::Signale, "Signal ", Walk::Counted},
    {CheckSection::Fahrstrassen, TLayoutTable::Strassen, "Fahrstrasse ", Walk::Counted},
    {CheckSection::Bahnuebergaenge, TLayoutTable::BahnUG, "Bahnübergang ", Walk::Counted},
    {CheckSection::EinglStrecken, TLayoutTable::Strecken, "Eingl. Strecke ", Walk::InUse},
    {CheckSection::Trennstellen, TLayoutTable::Trenn, "Trennstelle ", Walk::Given},
};

constexpr bool SectionsInOrder() {
    for (std::size_t i = 0; i < std::size(kAllSections); ++i) {
        if (kSections[i].section != kAllSections[i] ||
            kSections[i].section != static_cast<CheckSection>(i)) {
            return false;
        }
    }
    return std::size(kSections) == std::size(kAllSections);
}
static_assert(SectionsInOrder(), "one row per section, in the order of kAllSections");

// Whether a record holds any reference that the rows check (a separation point's blocks).
bool HoldsACheckedReference(std::span<const TRecordField> fields, const void* record) {
    return std::ranges::any_of(fields, [record](const TRecordField& f) {
        if (!Checked(f) || f.check.own != nullptr) {
            return false;
        }
        for (int leaf = 0; leaf < Leaves(f); ++leaf) {
            if (Number(f, record, leaf) > 0) {
                return true;
            }
        }
        return false;
    });
}

// f(i) for every element the section checks, in order.
template <typename F>
void ForEachChecked(const TSectionRow& section, const ChannelCounts& counts, F&& f) {
    const TTableRow& table = Table(section.table);
    switch (section.walk) {
    case Walk::InUse:
        table.ForEachInUse(f);
        return;
    case Walk::Counted: {
        const int rows = std::clamp<int>(*table.count, 0, table.last() + 1);
        for (int i = 0; i < rows; ++i) {
            f(i);
        }
        return;
    }
    case Walk::OnCards:
        for (int i = table.first; i <= std::min(counts.melderAnzahl, table.last()); ++i) {
            f(i);
        }
        return;
    case Walk::Given:
        for (int i = table.first; i <= table.last(); ++i) {
            if (HoldsACheckedReference(table.Fields(), table.read(i))) {
                f(i);
            }
        }
        return;
    }
}

// The lines of the rows' checks, added to the report.
class TReportOut final : public TCheckOut {
public:
    TReportOut(const ChannelCounts& counts, std::string_view element,
               std::vector<ReportLine>& lines)
        : TCheckOut(counts, element), lines_(lines) {}
    void Line(ReportColour colour, std::string text) override {
        lines_.push_back(ReportLine{colour, false, std::move(text)});
    }

private:
    std::vector<ReportLine>& lines_;
};

} // namespace

ReportRgb RgbOf(ReportColour colour) {
    switch (colour) {
    case Navy:
        return {0, 0, 128};
    case Red:
        return {255, 0, 0};
    case Maroon:
        return {128, 0, 0};
    case Fuchsia:
        return {255, 0, 255};
    case Purple:
        return {128, 0, 128};
    case Blue:
        return {0, 0, 255};
    case Teal:
        return {0, 128, 128};
    case Green:
        return {0, 128, 0};
    case Black:
        break;
    }
    return {0, 0, 0};
}

std::string SectionHeading(CheckSection section) {
    switch (section) {
    case CheckSection::Bloecke:
        return "Prüfung der Blöcke";
    case CheckSection::Gleise:
        return "Prüfung der Gleise";
    case CheckSection::Weichen:
        return "Prüfung der Weichen";
    case CheckSection::Belegtmelder:
        return "Prüfung der Belegtmelder";
    case CheckSection::Signale:
        return "Prüfung der Signale";
    case CheckSection::Fahrstrassen:
        return "Prüfung der Fahrstrassen";
    case CheckSection::Bahnuebergaenge:
        return "Prüfung der Bahnübergänge";
    case CheckSection::EinglStrecken:
        return "Prüfung der Eingleisige Strecken";
    case CheckSection::Trennstellen:
        return "Prüfung der Trennstellen";
    }
    return {};
}

std::string SectionClosing(CheckSection section) {
    if (section == CheckSection::EinglStrecken) {
        return "Prüfung der Eingleisigen Strecken abgeschlossen";
    }
    return SectionHeading(section) + " abgeschlossen";
}

ChannelCounts ChannelCountsOf(const TvarexHard& hard) {
    ChannelCounts c;
    c.blockAnzahl = hard.BlockAnzahl.load();
    c.hBlockAnzahl = hard.HBlockAnzahl.load();
    c.melderAnzahl = hard.MelderAnzahl.load();
    c.weichenAnzahl = hard.WeichenAnzahl.load();
    c.signalAnzahl = hard.SignalAnzahl.load();
    c.taster1Anzahl = hard.Taster1Anzahl.load();
    c.taster2Anzahl = hard.Taster2Anzahl.load();
    c.led1Anzahl = hard.Led1Anzahl.load();
    c.led2Anzahl = hard.Led2Anzahl.load();
    c.led3Anzahl = hard.Led3Anzahl.load();
    return c;
}

// ---- Lines

void TConsistencyCheck::Add(ReportColour colour, std::string text, bool bold) {
    lines_.push_back(ReportLine{colour, bold, std::move(text)});
}

void TConsistencyCheck::Check(TCheckRange range, int value, int number, std::string_view element,
                              std::string_view field) {
    TReportOut out(counts_, element, lines_);
    out.Check(range, value, number, field);
}

// ---- The sections

void TConsistencyCheck::Run(CheckSection section) {
    LayoutGuard guard(LayoutLock());
    Add(Navy, SectionHeading(section), true);
    const TSectionRow& row = kSections[static_cast<std::size_t>(section)];
    const TTableRow& table = Table(row.table);
    TReportOut out(counts_, row.element, lines_);
    ForEachChecked(row, counts_,
                   [&](int i) { CheckRecord(table.Fields(), table.read(i), i, out); });
    Add(Navy, SectionClosing(section));
}

std::vector<ReportLine> CheckReport(CheckSection section, const ChannelCounts& counts) {
    TConsistencyCheck check(counts);
    check.Run(section);
    return check.Lines();
}

std::vector<ReportLine> CheckAllReport(const ChannelCounts& counts) {
    TConsistencyCheck check(counts);
    for (CheckSection section : kAllSections) {
        check.Run(section);
    }
    return check.Lines();
}

} // namespace varex
