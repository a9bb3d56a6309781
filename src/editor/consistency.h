#pragma once
// The consistency checks of the layout ("Fehler suchen"): references that point nowhere
// (element numbers without an element, hardware numbers beyond the configured cards, indices
// beyond their tables, missing entries), written as a coloured report. They read the tables and
// change nothing. No Qt: the window TfErrFinder only shows the lines.
//
// A section checks the records of one table by their rows (data/field_checks.h): every reference
// field that its row holds to a range, and the checks of their own that rows name, each fault one
// line: the element label, the element's number, the range's fixed text and the field label,
// joined without separators (the labels carry their own blanks): "Block 12 enthält einen
// ungültigen Melder in  HPv". A section starts with its heading (navy, bold) and ends with its
// closing line (navy).
//
// Nothing the tables hold is read outside a table: a number is looked up only after its range
// was tested, and a block number above 600 counts as a block that does not exist.
#include "data/config.h"
#include "data/field_checks.h"

#include <string>
#include <string_view>
#include <vector>

namespace varex {

class TvarexHard;

struct ReportRgb {
    int r;
    int g;
    int b;
};
ReportRgb RgbOf(ReportColour colour);

// One line of the report (UTF-8).
struct ReportLine {
    ReportColour colour = ReportColour::Black;
    bool bold = false;
    std::string text;
    bool operator==(const ReportLine&) const = default;
};

// The nine checks, in the order "Alles prüfen" runs them.
enum class CheckSection {
    Bloecke,
    Gleise,
    Weichen,
    Belegtmelder,
    Signale,
    Fahrstrassen,
    Bahnuebergaenge,
    EinglStrecken,
    Trennstellen,
};
inline constexpr CheckSection kAllSections[] = {
    CheckSection::Bloecke,         CheckSection::Gleise,        CheckSection::Weichen,
    CheckSection::Belegtmelder,    CheckSection::Signale,       CheckSection::Fahrstrassen,
    CheckSection::Bahnuebergaenge, CheckSection::EinglStrecken, CheckSection::Trennstellen,
};

// The section's heading ("Prüfung der Blöcke") and closing line.
std::string SectionHeading(CheckSection section);
std::string SectionClosing(CheckSection section);

// The channel counts the checks compare with, as the hardware component holds them.
ChannelCounts ChannelCountsOf(const TvarexHard& hard);

class TConsistencyCheck {
public:
    explicit TConsistencyCheck(const ChannelCounts& counts) : counts_(counts) {}

    const std::vector<ReportLine>& Lines() const { return lines_; }

    // One section: heading, the findings, closing line. Takes the layout lock.
    void Run(CheckSection section);

    // One value held to a range: value, element number, element label, field label (the line
    // a row's check writes).
    void Check(TCheckRange range, int value, int number, std::string_view element,
               std::string_view field);

private:
    void Add(ReportColour colour, std::string text, bool bold = false);

    ChannelCounts counts_;
    std::vector<ReportLine> lines_;
};

// The lines of one section, or of all nine in order.
std::vector<ReportLine> CheckReport(CheckSection section, const ChannelCounts& counts);
std::vector<ReportLine> CheckAllReport(const ChannelCounts& counts);

} // namespace varex
