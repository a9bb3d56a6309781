#pragma once
// The consistency checks of the layout ("Fehler suchen"): references that point nowhere
// (element numbers without an element, hardware numbers beyond the configured cards, indices
// beyond their tables, missing entries), written as a coloured report. They read the tables and
// change nothing. No Qt: the window TfErrFinder only shows the lines.
//
// Every check routine adds at most one line: the element label, the element's number, the
// routine's fixed text and the field label, joined without separators (the labels carry their
// own blanks): "Block 12 enthält einen ungültigen Melder in  HPv". A section starts with its
// heading (navy, bold) and ends with its closing line (navy).
//
// Nothing the tables hold is read outside a table: a number is looked up only after its range
// was tested, and a block number above 600 counts as a block that does not exist.
#include "data/config.h"

#include <string>
#include <string_view>
#include <vector>

namespace varex {

class TvarexHard;

// The platform's named colours of the report.
enum class ReportColour { Navy, Red, Maroon, Fuchsia, Purple, Blue, Teal, Green, Black };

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

    // The shared check routines: value, element number, element label, field label.
    // A block 1 to 455 that exists.
    void CheckBlock(int value, int number, std::string_view element, std::string_view field);
    // A block 1 to 600 that exists; 0 or below is a missing entry.
    void CheckBlockAlle(int value, int number, std::string_view element, std::string_view field);
    // Up to BlockAnzahl (0 and below pass).
    void CheckMBlock(int value, int number, std::string_view element, std::string_view field);
    // 201 to 200 + HBlockAnzahl.
    void CheckHBlock(int value, int number, std::string_view element, std::string_view field);
    // Up to MelderAnzahl (0 and below pass).
    void CheckMelder(int value, int number, std::string_view element, std::string_view field);
    // Within one of the three LED chains (0 and below pass).
    void CheckLed(int value, int number, std::string_view element, std::string_view field);
    // Within the block buttons, the auxiliary block buttons or the two button chains; with
    // schalter also the switch numbers 513 to 1000.
    void CheckTaster(int value, int number, std::string_view element, std::string_view field,
                     bool schalter);
    // A signal index 0 to AnzSignale (the count itself passes); -1 is a missing entry, below -1
    // passes.
    void CheckSignal(int value, int number, std::string_view element, std::string_view field);
    // 0 and below, or a turnout 1 to 255 that exists.
    void CheckWeiche(int value, int number, std::string_view element, std::string_view field);
    // 0 and below, or a coil output 1 to SignalAnzahl.
    void CheckSpule(int value, int number, std::string_view element, std::string_view field);
    // A route index -1 to AnzStrassen (the count itself passes).
    void CheckFst(int value, int number, std::string_view element, std::string_view field);

    // The turnout number of a route's turnout setting of more than one character: the text
    // without its last character, or without its last two when the last is a digit 1 to 9.
    // False when that part is no whole number.
    static bool SettingTurnout(std::string_view setting, int& turnout);

private:
    void Add(ReportColour colour, std::string text, bool bold = false);
    void Line(ReportColour colour, std::string_view element, int number, std::string_view text,
              std::string_view field);
    void Blocks();
    void Tracks();
    void Turnouts();
    void Detectors();
    void Signals();
    void Routes();
    void Crossings();
    void Lines16();
    void SeparationPoints();

    ChannelCounts counts_;
    std::vector<ReportLine> lines_;
};

// The lines of one section, or of all nine in order.
std::vector<ReportLine> CheckReport(CheckSection section, const ChannelCounts& counts);
std::vector<ReportLine> CheckAllReport(const ChannelCounts& counts);

} // namespace varex
