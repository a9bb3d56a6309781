/*
 * Turns the train-run table into text rows for the station view and the start list, starts the
 * trains whose runs are marked "F", and works out the model clock's starting time. The row
 * builders only read the table handed in and convert its Windows-1252 texts to UTF-8;
 * BahnhofZeilen then filters what FahrplanZeilen built. FahrplanZuegeStarten alone changes shared
 * state, BlockTab and ZugTab, and holds the layout lock while doing so. The hour read by
 * FahrplanStartStunde is range-checked only in FahrplanStartzeit.
 */
#include "timetable/zuglauf_fahrplan.h"

#include "data/bildfpl_tab.h"
#include "data/block_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"

#include <algorithm>

namespace varex {

namespace {

std::string Text(std::string_view record) {
    return Win1252ToUtf8(record);
}

// Cuts a caller's count to the table, so the loops index existing runs only: with 10 runs, -1
// gives 0 and 12 gives 10.
int Anzahl(const GrowTable<TvarexZNummer>& laeufe, int count) {
    return std::clamp(count, 0, laeufe.Length());
}

// The stored step count gets the same cut, so a count larger than the step table cannot lead past
// its end.
int Schritte(const TvarexZNummer& lauf) {
    return std::clamp<int>(lauf.ZLaufAnzahl, 0, lauf.ZLauf.Length());
}

} // namespace

std::vector<TBhfZeile> FahrplanZeilen(const GrowTable<TvarexZNummer>& laeufe, int count) {
    std::vector<TBhfZeile> zeilen;
    const int n = Anzahl(laeufe, count);
    for (int r = 0; r < n; ++r) {
        const TvarexZNummer& lauf = laeufe[r];
        if (lauf.Num >= kErsterAutoLauf) {
            continue;
        }
        // halt is set while a stop still waits for its row, and bhf is the index of that stop's
        // step.
        bool halt = false;
        int bhf = 0;
        const int schritte = Schritte(lauf);
        for (int i = 0; i < schritte; ++i) {
            const TvarexZLauf& s = lauf.ZLauf[i];
            if (s.Typ == "RfA" || s.Typ == "RfE") {
                continue;
            }
            // Before the first "Bhf" this is merely step 0; the branches below use it only with
            // halt set, when bhf is a real stop.
            const TvarexZLauf& stop = lauf.ZLauf[bhf];
            if (halt && s.Typ == "Fst") {
                // Looks at the step directly before, even an "RfA" or "RfE" that the loop passed
                // over: after "Bhf" with code 12 and "RfA" with code 7, the row gets 7.
                const int vorher = i > 0 ? lauf.ZLauf[i - 1].Code : 0;
                zeilen.push_back({IntToStr(vorher), Text(stop.Bezeichnung.view()),
                                  Text(s.Zeit.view()), "", Text(lauf.Nach.view()),
                                  Text(stop.Gleis.view()), IntToStr(lauf.Num), Text(lauf.Kz.view()),
                                  Text(lauf.Name.view())});
                halt = false;
            } else if (halt && (s.Typ == "ZN" || s.Typ == "End")) {
                zeilen.push_back({IntToStr(stop.Code), Text(stop.Bezeichnung.view()),
                                  Text(stop.Zeit.view()), "A", Text(lauf.Von.view()),
                                  Text(stop.Gleis.view()), IntToStr(lauf.Num), Text(lauf.Kz.view()),
                                  Text(lauf.Name.view())});
                halt = false;
            }
            // Tested after the row branches, so a stop is served by later steps only. Of two "Bhf"
            // steps in a row the second replaces the first, which gets no row.
            if (s.Typ == "Bhf") {
                halt = true;
                bhf = i;
            }
        }
    }
    return zeilen;
}

std::vector<TBhfZeile> BahnhofZeilen(const std::vector<TBhfZeile>& zeilen, std::string_view code) {
    std::vector<TBhfZeile> out;
    for (const TBhfZeile& z : zeilen) {
        // Compares text, not numbers: "7" does not match "07".
        if (z[bsCode] == code) {
            out.push_back(z);
        }
    }
    return out;
}

std::vector<TFplZugZeile> FplZugZeilen(const GrowTable<TvarexZNummer>& laeufe, int count) {
    std::vector<TFplZugZeile> zeilen;
    const int n = Anzahl(laeufe, count);
    for (int r = 0; r < n; ++r) {
        const TvarexZNummer& lauf = laeufe[r];
        if (!(lauf.St == "F")) {
            continue;
        }
        const int schritte = Schritte(lauf);
        TFplZugZeile z;
        z.Block = schritte >= 1 ? IntToStr(lauf.ZLauf[0].Block) : "";
        z.Typ = Text(lauf.Kz.view());
        z.Name = Text(lauf.Name.view());
        z.Zeit = schritte >= 2 ? Text(lauf.ZLauf[1].Zeit.view()) : "";
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

std::string FahrplanNummer(int num) {
    return IntToStrZero(num, 5);
}

std::vector<TFplStartZug> FahrplanZuegeStarten(const GrowTable<TvarexZNummer>& laeufe, int count) {
    std::vector<TFplStartZug> gestartet;
    LayoutGuard guard(LayoutLock());
    const int n = Anzahl(laeufe, count);
    for (int r = 0; r < n; ++r) {
        const TvarexZNummer& lauf = laeufe[r];
        if (!(lauf.St == "F") || Schritte(lauf) < 1) {
            continue;
        }
        const int b = lauf.ZLauf[0].Block;
        if (!TBlockTab::InRange(b)) {
            continue;
        }
        // Block and train index are each checked before use and before the first write, so a
        // skipped run leaves both tables untouched.
        TvarexBlock& block = BlockTab[b];
        const int t = block.Zug;
        if (!TZugTab::InRange(t)) {
            continue;
        }
        const std::string nummer = FahrplanNummer(lauf.Num);
        TvarexZug& zug = ZugTab[t];
        // If two marked runs begin in the same block, the later one's number replaces the earlier
        // one's and the train appears twice in the result.
        zug.NrFpl = nummer;
        zug.bFpl = 1;
        zug.bRoute = 0;
        zug.Pos = 0;
        block.ZugNr = nummer;
        gestartet.push_back({t, b, zug.NrFpl.str()});
    }
    return gestartet;
}

bool FahrplanStartStunde(const GrowTable<TvarexBildfplZeile>& zeilen, int count, int& stunde) {
    // On false, stunde keeps the caller's value.
    if (count < 2 || zeilen.Length() < 2) {
        return false;
    }
    stunde = StrToIntDef(zeilen[1].Code.view(), 6);
    return true;
}

TDateTime FahrplanStartzeit(int stunde) {
    if (stunde < 1 || stunde > 24) {
        return EncodeTime(6, 0, 0, 0);
    }
    // Hour 1 gives 00:57 and hour 24 gives 23:57; the check above keeps hour - 1 within 0..23.
    return EncodeTime(stunde - 1, 57, 0, 0);
}

} // namespace varex
