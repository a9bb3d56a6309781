// The operator's journal at a year of a club's operation: 100,000 entries (commands, releases
// with and without counting, faults, loads over 300 days) written by the journal's own writer,
// then the window "Protokoll" offscreen: reading and checking the file, opening the window, and
// each filter (releases with counting, faults, a day, a search by element and by word). Each
// must stay within half a second on a machine of this class. Then the same journal with every
// other line damaged (a digit of its time changed, as an editor or a re-encoding leaves it): the
// journal opened at a load (damage found and noted), opened again (the damage known), and the
// window opened on it, each within a second; the file grows by one entry "Protokollbruch", not
// by a copy of the damage. The times are printed, and the run fails (exit 1) when one is over.
//
//   bench_protokoll [entries]          (a release build: cmake -DCMAKE_BUILD_TYPE=Release)
#include "commands/betriebsprotokoll.h"
#include "data/protokoll_datei.h"
#include "data/protokoll_schreiber.h"
#include "panel/protokoll.h"
#include "panel/protokoll_modell.h"
#include "platform/append_file.h"
#include "platform/convert.h"
#include "platform/filereplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using namespace varex;
using Clock = std::chrono::steady_clock;

double Ms(const std::function<void()>& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Entry i of a year: 300 days, the commands of a club evening each.
ProtokollEintrag Entry(long i, long n) {
    static const char* const kWords[] = {"10N1.20N1", "WU,10W1",  "SBE,10N2", "FA,20N1",
                                         "10N2.20N2", "WU,20W2",  "UA,30U1",  "BE,10N1",
                                         "ZN,10B1",   "FHA,20N1", "AZG,10B4", "WHU,10W3"};
    ProtokollEintrag e;
    const long day = i * 300 / n;
    const long second = (i * 300 % n) * 86400 / n;
    e.zeit = IntToStrZero(1 + day % 28, 2) + "." + IntToStrZero(1 + day / 28, 2) + ".2026 " +
             IntToStrZero(second / 3600, 2) + ":" + IntToStrZero(second / 60 % 60, 2) + ":" +
             IntToStrZero(second % 60, 2);
    const std::string word = kWords[i % 12];
    e.befehl = word;
    e.antwort = word;
    e.quelle = i % 7 == 0 ? "Zuglauf" : i % 5 == 0 ? "Symbol" : "Tastatur";
    e.art = "ausgeführt";
    if (i % 97 == 0) {
        e.art = kArtStoerung;
        e.quelle = "Programm";
        e.befehl.clear();
        e.antwort = "Kurzschluss: KZ" + std::to_string(1 + i % 5);
    } else if (i % 12 >= 9) {
        e.art = i % 3 == 0 ? kArtGeprueft : "KF2 ausgeführt";
        e.freigabe = kMitZaehlung;
        e.zw = ZwText(static_cast<int>(i / 12 % 10000)) + ">" +
               ZwText(static_cast<int>((i / 12 + 1) % 10000));
    }
    return e;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long n = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("varex_bench_protokoll_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string layout = (dir / "Jahr.dat").string();

    const double write = Ms([&] {
        ProtokollSchreiber w(ProtokollPfad(layout), "Jahr.dat", [] { return std::string(); });
        for (long i = 0; i < n; ++i) {
            w.Einreihen(Entry(i, n));
        }
        w.Flush();
    });
    std::string bytes;
    int error = 0;
    ReadFileFrom(ProtokollPfad(layout), 0, bytes, error);
    std::printf("%ld Einträge, %.1f MB, geschrieben in %.0f ms\n", n,
                static_cast<double>(bytes.size()) / 1e6, write);

    bool ok = true;
    const auto within = [&ok](const char* what, double ms, double limit) {
        std::printf("  %-44s %7.1f ms%s\n", what, ms, ms > limit ? "  ZU LANGSAM" : "");
        ok = ok && ms <= limit;
    };
    const auto report = [&within](const char* what, double ms) { within(what, ms, 500); };
    report("lesen und prüfen (Laden der Anlage)", Ms([&] {
               const ProtokollLeser l = LiesProtokoll(bytes);
               if (!l.Schaeden().empty() || static_cast<long>(l.Eintraege().size()) != n) {
                   std::printf("    falsch gelesen\n");
               }
           }));

    TBetriebsprotokoll journal([](std::function<void()> f) { f(); });
    NoteProgramEvent(ProgramEvent::LayoutLoaded, layout);
    journal.Flush();
    TfProtokoll* f = nullptr;
    report("Fenster öffnen", Ms([&] {
               f = new TfProtokoll(&journal);
               f->show();
               QApplication::processEvents();
           }));
    report("Filter: Freigaben mit Zählung", Ms([&] {
               f->cbAuswahl->setCurrentIndex(1);
               QApplication::processEvents();
           }));
    report("Filter: Störungen", Ms([&] {
               f->cbAuswahl->setCurrentIndex(2);
               QApplication::processEvents();
           }));
    f->cbAuswahl->setCurrentIndex(0);
    report("Filter: ein Tag", Ms([&] {
               f->edTag->setDate(QDate(2026, 3, 15));
               f->cbTag->setChecked(true);
               QApplication::processEvents();
           }));
    f->cbTag->setChecked(false);
    report("Suche nach einem Element (10W1)", Ms([&] {
               f->edSuche->setText("10W1");
               QApplication::processEvents();
           }));
    report("Suche nach einem Wort (kurzschluss)", Ms([&] {
               f->edSuche->setText("kurzschluss");
               QApplication::processEvents();
           }));
    report("ein neuer Eintrag im offenen Fenster", Ms([&] {
               RecordCommand({.kind = CommandEvent::Kind::Executed, .line = "WU,10W1"});
               journal.Flush();
               f->Aktualisieren();
               QApplication::processEvents();
           }));
    std::printf("  angezeigt: %d von %zu\n", f->Modell().Angezeigt(), f->Modell().Gesamt());
    delete f;
    NoteProgramEvent(ProgramEvent::LayoutClosed);
    journal.Flush();

    // Every other line damaged.
    std::string damaged = bytes;
    long lines = 0;
    for (std::size_t at = damaged.find('\n') + 1; at < damaged.size();
         at = damaged.find('\n', at) + 1) {
        if (++lines % 2 == 0) {
            damaged[at + 10] = damaged[at + 10] == '1' ? '2' : '1';
        }
    }
    const std::string path = ProtokollPfad(layout);
    std::filesystem::remove(path);
    ReplaceFile(path, damaged);
    std::printf("%ld Zeilen beschädigt\n", lines / 2);
    std::size_t schaeden = 0;
    within("geladen: Schäden gefunden und vermerkt", Ms([&] {
               ProtokollSchreiber w(path, "Jahr.dat", [] { return std::string(); });
               schaeden = w.Eroeffnet().schaeden.size();
               w.Flush();
           }),
           1000);
    const std::size_t grown = ReadWholeFile(path).size() - damaged.size();
    std::printf("    %zu Schäden, die Datei wuchs um %.1f kB\n", schaeden,
                static_cast<double>(grown) / 1e3);
    ok = ok && schaeden == static_cast<std::size_t>(lines / 2) && grown < damaged.size() / 10;
    within("wieder geladen: Schäden bekannt", Ms([&] {
               ProtokollSchreiber w(path, "Jahr.dat", [] { return std::string(); });
               schaeden = w.Eroeffnet().schaeden.size();
           }),
           1000);
    ok = ok && schaeden == 0;
    NoteProgramEvent(ProgramEvent::LayoutLoaded, layout);
    journal.Flush();
    within("Fenster öffnen", Ms([&] {
               f = new TfProtokoll(&journal);
               f->show();
               QApplication::processEvents();
           }),
           1000);
    delete f;
    NoteProgramEvent(ProgramEvent::LayoutClosed);
    journal.Flush();
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
