/*
 * Runs timetable diagram data through reading, table building, drawing and saving, and reports the
 * first thing that goes wrong as text in a Verdict. Seeds supplies well-formed file contents, and
 * Check takes one input through the steps in that order. An input may be refused, but the refusal
 * must carry the expected message; an exception of another type is a fault. An accepted input must
 * give a table within its limits, draw without throwing and come back equal after saving and
 * reading. The train runs used for drawing are built once in the constructor and shared by the
 * checks.
 */
#include "bildfpl_check.h"

#include "data/bildfpl_tab.h"
#include "data/datafile.h"
#include "data/zeilendatei.h"
#include "data/zuglaeufe_tab.h"
#include "platform/errors.h"
#include "support/null_canvas.h"
#include "timetable/bildfpl_plan.h"

#include <cstring>

namespace varex::test {

namespace {

// Goes into the reader as well as into the message start that Refused expects, so both sides have
// to use this one constant.
const std::string kWhat = "Bildfahrplan-Daten";
constexpr char kTrenner = ';';

std::string N(long long v) {
    return std::to_string(v);
}

TvarexZLauf Step(const char* typ, int code, const char* gleis, const char* zeit, const char* fpl) {
    TvarexZLauf s{};
    s.Typ = typ;
    s.Code = static_cast<std::int16_t>(code);
    s.Gleis = gleis;
    s.Zeit = zeit;
    s.Fpl = fpl;
    return s;
}

// Timetable runs whose steps name the tracks of the seed (station 5, tracks 1 and 2) and
// tracks that no row names.
GrowTable<TvarexZNummer> Laeufe() {
    GrowTable<TvarexZNummer> runs;
    TvarexZNummer& a = runs.Append();
    a.Num = 4711;
    a.Kz = "ICE";
    a.St = "F";
    // The steps mix usable values with awkward ones: empty track and time, the time 99:99, an end
    // step with code 0 and, in the second run, code -1. Drawing has to cope with them for whatever
    // table the input gives.
    for (const TvarexZLauf& s : {Step("Bhf", 5, "1", "06:15", "1"), Step("Fst", 5, "", "", "901"),
                                 Step("Bhf", 6, "2", "07:02", "2"),
                                 Step("Bhf", 5, "2", "99:99", "999"), Step("End", 0, "", "", "")}) {
        a.ZLauf.Append(s);
    }
    // The run carries its step count beside the table, so it has to be set after the last Append.
    a.ZLaufAnzahl = static_cast<std::int16_t>(a.ZLauf.Length());
    TvarexZNummer& b = runs.Append();
    b.Num = 12;
    b.Kz = "RB";
    b.St = "F";
    for (const TvarexZLauf& s : {Step("Bhf", 5, "2", "23:59", "2"), Step("Bhf", -1, "", "", "")}) {
        b.ZLauf.Append(s);
    }
    b.ZLaufAnzahl = static_cast<std::int16_t>(b.ZLauf.Length());
    return runs;
}

bool SameTable(const GrowTable<TvarexBildfplZeile>& a, const GrowTable<TvarexBildfplZeile>& b) {
    // Equal lengths are checked first, since the loop runs to a's length and indexes b with it.
    if (a.Length() != b.Length()) {
        return false;
    }
    for (int i = 0; i < a.Length(); ++i) {
        const TvarexBildfplZeile& x = a[i];
        const TvarexBildfplZeile& y = b[i];
        if (!(x.Gruppe == y.Gruppe && x.Typ == y.Typ && x.Code == y.Code && x.Text == y.Text &&
              x.Position == y.Position)) {
            return false;
        }
    }
    return true;
}

// The capacity C is deduced from the field's type, so one function serves fields of different
// sizes.
template <std::size_t C> bool Fits(const PString<C>& s) {
    return s.len <= C;
}

class BildfplCheck : public ReaderCheck {
public:
    BildfplCheck() : laeufe_(Laeufe()) {}

    bool Text() const override { return true; }
    std::size_t ManyLines() const override { return kMaxZeilen; }

    // The second seed is a single row of empty fields. In the section title the literal is split
    // before the d, because a hex escape takes in following hex digits and would swallow it.
    std::vector<MutSeed> Seeds() override {
        // Gruppe, Code, Typ, Text, Position: the hours, a station with its border and tracks,
        // a second station, a section title.
        const TZeilen fpl = {{"", "6", "Zeit", "Uhrzeit", "9"},
                             {"", "", "Titel", "Strecke A-B", "0"},
                             {"05000", "05", "Bhf", "Adorf", "100"},
                             {"05001", "05", "Gleis", "1", "120"},
                             {"05002", "05", "Gleis", "2", "140"},
                             {"05000", "05", "Rand", "", "160"},
                             {"06000", "06", "Bhf", "Beheim", "300"},
                             {"06002", "06", "Gleis", "2", "320"},
                             {"06901", "06", "Sekt",
                              "S\xC3\xBC"
                              "d",
                              "-40"}};
        return {{"Bildfahrplan", BuildZeilenDatei(fpl, kFplSpalten, kTrenner), {}},
                {"leer", BuildZeilenDatei({{"", "", "", "", ""}}, kFplSpalten, kTrenner), {}}};
    }

