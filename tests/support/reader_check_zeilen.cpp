// The grid row text file's reader under any input, as the timetable layout (five cells) and the
// automatic route table (four cells, with its lookup) read it.
#include "data/autoroute_tab.h"
#include "data/datafile.h"
#include "data/zeilendatei.h"
#include "support/reader_checks.h"

namespace varex::test {

namespace {

std::string N(long long v) {
    return std::to_string(v);
}

constexpr char kTrenner = ';';
const std::string kWhat = "Test-Daten";

// One reading with colCount cells: the rows as the grid takes them, written back and read
// again unchanged.
std::string CheckRows(std::string_view input, int colCount, bool& accepted, TZeilen& rows) {
    try {
        rows = ReadZeilenDatei(input, colCount, kTrenner, kWhat);
    } catch (const DataFileError& e) {
        accepted = false;
        const std::string begin = ZeilenDateiBeschaedigt(kWhat);
        const std::string text = e.what();
        if (text.compare(0, begin.size(), begin) != 0 || text.size() == begin.size()) {
            return "abgewiesen ohne ihre Meldung: " + text;
        }
        return {};
    } catch (const std::exception& e) {
        return std::string("ReadZeilenDatei: ") + e.what();
    }
    accepted = true;
    if (rows.empty() || static_cast<long long>(rows.size()) > kMaxZeilen) {
        return N(static_cast<long long>(rows.size())) + " Zeilen";
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != static_cast<std::size_t>(colCount)) {
            return "Zeile " + N(static_cast<long long>(r)) + " hat " +
                   N(static_cast<long long>(rows[r].size())) + " Zellen";
        }
        for (const std::string& cell : rows[r]) {
            if (cell.find_first_of(";\r\n") != std::string::npos) {
                return "Zeile " + N(static_cast<long long>(r)) + ": Zelle mit Trenner oder " +
                       "Zeilenende";
            }
        }
    }
    try {
        if (ReadZeilenDatei(BuildZeilenDatei(rows, colCount, kTrenner), colCount, kTrenner,
                            kWhat) != rows) {
            return "wieder gesichert und gelesen gibt andere Zeilen";
        }
    } catch (const std::exception& e) {
        return std::string("wieder gesichert: ") + e.what();
    }
    return {};
}

class ZeilenDateiCheck : public ReaderCheck {
public:
    bool Text() const override { return true; }
    std::size_t ManyLines() const override { return kMaxZeilen; }

    std::vector<MutSeed> Seeds() override {
        // The timetable layout: Gruppe, Code, Typ, Text, Position.
        const TZeilen fpl = {{"", "6", "Zeit", "Uhrzeit", "9"},
                             {"05000", "05", "Bhf", "Adorf", "100"},
                             {"05001", "05", "Gleis", "1", "120"},
                             {"05002", "05", "Gleis", "2", "140"},
                             {"05000", "05", "Rand", "", "160"},
                             {"", "", "", "", ""},
                             {"06901", "06", "Sekt", "Strecke \xC3\xBC", "300"}};
        // The automatic route table: Zug, Block, Route V, Route R.
        const TZeilen aur = {
            {"999", "7", "90001", "90002"}, {"5", "007", "", "90100"}, {"12", "3", "4711", "0"}};
        return {{"Bildfahrplan", BuildZeilenDatei(fpl, 5, kTrenner), {}},
                {"Autorouten", BuildZeilenDatei(aur, 4, kTrenner), {}}};
    }

    Verdict Check(std::string_view input) override {
        Verdict v;
        TZeilen rows;
        bool accepted5 = false;
        bool accepted4 = false;
        v.fault = CheckRows(input, 5, accepted5, rows);
        if (v.fault.empty()) {
            v.fault = CheckRows(input, 4, accepted4, rows);
        }
        if (v.fault.empty() && accepted4 != accepted5) {
            v.fault = "mit vier und fünf Spalten verschieden beurteilt";
        }
        v.accepted = accepted4;
        if (!v.fault.empty() || !accepted4) {
            return v;
        }
        // The automatic route table on what was read: every answer a run from 90000 up, or 0.
        std::vector<TAutoRouteZeile> table;
        for (const auto& r : rows) {
            table.push_back({r[0], r[1], r[2], r[3]});
        }
        for (const int zug : {5, 12, 999, 0, -1}) {
            for (const int block : {7, 3, 0, -1, 600}) {
                for (const bool forward : {true, false}) {
                    const int run = FindAutoRoute(table, zug, block, forward);
                    if (run != 0 && run < kErsteAutoRoute) {
                        v.fault =
                            "Autoroute " + N(run) + " für Zug " + N(zug) + " in Block " + N(block);
                        return v;
                    }
                }
            }
        }
        return v;
    }
};

} // namespace

std::unique_ptr<ReaderCheck> MakeZeilenDateiCheck() {
    return std::make_unique<ZeilenDateiCheck>();
}

} // namespace varex::test
