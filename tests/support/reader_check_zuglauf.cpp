// The train-run file's reader under any input: LoadZlf over a table that holds runs, the
// table checked and written back.
#include "data/zuglaeufe_tab.h"
#include "data/zuglauf_datei.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "support/reader_checks.h"
#include "support/scripted_prompter.h"

#include <cstdio>
#include <fstream>

namespace varex::test {

namespace {

std::string N(long long v) {
    return std::to_string(v);
}

TvarexZLauf Step(const char* typ, const char* bez, int code, const char* gleis, int block,
                 const char* ri, int tempo, const char* zeit, int halt, const char* fpl) {
    TvarexZLauf s{};
    s.Typ = typ;
    s.Bezeichnung = bez;
    s.Code = static_cast<std::int16_t>(code);
    s.Gleis = gleis;
    s.Block = static_cast<std::int16_t>(block);
    s.Ri = ri;
    s.Tempo = static_cast<std::int16_t>(tempo);
    s.Zeit = zeit;
    s.Halt = static_cast<std::int16_t>(halt);
    s.Fpl = fpl;
    return s;
}

// Three runs: a train run with every kind of step, a timetable run, and one without steps.
GrowTable<TvarexZNummer> SeedRuns() {
    GrowTable<TvarexZNummer> runs;
    TvarexZNummer& a = runs.Append();
    a.Num = 4711;
    a.Kz = "RE";
    a.Von = "Adorf";
    a.Nach = "Beheim";
    a.Name = "Frühzug";
    for (const TvarexZLauf& s :
         {Step("Bhf", "Adorf", 0, "1", 7, "V", 5, "", 2, ""),
          Step("Fst", "10A-10B", 1, "", 7, "", 0, "", 0, "n"),
          Step("FsU", "", 0, "1", 3, "", 0, "", 0, ""),
          Step("Bh2", "", 3, "", 7, "R", 8, "", 1, ""),
          Step("ZN", "4712", 0, "", 0, "", 0, "", 0, ""),
          Step("RfA", "", 0, "", 0, "R", 3, "", 1, ""), Step("RfE", "", 0, "", 0, "", 0, "", 0, ""),
          Step("EK", "", 5, "", 0, "", 2, "", 1, ""),
          Step("End", "", 0, "", 0, "", 0, "", 0, "")}) {
        a.ZLauf.Append(s);
    }
    a.ZLaufAnzahl = static_cast<std::int16_t>(a.ZLauf.Length());
    TvarexZNummer& b = runs.Append();
    b.Num = 90001;
    b.Kz = "ICE";
    b.St = "F";
    for (const TvarexZLauf& s : {Step("Bhf", "Adorf", 5, "3", 3, "", 9, "06:15", 1, "3"),
                                 Step("Fst", "", 0, "", 3, "", 0, "", 0, "901"),
                                 Step("Bhf", "Beheim", 6, "1", 7, "", 0, "07:02", 0, "1"),
                                 Step("End", "", 0, "", 0, "", 0, "", 0, "")}) {
        b.ZLauf.Append(s);
    }
    b.ZLaufAnzahl = static_cast<std::int16_t>(b.ZLauf.Length());
    TvarexZNummer& c = runs.Append();
    c.Num = -1;
    c.Name = "leer";
    return runs;
}

// The table with the countdowns of its steps, as one comparable text.
std::string TableImage() {
    LayoutGuard guard(LayoutLock());
    std::string s = BuildZlf(ZugLaeufe, ZugLaeufe.Length()) + "|" + N(AnzZugLaeufe);
    for (const TvarexZNummer& z : ZugLaeufe) {
        for (const TvarexZLauf& l : z.ZLauf) {
            s += "," + N(l.HaltRest);
        }
    }
    return s;
}

class ZuglaufCheck : public ReaderCheck {
public:
    ZuglaufCheck() : folder_("zlf_check") {
        const GrowTable<TvarexZNummer> runs = SeedRuns();
        oldSteps_[0] = runs[0].ZLauf.Length();
        oldSteps_[1] = runs[1].ZLauf.Length();
    }
    ~ZuglaufCheck() override {
        ChangeZugLaeufe([](GrowTable<TvarexZNummer>& runs) { runs.Clear(); });
    }

    std::vector<MutSeed> Seeds() override {
        std::vector<MutSeed> seeds;
        const GrowTable<TvarexZNummer> runs = SeedRuns();
        seeds.push_back(Seed("drei Zugläufe", BuildZlf(runs, runs.Length())));
        seeds.push_back(Seed("ein Zuglauf", BuildZlf(runs, 1)));
        seeds.push_back(Seed("keine Zugläufe", BuildZlf(runs, 0)));
        return seeds;
    }

