// The converted file is a layout data file of the current version: the control program's
// checker accepts it and its loader reads the converted fields back.
#include "altdatei.h"
#include "converter/umsetzen.h"
#include "data/datafile.h"
#include "data/layoutwindows.h"
#include "data/varexallg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace varex;
using namespace varex::test;
namespace fs = std::filesystem;

namespace {

class ZeilenFenster : public NoLayoutWindows {
public:
    // The rows 1 and up of the loaded push-button table.
    void TasterTableLoaded() override {
        for (int i = 1; i < TastenBefehlTab.Length(); ++i) {
            const TvarexTastenBefehl& row = std::as_const(TastenBefehlTab)[i];
            zeilen.emplace_back(row.Taste.str(), row.Befehl.str());
        }
    }
    std::vector<std::pair<std::string, std::string>> zeilen;
};

void TabellenLeeren() {
    for (auto* t : {&AnzHGleise, &AnzWeichen, &AnzStrecken, &AnzSignale, &AnzStrassen, &AnzSonstige,
                    &AnzBahnUG, &AnzGleise, &AnzTrenn, &AnzTastenBefehle, &AnzSondertasten}) {
        *t = 0;
    }
    SignalTab.Clear();
    StrassenTab.Clear();
    SonstTab.Clear();
    BahnUGTab.Clear();
    GleisTab.Clear();
    TastenBefehlTab.Clear();
    SondertastenTab.Clear();
}

} // namespace

TEST(UmgesetzteDatei, BestehtDiePruefungDesSteuerprogramms) {
    for (std::uint32_t seed : {21u, 22u}) {
        const AltDatei d = StimmigeZufallsdatei(seed, 3, 1, 0, 2, 4, 6, 2);
        const std::string alt = d.Bytes();
        const Pruefung0 p = PruefeDatei0(alt);
        ASSERT_TRUE(p.ok()) << p.meldung;
        const std::string neu = UmsetzenInhalt(alt, p);
        LayoutFileSections s;
        ASSERT_NO_THROW(s = CheckLayoutFile(neu));
        EXPECT_EQ(s.size, neu.size());
        EXPECT_EQ(s.count[7], 3);  // signals
        EXPECT_EQ(s.count[10], 2); // level crossings
        EXPECT_EQ(s.count[13], 6); // push-button rows
    }
    const AltDatei leer;
    const std::string neu = UmsetzenInhalt(leer.Bytes(), PruefeDatei0(leer.Bytes()));
    EXPECT_EQ(neu.size(), kEmptyLayoutFileBytes);
    EXPECT_NO_THROW(CheckLayoutFile(neu));
}

TEST(UmgesetzteDatei, LaedtImSteuerprogramm) {
    AltDatei d;
    std::string& zug = d.zuege[2]; // train 3
    Put16(zug, 0, 3);
    PutStr(zug, 2, 16, "Lok 3");
    PutStr(zug, 19, 6, "4711");
    Put16(zug, 38, 200);   // Min
    Put16(zug, 40, 1200);  // Max
    Put16(zug, 92, 55);    // Len
    Put16(zug, 116, 12);   // Block[1]
    Put32(zug, 200, 3600); // Betr
    Put16(d.bloecke[16], 0, 17);
    PutStr(d.bloecke[16], 102, 3, "30");
    PutStr(d.bloecke[16], 106, 6, "3");
    d.signale.assign(1, std::string(140, '\0'));
    PutStr(d.signale[0], 124, 3, "30");
    PutStr(d.signale[0], 128, 6, "F1");
    d.tasten.assign(3, std::string(37, '\0'));
    PutStr(d.tasten[0], 0, 10, "Schl\xFCssel");
    PutStr(d.tasten[1], 0, 10, "00120045");
    PutStr(d.tasten[1], 11, 25, "F,30F1-30A2");
    PutStr(d.tasten[2], 0, 10, "00130001");
    PutStr(d.tasten[2], 11, 25, "#STEIN");
    Put16(d.pult, 210, 5); // Rte
    Put16(d.pult, 212, 7); // FstH
    Put16(d.pult, 218, 9); // LInAct
    Put8(d.pult, 220, 1);  // SigAnz

    const fs::path dir = fs::temp_directory_path() / ("varex_laden_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string pfad = (dir / "Anlage.dat").string();
    std::ofstream(pfad, std::ios::binary) << d.Bytes();
    ASSERT_TRUE(UmsetzeDatei(pfad).ok());

    TabellenLeeren();
    ZeilenFenster fenster;
    ASSERT_TRUE(LoadData(pfad, true, fenster));
    EXPECT_EQ(ZugTab[3].Name, "Lok 3");
    EXPECT_EQ(ZugTab[3].NrFpl, "4711");
    EXPECT_EQ(ZugTab[3].NrFplAlt, "4711");
    EXPECT_EQ(ZugTab[3].Min, 200);
    EXPECT_EQ(ZugTab[3].Max, 1200);
    EXPECT_EQ(ZugTab[3].Len, 55);
    EXPECT_EQ(ZugTab[3].Block[1], 12);
    EXPECT_EQ(ZugTab[3].Betr, 3600);
    EXPECT_TRUE(ZugTab[4].Name.empty());
    EXPECT_EQ(BlockTab[17].Bereich, "30");
    EXPECT_EQ(BlockTab[17].Gleis, "3");
    EXPECT_EQ(AnzSignale, 1);
    EXPECT_EQ(SignalTab[0].Bez, "F1");
    EXPECT_EQ(AnzStrassen, 0);
    EXPECT_EQ(AnzTastenBefehle, 3);
    EXPECT_EQ(TastenBefehlTab[0].Taste, "");
    EXPECT_EQ(fenster.zeilen, (std::vector<std::pair<std::string, std::string>>{
                                  {"00120045", "F,30F1-30A2"}, {"00130001", "#STEIN"}}));
    EXPECT_EQ(Stellpult.Rte, 5);
    EXPECT_EQ(Stellpult.lRte, 0);
    EXPECT_EQ(Stellpult.Fpl, 0);
    EXPECT_EQ(Stellpult.lFpl, 0);
    EXPECT_EQ(Stellpult.FstH, 7);
    EXPECT_EQ(Stellpult.LInAct, 9);
    EXPECT_EQ(Stellpult.SigAnz, 1);
    EXPECT_EQ(SchalterTab[1000].bEin, 1);

    TabellenLeeren();
    fs::remove_all(dir);
}
