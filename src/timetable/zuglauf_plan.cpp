/*
 * Converts a train run between its record and the editor's cell texts, and edits the run table.
 * Taking cells over rests on comparison: LaufAusZellen renders each stored field as LaufZellen and
 * SchrittZellen do and reads a cell only where the text differs, so both directions must use the
 * same rendering. The new run is built apart from the old one, so an error leaves the old one as
 * it was. LaufOrdnung computes an order without moving anything, and LaeufeOrdnen applies it.
 * FstCode is the one function here that reads shared layout data, and it takes the layout lock.
 */
#include "timetable/zuglauf_plan.h"

#include "data/strassen_tab.h"
#include "data/zuglaeufe_tab.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

namespace varex {

namespace {

constexpr int kMinutenProTag = 24 * 60;

// Must stay in the order of TSchrittSpalte: LaufAusZellen uses the column as index here to name
// the cell in an error.
const char* const kSchrittTitel[kSchrittSpalten] = {"Typ", "Bezeichnung", "Code", "Gleis", "Block",
                                                    "Ri",  "Tempo",       "Zeit", "Halt",  "Fpl"};

// Blanks, an optional sign and decimal digits only: a whole number, whatever its size.
bool IstGanzeZahl(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) {
        ++i;
    }
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    // all_of is true for an empty range, so without this check "" or "-" would pass as a number.
    if (i >= t.size()) {
        return false;
    }
    return std::all_of(t.begin() + static_cast<std::ptrdiff_t>(i), t.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The whole number of a cell, 0 when it is empty or no number. A number beyond lo..hi raises
// RangeError naming the cell.
long long ZellenZahl(std::string_view cell, long long lo, long long hi, const std::string& wo) {
    // Two ways lead to the error: 40000 for a 16-bit field parses but lies beyond hi, while
    // 99999999999 does not fit an int yet consists of digits. Text such as "abc" is neither and
    // gives 0.
    int v = 0;
    if (TryStrToInt(cell, v)) {
        if (v >= lo && v <= hi) {
            return v;
        }
    } else if (!IstGanzeZahl(cell)) {
        return 0;
    }
    throw RangeError(wo + ": '" + std::string(cell) + "' liegt außerhalb von " + IntToStr(lo) +
                     " bis " + IntToStr(hi) + ". Es wurde nichts übernommen.");
}

// The cast loses nothing, because ZellenZahl has already refused whatever a 16-bit field cannot
// hold.
std::int16_t Feld16(std::string_view cell, const std::string& wo) {
    return static_cast<std::int16_t>(ZellenZahl(cell, std::numeric_limits<std::int16_t>::min(),
                                                std::numeric_limits<std::int16_t>::max(), wo));
}

std::string Text(std::string_view record) {
    return Win1252ToUtf8(record);
}

std::string Bytes(const std::string& cell) {
    return Utf8ToWin1252(cell);
}

// A text field from its cell: unchanged from what the field shows, it keeps its bytes.
template <std::size_t N> void TextFeld(PString<N>& feld, const std::string& cell) {
    if (cell != Text(feld.view())) {
        feld = Bytes(cell);
    }
}

// Called by the edits ahead of their first change, so a bad index leaves the table as it was.
void PruefeIndex(const GrowTable<TvarexZNummer>& laeufe, int i) {
    if (!laeufe.InRange(i)) {
        throw RangeError();
    }
}

} // namespace

// Zero and all negative values share the empty text, so the cell alone cannot give the stored
// value back. LaufAusZellen therefore compares before it reads.
std::string ZahlZelle(int value) {
    return value > 0 ? IntToStr(value) : std::string();
}

TLaufZellen LaufZellen(const TvarexZNummer& lauf) {
    return {IntToStr(lauf.Num),     Text(lauf.Kz.view()),   Text(lauf.Von.view()),
            Text(lauf.Nach.view()), Text(lauf.Name.view()), Text(lauf.St.view())};
}

TSchrittZellen SchrittZellen(const TvarexZLauf& s) {
    return {Text(s.Typ.view()),   Text(s.Bezeichnung.view()), ZahlZelle(s.Code),
            Text(s.Gleis.view()), ZahlZelle(s.Block),         Text(s.Ri.view()),
            ZahlZelle(s.Tempo),   Text(s.Zeit.view()),        ZahlZelle(s.Halt),
            Text(s.Fpl.view())};
}

TvarexZNummer LaufAusZellen(const TLaufZellen& lauf, const std::vector<TSchrittZellen>& schritte,
                            const TvarexZNummer* alt, const std::vector<int>& herkunft) {
    // Too many rows are refused before any cell is read.
    if (schritte.size() > static_cast<std::size_t>(GrowTable<TvarexZLauf>::maxLength)) {
        throw RangeError();
    }
    TvarexZNummer z = alt != nullptr ? *alt : TvarexZNummer{};
    // Num is shown even at 0 or below, so it is compared with its plain decimal text, not with
    // ZahlZelle. Clearing the cell of run 5 gives 0.
    if (lauf[lsNum] != IntToStr(z.Num)) {
        z.Num = static_cast<std::int32_t>(
            ZellenZahl(lauf[lsNum], std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max(), "Zuglauf, Spalte \"Num\""));
    }
    TextFeld(z.Kz, lauf[lsKz]);
    TextFeld(z.Von, lauf[lsVon]);
    TextFeld(z.Nach, lauf[lsNach]);
    TextFeld(z.Name, lauf[lsName]);
    TextFeld(z.St, lauf[lsSt]);

    const int n = static_cast<int>(schritte.size());
    GrowTable<TvarexZLauf> neu;
    for (int r = 0; r < n; ++r) {
        const TSchrittZellen& c = schritte[static_cast<std::size_t>(r)];
        // Rows find their old step by origin, not by position: with herkunft {0, -1, 1}, row 1
        // starts empty and row 2 builds on old step 1.
        const int k = static_cast<std::size_t>(r) < herkunft.size()
                          ? herkunft[static_cast<std::size_t>(r)]
                          : -1;
        // the stored step the row shows, or an empty one
        TvarexZLauf s = alt != nullptr && alt->ZLauf.InRange(k) ? alt->ZLauf[k] : TvarexZLauf{};
        // The countdown goes by position instead and replaces the one copied with the step: in the
        // example above, row 2 takes the HaltRest of old step 2.
        s.HaltRest = alt != nullptr && alt->ZLauf.InRange(r) ? alt->ZLauf[r].HaltRest : 0;
        const std::string wo = "Schritt " + IntToStr(r + 1) + ", Spalte \"";
        auto zahl = [&](std::int16_t& feld, TSchrittSpalte spalte) {
            // A stored -3 shows as an empty cell; left empty, it stays -3. Clearing a cell that
            // showed 40 is a difference and stores 0.
            if (c[spalte] != ZahlZelle(feld)) {
                feld = Feld16(c[spalte], wo + kSchrittTitel[spalte] + "\"");
            }
        };
        zahl(s.Code, ssCode);
        zahl(s.Block, ssBlock);
        zahl(s.Tempo, ssTempo);
        zahl(s.Halt, ssHalt);
        TextFeld(s.Typ, c[ssTyp]);
        TextFeld(s.Bezeichnung, c[ssBezeichnung]);
        TextFeld(s.Gleis, c[ssGleis]);
        TextFeld(s.Ri, c[ssRi]);
        TextFeld(s.Zeit, c[ssZeit]);
        TextFeld(s.Fpl, c[ssFpl]);
        neu.Append(s);
    }
    // Steps and count are set together, so the count matches the rows, 0 when there are none.
    z.ZLauf = std::move(neu);
    z.ZLaufAnzahl = static_cast<std::int16_t>(n);
    return z;
}

int FstCode(std::string_view bezeichnung) {
    // The names in the table are Windows-1252, so the search text is converted once before the
    // loop.
    const std::string name = Bytes(std::string(bezeichnung));
    LayoutGuard guard(LayoutLock());
    // The route count is capped by the table's length, so the loop stays inside the table even if
    // the count is larger.
    const int n = std::min<int>(AnzStrassen, StrassenTab.Length());
    for (int i = 0; i < n; ++i) {
        if (std::as_const(StrassenTab)[i].Kennung == name) {
            return std::as_const(StrassenTab)[i].Num;
        }
    }
    return -1;
}

int Zeitversatz(std::string_view antwort) {
    // Text that is no whole number already raises EConvertError here. There is no lower limit: -30
    // is accepted, and ZeitPlusMinuten can move a time back.
    const int minuten = StrToInt(antwort);
    if (minuten >= kMinutenProTag) {
        throw EConvertError("Ein Zeitversatz von " + IntToStr(minuten) +
                            " Minuten ist nicht möglich: höchstens 1439 Minuten.");
    }
    return minuten;
}

std::string ZeitPlusMinuten(std::string_view zeit, int minuten) {
    TDateTime t = 0;
    if (!TryStrToTime(zeit, t)) {
        throw EConvertError("'" + std::string(zeit) + "' ist keine gültige Zeit");
    }
    const long long tagMs = static_cast<long long>(kMsPerDay);
    // The sum is taken in whole milliseconds, and in long long because minutes times 60000 would
    // overflow an int from 35792 minutes on. 23:50 plus 20 wraps to 00:10.
    long long ms = (TimeOfDayMs(t) + static_cast<long long>(minuten) * 60000) % tagMs;
    // The remainder of a negative sum is negative in C++: 00:10 minus 30 minutes gives -1200000
    // ms, and adding a day makes it 23:40.
    if (ms < 0) {
        ms += tagMs;
    }
    return FormatTimeHMS(static_cast<double>(ms) / kMsPerDay);
}

TvarexZNummer LeererLauf() {
    TvarexZNummer z{};
    z.ZLauf.SetLength(1);
    z.ZLaufAnzahl = 1;
    return z;
}

TvarexZNummer LaufKopie(const TvarexZNummer& quelle) {
    TvarexZNummer z{};
    z.Num = quelle.Num;
    z.Kz = quelle.Kz;
    z.Name = quelle.Name;
    z.ZLauf = quelle.ZLauf;
    for (TvarexZLauf& s : z.ZLauf) {
        s.HaltRest = 0;
    }
    // Counts every copied step by the table's length, whatever count the source held.
    z.ZLaufAnzahl = static_cast<std::int16_t>(z.ZLauf.Length());
    return z;
}

void LaufAnhaengen(GrowTable<TvarexZNummer>& laeufe, const TvarexZNummer& lauf) {
    laeufe.Append(lauf);
}

void LaufEinfuegen(GrowTable<TvarexZNummer>& laeufe, int i, const TvarexZNummer& lauf) {
    PruefeIndex(laeufe, i);
    // An entry added at the end is swapped forward to place i: A B C with i = 1 becomes A B C _,
    // then A B _ C, then A _ B C. Index i must be an existing run; adding behind the last one is
    // LaufAnhaengen's task.
    laeufe.Append();
    for (int k = laeufe.Length() - 1; k > i; --k) {
        std::swap(laeufe[k], laeufe[k - 1]);
    }
    // lauf is read only after the table has grown and moved, so it must not refer to a run inside
    // laeufe.
    laeufe[i] = lauf;
}

void LaufLoeschen(GrowTable<TvarexZNummer>& laeufe, int i) {
    PruefeIndex(laeufe, i);
    laeufe.Remove(i);
}

// Sorts indices and leaves the runs in place: the numbers 30, 10, 20 give {1, 2, 0}. The stable
// sort is what keeps runs of equal number in their order.
std::vector<int> LaufOrdnung(const GrowTable<TvarexZNummer>& laeufe) {
    std::vector<int> ordnung(static_cast<std::size_t>(laeufe.Length()));
    std::iota(ordnung.begin(), ordnung.end(), 0);
    std::stable_sort(ordnung.begin(), ordnung.end(),
                     [&](int a, int b) { return laeufe[a].Num < laeufe[b].Num; });
    return ordnung;
}

void LaeufeOrdnen(GrowTable<TvarexZNummer>& laeufe, const std::vector<int>& ordnung) {
    // Only an order of every run, each once: no run may be lost or doubled.
    std::vector<bool> gesehen(static_cast<std::size_t>(laeufe.Length()));
    // With the right length, valid indices and none twice, every run must occur exactly once.
    if (static_cast<int>(ordnung.size()) != laeufe.Length()) {
        throw RangeError();
    }
    for (int i : ordnung) {
        PruefeIndex(laeufe, i);
        if (gesehen[static_cast<std::size_t>(i)]) {
            throw RangeError();
        }
        gesehen[static_cast<std::size_t>(i)] = true;
    }
    // The new table is filled beside the old one and swapped in last, so an exception while
    // copying leaves laeufe unchanged.
    GrowTable<TvarexZNummer> neu;
    for (int i : ordnung) {
        neu.Append(laeufe[i]);
    }
    std::swap(laeufe, neu);
}

} // namespace varex