    Verdict Check(std::string_view input) override {
        Verdict v;
        TZeilen rows;
        TFplTabelle t;
        // Handlers are tried in order, so the two expected types stand before std::exception. A
        // bad value found while building the table must also name its row, hence "Zeile " as the
        // required continuation.
        try {
            rows = ReadZeilenDatei(input, kFplSpalten, kTrenner, kWhat);
            t = BuildFplTabelle(rows);
        } catch (const DataFileError& e) {
            return Refused(e.what(), "");
        } catch (const RangeError& e) {
            // LoadFpl shows it after the file's damaged text.
            return Refused(ZeilenDateiBeschaedigt(kWhat) + e.what(), "Zeile ");
        } catch (const std::exception& e) {
            v.fault = std::string("Ausnahme: ") + e.what();
            return v;
        }
        // Set before the remaining checks, so a fault found later still belongs to an accepted
        // input.
        v.accepted = true;
        v.fault = CheckTable(rows, t);
        if (!v.fault.empty()) {
            return v;
        }
        v.fault = Paint(rows, t);
        if (!v.fault.empty()) {
            return v;
        }
        // Saved again and read again: the same table.
        try {
            // Saves the rows, not the table, so the comparison shows whether writing and reading
            // keep what the table is built from.
            const TFplTabelle again = BuildFplTabelle(ReadZeilenDatei(
                BuildZeilenDatei(rows, kFplSpalten, kTrenner), kFplSpalten, kTrenner, kWhat));
            if (!SameTable(again.Zeilen, t.Zeilen) || !(again.Stunden == t.Stunden)) {
                v.fault = "wieder gesichert und gelesen gibt eine andere Tabelle";
            }
        } catch (const std::exception& e) {
            v.fault = std::string("wieder gesichert: ") + e.what();
        }
        return v;
    }

private:
    static Verdict Refused(const std::string& message, const char* after) {
        Verdict v;
        const std::string begin = ZeilenDateiBeschaedigt(kWhat) + after;
        // The message must start with the expected text and go on after it; the bare beginning
        // counts as a fault because it gives no reason.
        if (message.compare(0, begin.size(), begin) != 0 || message.size() == begin.size()) {
            v.fault = "abgewiesen ohne ihre Meldung: " + message;
        }
        return v;
    }

    static std::string CheckTable(const TZeilen& rows, const TFplTabelle& t) {
        // Entry 0 is extra, so the nine rows of the first seed give ten entries.
        if (t.Zeilen.Length() != static_cast<int>(rows.size()) + 1) {
            return "Tabelle mit " + N(t.Zeilen.Length()) + " Einträgen für " +
                   N(static_cast<long long>(rows.size())) + " Zeilen";
        }
        for (int i = 0; i < t.Zeilen.Length(); ++i) {
            const TvarexBildfplZeile& z = t.Zeilen[i];
            if (!Fits(z.Gruppe) || !Fits(z.Typ) || !Fits(z.Code) || !Fits(z.Text)) {
                return "Zeile " + N(i) + ": ein Text länger als sein Feld";
            }
        }
        const TFplStunden s = t.Stunden;
        // Start and end lie within 0 to 24 and may be equal; the plan height below is bounded by
        // the same 24 hours.
        if (s.Start < 0 || s.Start > 24 || s.Ende < s.Start || s.Ende > 24) {
            return "Stunden " + N(s.Start) + " bis " + N(s.Ende);
        }
        if (FplPlanHoehe(s) < 0 || FplPlanHoehe(s) > 24 * kFplPixelProStunde + kFplHoehePlus) {
            return "Planhöhe " + N(FplPlanHoehe(s));
        }
        return {};
    }

    // The heading and the diagram drawn as the window draws them.
    std::string Paint(const TZeilen& rows, const TFplTabelle& t) const {
        // The leading empty string matches the table's extra entry 0, so row r has the same index
        // in both.
        std::vector<std::string> gruppe{""};
        for (const auto& r : rows) {
            gruppe.push_back(r[spGruppe]);
        }
        try {
            NullCanvas kopf;
            PaintFplKopf(kopf, 900, kFplKopfHoehe, t.Zeilen, t.Zeilen.Length());
            NullCanvas plan;
            const TFplPlanDaten daten{t.Zeilen, t.Zeilen.Length(), gruppe, t.Stunden,
                                      laeufe_,  laeufe_.Length(),  6,      30};
            PaintFplPlan(plan, 900, FplPlanHoehe(t.Stunden), daten);
        } catch (const std::exception& e) {
            return std::string("Zeichnen: ") + e.what();
        }
        return {};
    }

    GrowTable<TvarexZNummer> laeufe_;
};

} // namespace

std::unique_ptr<ReaderCheck> MakeBildfplCheck() {
    return std::make_unique<BildfplCheck>();
}

} // namespace varex::test
