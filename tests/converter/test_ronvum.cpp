#include "altdatei.h"
#include "converter/ronvum.h"
#include "platform/filereplace.h"
#include "platform/prompter.h"

#include "support/qt/qt_app.h"
#include "support/qt/widget_census.h"
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace varex;
using namespace varex::test;
namespace fs = std::filesystem;

namespace {

// Answers the file dialog from a script and records every message and dialog.
class SkriptPrompter : public Prompter {
public:
    std::deque<std::string> dateien; // answers of the open dialog; empty = cancel
    std::vector<std::string> meldungen;
    std::vector<MsgKind> arten;
    std::vector<FileDialogOptions> dialoge;
    bool sanduhrImDialog = false;

    void ShowMessage(const std::string& text) override {
        meldungen.push_back(text);
        arten.push_back(MsgKind::Information);
    }
    MsgResult MessageDlg(const std::string& text, MsgKind kind, MsgButtons) override {
        meldungen.push_back(text);
        arten.push_back(kind);
        return MsgResult::Ok;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileName(const FileDialogOptions& options, std::string& path) override {
        dialoge.push_back(options);
        sanduhrImDialog = QApplication::overrideCursor() != nullptr &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        if (dateien.empty()) {
            return false;
        }
        path = dateien.front();
        dateien.pop_front();
        return true;
    }
    bool SaveFileName(const FileDialogOptions&, std::string&) override { return false; }
};

class FensterTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        SetPrompter(&prompter_);
        dir_ = fs::temp_directory_path() / ("varex_ronvum_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        SetPrompter(nullptr);
        fs::remove_all(dir_);
    }
    std::string Pfad(const std::string& name) const { return (dir_ / name).string(); }
    static void Schreiben(const std::string& pfad, const std::string& bytes) {
        std::ofstream(pfad, std::ios::binary) << bytes;
    }
    void Klick(TForm1& f) {
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the cursor is normal again
    }
    SkriptPrompter prompter_;
    fs::path dir_;
};

} // namespace

TEST_F(FensterTest, AufbauDesFensters) {
    TForm1 f;
    EXPECT_EQ(f.windowTitle(), "Varex-Umsetzer");
    // The design's size; wider only where the face standing in for the form's font is wider.
    EXPECT_EQ(f.height(), 97);
    EXPECT_GE(f.width(), 268);
    EXPECT_EQ(f.BitBtn1->text(), "Daten umsetzen");
    EXPECT_EQ(f.Label1->text(), "Von Version 1.2 vom 20.06.2015");
    EXPECT_EQ(f.Label2->text(), QString::fromUtf8("Auf Version 1.2 vom 14.09.2015 und später"));
    EXPECT_EQ(f.dlgOpen.filter, "*.dat|*.dat");
    EXPECT_EQ(f.dlgOpen.defaultExt, "dat");
    EXPECT_EQ(f.dlgOpen.initialDir, QCoreApplication::applicationDirPath().toStdString());
}

