#pragma once
// The graphical timetable's computations, without a window: the row table built from the
// layout rows, the hours shown, the geometry of the diagram (300 pixels per hour, positions
// shifted by 50), the keys that find a step's track, the line colours, the rows that "+" adds,
// and the drawing of the heading and the diagram on a canvas.
//
// Layout rows are the layout grid's data rows with the cells "Gruppe", "Code", "Typ", "Text"
// and "Position" in this order (UTF-8).
#include "data/bildfpl_tab.h"
#include "data/zeilendatei.h"
#include "data/zuglaeufe_tab.h"
#include "platform/canvas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varex {

// Columns of the layout grid and of its file.
enum TFplSpalte { spGruppe = 0, spCode = 1, spTyp = 2, spText = 3, spPosition = 4 };
inline constexpr int kFplSpalten = 5;

inline constexpr int kFplPixelProStunde = 300;
inline constexpr int kFplRand = 50;        // added to every position
inline constexpr int kFplOben = 20;        // y of the first hour
inline constexpr int kFplLinienBreite = 2; // pen width of the runs' lines
inline constexpr int kFplKopfHoehe = 60;   // the heading box
inline constexpr int kFplHoehePlus = 40;   // below the last hour
inline constexpr int kFplLeerePosition = 10;

// The hours shown, each within 0..24 and the end not before the start.
struct TFplStunden {
    int Start = 6;
    int Ende = 24;
    friend bool operator==(const TFplStunden&, const TFplStunden&) = default;
};

// What the refresh makes of the layout rows: the row table (entry 0 stands for the title row
// and stays empty; entry i is data row i) and the hours.
struct TFplTabelle {
    GrowTable<TvarexBildfplZeile> Zeilen;
    TFplStunden Stunden;
};

// The "Position" cell: its whole number, 10 when it is empty or not a number. RangeError
// ("Position '...' liegt außerhalb von -32768 bis 32767.") for a number beyond the 16-bit
// field.
std::int16_t FplPosition(std::string_view cell);

// Builds the row table from the layout rows: Gruppe, Code, Typ and Text cut to 5, 2, 5 and 50
// characters, Position by FplPosition. RangeError ("Zeile 3: Position ...") when a Position
// does not fit;
// nothing is built then. The table has one entry more than there are rows.
TFplTabelle BuildFplTabelle(const TZeilen& rows);

// The hours of a row table: from entry 1 when it is a "Zeit" row ("Code" the first hour, 6
// when no number; "Position" the last, the first plus 2 when below it), 6 to 24 otherwise;
// both clamped to 0..24.
TFplStunden FplStunden(const GrowTable<TvarexBildfplZeile>& zeilen);

// Height of the diagram: hours times 300 plus 40.
int FplPlanHoehe(TFplStunden stunden);

// y of a time of day "hh:mm" (hours characters 1-2, minutes 4-5, 0 where no number).
int FplZeitY(std::string_view zeit, TFplStunden stunden);

// The modes of a step's key: the track ("Gleis"), the border ("000"), the timetable track
// ("Fpl").
enum class TFplModus { Gleis, Rand, Fahrplan };

// The key of a step: its Code as decimal text, padded on the left with "0" to 2 characters,
// followed by the mode's text padded likewise to 3 (longer texts are not cut).
std::string FplSchluessel(const TvarexZLauf& step, TFplModus modus);
// Whether a "Gruppe" cell names the key: as numbers when both are whole numbers ("5003" and
// "05003" are the same track), else as texts.
bool FplGruppePasst(std::string_view gruppe, std::string_view schluessel);

// The colour of a run's line by its category.
TColor FplFarbe(std::string_view kz);

// The points of steps in the diagram. A step whose key names no layout row keeps the point
// of the previous computation. Keeps references to the cells and the table it is given, which
// must outlive it (one paint).
class TFplGeometrie {
public:
    // gruppe: the "Gruppe" cells of the layout grid, title row first, as far as they are
    // compared (rows 0 .. AnzBildfplZeilen - 1).
    TFplGeometrie(const std::vector<std::string>& gruppe,
                  const GrowTable<TvarexBildfplZeile>& zeilen, TFplStunden stunden);
    TPoint Punkt(const TvarexZLauf& step, TFplModus modus);
    // y of the time of the step after step i; 20 when there is none.
    int NaechsteZeit(const TvarexZNummer& lauf, int i) const;
    TFplStunden Stunden() const { return stunden_; }

private:
    const std::vector<std::string>& gruppe_;
    const GrowTable<TvarexBildfplZeile>& zeilen_;
    TFplStunden stunden_;
    TPoint letzter_;
};

// What the diagram draws: the row table and its count, the "Gruppe" cells, the hours, the train
// runs and their count, and the model clock (hour and minute).
struct TFplPlanDaten {
    const GrowTable<TvarexBildfplZeile>& zeilen;
    int anzZeilen;
    const std::vector<std::string>& gruppe;
    TFplStunden stunden;
    const GrowTable<TvarexZNummer>& laeufe;
    int anzLaeufe;
    int uhrStunde;
    int uhrMinute;
};

// The heading box: titles, station names and track numbers; nothing without rows.
void PaintFplKopf(TCanvas& canvas, int width, int height,
                  const GrowTable<TvarexBildfplZeile>& zeilen, int anzZeilen);
// The diagram box: time grid, borders and tracks, the runs with their labels, the clock line;
// nothing without rows.
void PaintFplPlan(TCanvas& canvas, int width, int height, const TFplPlanDaten& d);

// The cells "Code", "Typ", "Text" and "Position" of a row that "+" adds below the row above
// (none: the title row, which gives nothing to copy and "Position" 10). EConvertError when
// the row above has no whole number as "Position", RangeError when its "Position" plus 10
// does not fit the 16-bit field.
struct TFplNeueZeile {
    std::string Code;
    std::string Typ;
    std::string Text;
    std::string Position;
    friend bool operator==(const TFplNeueZeile&, const TFplNeueZeile&) = default;
};
TFplNeueZeile FplNeueZeile(const std::vector<std::string>* oben);

} // namespace varex
