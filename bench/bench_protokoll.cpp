// The operator's journal at a year of a club's operation: 100,000 entries (commands, releases
// with and without counting, faults, loads over 300 days) written by the journal's own writer,
// then the window "Protokoll" offscreen: reading and checking the file, opening the window, and
// each filter (releases with counting, faults, a day, a search by element and by word). Each
// must stay within half a second on a machine of this class; the times are printed, and the run
// fails (exit 1) when one does not.
//
//   bench_protokoll [entries]          (a release build: cmake -DCMAKE_BUILD_TYPE=Release)
#include "commands/betriebsprotokoll.h"
#include "data/protokoll_datei.h"
#include "data/protokoll_schreiber.h"
#include "panel/protokoll.h"
#include "panel/protokoll_modell.h"
#include "platform/append_file.h"
#include "platform/convert.h"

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
    const auto report = [&ok](const char* what, double ms) {
        std::printf("  %-44s %7.1f ms%s\n", what, ms, ms > 500 ? "  ZU LANGSAM" : "");
        ok = ok && ms <= 500;
    };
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
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