// The census of the converter's window: no menu, one button, "Daten umsetzen" (the program
// windows' census: tests/app/test_window_census.cpp).
TEST_F(FensterTest, ZensusDesFensters) {
    TForm1 f;
    EXPECT_EQ(f.findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(ButtonCaptions(f), std::vector<std::string>{"Daten umsetzen"});
}

TEST_F(FensterTest, BeschriftungenWerdenNichtAbgeschnitten) {
    // Every label shows its whole text inside the window, whichever face stands in for the
    // form's font; the window is at least the design's size.
    TForm1 f;
    for (QLabel* l : {f.Label1, f.Label2}) {
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        EXPECT_LE(l->geometry().right(), f.width() - 1) << l->text().toStdString();
    }
    EXPECT_LE(f.BitBtn1->geometry().right(), f.width() - 1);
}

TEST_F(FensterTest, AbbrechenTutNichts) {
    TForm1 f;
    Klick(f);
    ASSERT_EQ(prompter_.dialoge.size(), 1u);
    EXPECT_TRUE(prompter_.sanduhrImDialog);
    EXPECT_TRUE(prompter_.meldungen.empty());
}

TEST_F(FensterTest, UmsetzenUndWeitereUmsetzungen) {
    const AltDatei d = StimmigeZufallsdatei(11, 1, 1, 1, 1, 1, 2, 2);
    Schreiben(Pfad("a.dat"), d.Bytes());
    Schreiben(Pfad("b.dat"), d.Bytes());
    TForm1 f;
    prompter_.dateien = {Pfad("a.dat"), Pfad("b.dat"), Pfad("a.dat")};
    Klick(f);
    Klick(f);
    Klick(f); // a.dat again: now of the current version
    ASSERT_EQ(prompter_.meldungen.size(), 3u);
    EXPECT_EQ(prompter_.meldungen[0],
              "Datei erfolgreich umgesetzt, die alte Datei hat nun die Endung .old");
    EXPECT_EQ(prompter_.meldungen[1], prompter_.meldungen[0]);
    EXPECT_EQ(prompter_.meldungen[2], "Falsche Dateiversion");
    EXPECT_EQ(ReadWholeFile(Pfad("a.dat")), ErwarteteDatei(d));
    EXPECT_EQ(ReadWholeFile(Pfad("b.dat")), ErwarteteDatei(d));
    EXPECT_EQ(ReadWholeFile(Pfad("a.old")), d.Bytes());
}

TEST_F(FensterTest, BackupFehlerAlsFehlermeldung) {
    const std::string alt = StimmigeZufallsdatei(12, 0, 0, 0, 0, 0, 0, 0).Bytes();
    Schreiben(Pfad("a.dat"), alt);
    Schreiben(Pfad("a.old"), "x");
    TForm1 f;
    prompter_.dateien = {Pfad("a.dat")};
    Klick(f);
    ASSERT_EQ(prompter_.meldungen.size(), 1u);
    EXPECT_EQ(prompter_.meldungen[0], "Kann Backup Datei nicht erzeugen\n" + Pfad("a.old") +
                                          " (Datei ist schon vorhanden, Ordner " + dir_.string() +
                                          ")");
    EXPECT_EQ(prompter_.arten[0], MsgKind::Error);
    EXPECT_EQ(ReadWholeFile(Pfad("a.dat")), alt);
    EXPECT_EQ(ReadWholeFile(Pfad("a.old")), "x");
}

TEST_F(FensterTest, BeschaedigteDateiAlsFehlermeldung) {
    const std::string alt = Zufallsdatei(13, 0, 0, 0, 0, 0, 0, 0).Bytes() + "Rest";
    Schreiben(Pfad("a.dat"), alt);
    TForm1 f;
    prompter_.dateien = {Pfad("a.dat")};
    Klick(f);
    ASSERT_EQ(prompter_.meldungen.size(), 1u);
    EXPECT_EQ(prompter_.meldungen[0], "Datei beschädigt: Sie ist 4 Bytes länger, als ihre "
                                      "Datensätze verlangen. Die Datei wurde nicht umgesetzt.");
    EXPECT_EQ(prompter_.arten[0], MsgKind::Error);
    EXPECT_EQ(ReadWholeFile(Pfad("a.dat")), alt);
    EXPECT_FALSE(FileExists(Pfad("a.old")));
}

TEST_F(FensterTest, VomSteuerprogrammAbgewieseneDateiAlsFehlermeldung) {
    AltDatei d;
    Put16(d.bloecke[204], 26, -1); // Index of block 205
    const std::string alt = d.Bytes();
    Schreiben(Pfad("a.dat"), alt);
    TForm1 f;
    prompter_.dateien = {Pfad("a.dat")};
    Klick(f);
    ASSERT_EQ(prompter_.meldungen.size(), 1u);
    EXPECT_EQ(prompter_.meldungen[0],
              "Datendatei ist beschädigt: Block 205, Feld Index: -1 liegt nicht im Bereich 1 bis "
              "1.\nDie Datei wurde nicht umgesetzt und ist unverändert.");
    EXPECT_EQ(prompter_.arten[0], MsgKind::Error);
    EXPECT_EQ(ReadWholeFile(Pfad("a.dat")), alt);
    EXPECT_FALSE(fs::exists(Pfad("a.old")));
}
