#include "umsetzen_check.h"

#include "altdatei.h"
#include "converter/umsetzen.h"
#include "converter/varexallg0.h"
#include "data/datafile.h"
#include "data/stellpult.h"
#include "data/zugspeicher_pos.h"
#include "platform/filereplace.h"

#include <cstdio>
#include <fstream>

namespace varex::test {

namespace {

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The records of a checked previous-version file, as altdatei.h keeps them.
AltDatei Zerlegen(std::string_view datei, const Pruefung0& p) {
    AltDatei d;
    auto teil = [&](Abschnitt a, std::vector<std::string>& saetze) {
        const AbschnittLage& lage = p.lage[static_cast<std::size_t>(a)];
        const std::size_t groesse = Abschnitte[static_cast<std::size_t>(a)].groesse0;
        saetze.resize(static_cast<std::size_t>(lage.anzahl));
        for (std::size_t i = 0; i < saetze.size(); ++i) {
            saetze[i] = std::string(datei.substr(lage.start + i * groesse, groesse));
        }
    };
    teil(Abschnitt::Bloecke, d.bloecke);
    teil(Abschnitt::Melder, d.melder);
    teil(Abschnitt::Weichen, d.weichen);
    teil(Abschnitt::Strecken, d.strecken);
    teil(Abschnitt::Zuege, d.zuege);
    teil(Abschnitt::Signale, d.signale);
    teil(Abschnitt::Strassen, d.strassen);
    teil(Abschnitt::Sonstige, d.sonstige);
    teil(Abschnitt::BahnUeber, d.bahnue);
    teil(Abschnitt::Gleise, d.gleise);
    teil(Abschnitt::Trennstellen, d.trenn);
    teil(Abschnitt::Tastenbefehle, d.tasten);
    teil(Abschnitt::Sondertasten, d.sonder);
    std::vector<std::string> einzeln;
    teil(Abschnitt::Stellpult, einzeln);
    d.pult = einzeln.at(0);
    teil(Abschnitt::ZugSpeicherPos, einzeln);
    d.zugSpeicher = einzeln.at(0);
    teil(Abschnitt::Schalter, d.schalter);
    return d;
}

void Schreiben(const std::string& path, std::string_view bytes) {
    std::remove(path.c_str());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class UmsetzenCheck : public ReaderCheck {
public:
    UmsetzenCheck(int filesEvery, int modelEvery)
        : folder_("umsetzen_check"), filesEvery_(filesEvery), modelEvery_(modelEvery) {}

    std::vector<MutSeed> Seeds() override {
        const AltDatei zufall = StimmigeZufallsdatei(42, 3, 2, 2, 1, 2, 4, 2);
        AltDatei leer;
        return {Seed("Zufallsdatei", zufall.Bytes()), Seed("leere Datei", leer.Bytes())};
    }

    Verdict Check(std::string_view input) override {
        Verdict v;
        const Pruefung0 p = PruefeDatei0(input);
        v.accepted = p.ok();
        if (!p.ok()) {
            if (!(p.meldung == MeldungFalscheVersion ||
                  (StartsWith(p.meldung, "Datei beschädigt: ") &&
                   EndsWith(p.meldung, " Die Datei wurde nicht umgesetzt.")))) {
                v.fault = "abgewiesen ohne ihre Meldung: " + p.meldung;
            }
        } else {
            v.fault = CheckConverted(input, p, converted_++ % modelEvery_ == 0);
        }
        if (v.fault.empty() && ++inputs_ % filesEvery_ == 0) {
            v.fault = CheckFile(input, p);
        }
        return v;
    }

private:
    static MutSeed Seed(const std::string& name, std::string bytes) {
        MutSeed seed{name, std::move(bytes), {}};
        const Pruefung0 p = PruefeDatei0(seed.bytes);
        for (std::size_t i = 0; i < AnzahlAbschnitte; ++i) {
            if (Abschnitte[i].gezaehlt()) {
                seed.fields.push_back({p.lage[i].start - 4, 4, Abschnitte[i].groesse0, 0});
            }
        }
        return seed;
    }

    // The current file made of an accepted one.
    static std::string CheckConverted(std::string_view input, const Pruefung0& p, bool model) {
        std::string neu;
        try {
            neu = UmsetzenInhalt(input, p);
        } catch (const std::exception& e) {
            return std::string("UmsetzenInhalt: ") + e.what();
        }
        if (neu.size() != input.size() + 3206) { // 400 trains x 8 bytes and 6 bytes of desk
            return "umgesetzt " + std::to_string(neu.size()) + " Bytes lang";
        }
        if (model && neu != ErwarteteDatei(Zerlegen(input, p))) {
            return "umgesetzt nicht wie nach den Satzbildern";
        }
        // The control program reads it; it may still refuse a number of an element, which the
        // converter carries over as it stands, but never the file's structure.
        try {
            CheckLayoutFile(neu);
        } catch (const DataFileError& e) {
            if (std::string(e.what()).find(", Feld ") == std::string::npos) {
                return std::string("das Steuerprogramm weist die umgesetzte Datei ab: ") + e.what();
            }
        }
        return {};
    }

    // The whole conversion in a folder: a refused file stays as it is without an ".old" file;
    // a converted one holds the current file and its ".old" the original. Refused are the files
    // that PruefeDatei0 refuses and those whose converted file the control program's check
    // refuses, the latter with that check's message.
    std::string CheckFile(std::string_view input, const Pruefung0& p) {
        const std::string path = folder_.Path("anlage.dat");
        const std::string old = folder_.Path("anlage.old");
        Schreiben(path, input);
        std::remove(old.c_str());
        const UmsetzErgebnis r = UmsetzeDatei(path);
        std::string ladefehler;
        if (p.ok()) {
            try {
                CheckLayoutFile(UmsetzenInhalt(input, p));
            } catch (const DataFileError& e) {
                ladefehler = std::string(e.what()) + MeldungNichtUmgesetzt;
            }
        }
        if (r.ok() != (p.ok() && ladefehler.empty())) {
            return "UmsetzeDatei, PruefeDatei0 und die Ladeprüfung urteilen verschieden: " +
                   r.meldung;
        }
        if (!ladefehler.empty() && r.meldung != ladefehler) {
            return "abgewiesen ohne die Meldung der Ladeprüfung: " + r.meldung;
        }
        if (!r.ok()) {
            if (FileExists(old) || ReadWholeFile(path) != input) {
                return "abgewiesene Datei verändert";
            }
            return {};
        }
        if (ReadWholeFile(old) != input || ReadWholeFile(path) != UmsetzenInhalt(input, p)) {
            return "umgesetzte Datei oder .old nicht wie erwartet";
        }
        return {};
    }

    TempFolder folder_;
    int filesEvery_;
    int modelEvery_;
    int inputs_ = 0;
    int converted_ = 0;
};

} // namespace

std::unique_ptr<ReaderCheck> MakeUmsetzenCheck(int filesEvery, int modelEvery) {
    return std::make_unique<UmsetzenCheck>(filesEvery, modelEvery);
}

} // namespace varex::test