    Verdict Check(std::string_view input) override {
        Verdict v;
        // The table the file replaces: two runs whose steps count down.
        ChangeZugLaeufe([](GrowTable<TvarexZNummer>& runs) {
            runs = SeedRuns();
            runs.SetLength(2);
            for (TvarexZNummer& z : runs) {
                for (int s = 0; s < z.ZLauf.Length(); ++s) {
                    z.ZLauf[s].HaltRest = static_cast<std::int16_t>(100 + s);
                }
            }
        });
        const std::string before = TableImage();
        const std::string path = folder_.Path("laeufe.zlf");
        std::remove(path.c_str());
        std::ofstream(path, std::ios::binary)
            .write(input.data(), static_cast<std::streamsize>(input.size()));
        ScriptedPrompter prompter;
        try {
            v.accepted = LoadZlf(path);
        } catch (const std::exception& e) {
            v.fault = std::string("LoadZlf: ") + e.what();
            return v;
        }
        if (!v.accepted) {
            if (TableImage() != before) {
                v.fault = "abgewiesene Datei hat die Tabelle verändert";
            } else if (prompter.messages.size() != 1 ||
                       (prompter.messages[0].rfind(
                            "Zuglauf-Daten: Die Datei ist beschädigt und wird nicht geladen. ",
                            0) != 0 &&
                        !(input.empty() &&
                          prompter.messages[0] ==
                              "Zuglauf-Daten: Die Datei ist leer und wird nicht geladen."))) {
                v.fault = "abgewiesen ohne ihre Meldung: " +
                          (prompter.messages.empty() ? std::string("keine") : prompter.messages[0]);
            }
            return v;
        }
        LayoutGuard guard(LayoutLock());
        if (AnzZugLaeufe != ZugLaeufe.Length()) {
            v.fault = "Anzahl " + N(AnzZugLaeufe) + ", Tabelle " + N(ZugLaeufe.Length());
            return v;
        }
        for (int r = 0; r < ZugLaeufe.Length(); ++r) {
            const TvarexZNummer& z = ZugLaeufe[r];
            if (z.ZLaufAnzahl != z.ZLauf.Length()) {
                v.fault = "Zuglauf " + N(r) + ": Schrittzahl " + N(z.ZLaufAnzahl) + ", Schritte " +
                          N(z.ZLauf.Length());
                return v;
            }
            for (int s = 0; s < z.ZLauf.Length(); ++s) {
                const int kept = r < 2 && s < oldSteps_[r] ? 100 + s : 0;
                if (z.ZLauf[s].HaltRest != kept) {
                    v.fault = "Zuglauf " + N(r) + ", Schritt " + N(s) + ": Restzeit " +
                              N(z.ZLauf[s].HaltRest) + " statt " + N(kept);
                    return v;
                }
            }
        }
        // Saved again: the same bytes, which the reader takes again.
        try {
            if (BuildZlf(ZugLaeufe, AnzZugLaeufe) != input) {
                v.fault = "wieder gesichert gibt andere Bytes";
            }
        } catch (const std::exception& e) {
            v.fault = std::string("wieder gesichert: ") + e.what();
        }
        return v;
    }

private:
    static MutSeed Seed(const std::string& name, std::string bytes) {
        MutSeed seed{name, std::move(bytes), {}};
        // The run count and each run's step count.
        seed.fields.push_back({0, 2, kZlfRunHeaderBytes, 0});
        std::size_t at = 2;
        while (at + kZlfRunHeaderBytes <= seed.bytes.size()) {
            const std::size_t countAt = at + kZlfRunHeaderBytes - 2;
            seed.fields.push_back({countAt, 2, kZlfStepBytes, 0});
            const auto steps = static_cast<std::uint16_t>(
                static_cast<unsigned char>(seed.bytes[countAt]) |
                (static_cast<unsigned char>(seed.bytes[countAt + 1]) << 8));
            seed.fields.push_back({at + 4, 1, 0, 0}); // a length byte
            at += kZlfRunHeaderBytes + steps * kZlfStepBytes;
        }
        return seed;
    }

    TempFolder folder_;
    int oldSteps_[2] = {0, 0}; // steps of the two runs the file replaces
};

} // namespace

std::unique_ptr<ReaderCheck> MakeZuglaufCheck() {
    return std::make_unique<ZuglaufCheck>();
}

} // namespace varex::test
