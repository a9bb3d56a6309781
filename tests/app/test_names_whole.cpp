// The sample's names are shown whole whatever face the system gives for the font "Arial", which
// it does not have: DejaVu Sans, Nimbus Sans or Liberation Sans (support/qt/arial_stand_in.h).
// On the panel, the station names as the view shows them (the whole program, the sample loaded)
// are the pixels of the name drawn freely in the face the system gives, up to the last letter;
// in the editor's lists every name lies wholly inside its list.
//
// Which face stands in for "Arial" is the system's choice (fontconfig's aliases), made when the
// program starts; a face set by Qt's substitution would not take the way the system's choice
// takes. So the test runs itself once per face, each time with a fontconfig configuration in a
// temporary folder in which "Arial" comes out as that face, as on a system that has it and not
// the other two (DejaVu Sans, the system's own sans serif, is always there).
#include "data/config.h"
#include "editor/vedit.h"
#include "gui/view_panel.h"
#include "panel/tolvane.h"
#include "support/app/sample_program.h"
#include "support/qt/arial_stand_in.h"
#include "support/temp_folder.h"
#include "symbols/sonst.h"
#include "symbols/symbol_arrays.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;

// Set in the test's own runs: the face "Arial" comes out as there.
constexpr const char* kStandInVariable = "VAREX_ARIAL_STAND_IN";

// A fontconfig configuration: the system's, with the stand-ins other than `family` (and other
// than DejaVu Sans) left out.
std::string FontConfig(const std::string& family) {
    std::string reject;
    for (const char* other : test::kArialStandIns) {
        if (other != family && std::string(other) != "DejaVu Sans") {
            reject += "      <pattern><patelt name=\"family\"><string>" + std::string(other) +
                      "</string></patelt></pattern>\n";
        }
    }
    return "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<fontconfig>\n"
           "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
           "  <selectfont>\n"
           "    <rejectfont>\n" +
           reject +
           "    </rejectfont>\n"
           "  </selectfont>\n"
           "</fontconfig>\n";
}

// The rightmost column with a pixel of `ink`; -1 for none.
int LastColumnOf(const QImage& image, QRgb ink) {
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == ink) {
                return x;
            }
        }
    }
    return -1;
}

// How many pixels of columns 0..last are of `ink` in the one image and not in the other.
int InkDiffering(const QImage& a, const QImage& b, QRgb ink, int last) {
    int differing = 0;
    for (int y = 0; y < std::max(a.height(), b.height()); ++y) {
        for (int x = 0; x <= last; ++x) {
            const bool inA = a.valid(x, y) && a.pixel(x, y) == ink;
            const bool inB = b.valid(x, y) && b.pixel(x, y) == ink;
            differing += inA != inB ? 1 : 0;
        }
    }
    return differing;
}

// Written when VAREX_RENDER_DIR names a folder, for a look at it.
void Keep(const QImage& image, const std::string& name) {
    if (const char* out = std::getenv("VAREX_RENDER_DIR"); out != nullptr && *out != 0) {
        image.save(QString::fromStdString((fs::path(out) / name).string()));
    }
}

// The text symbols of the view as the view shows them: each name the pixels of the name drawn
// freely in the face the system gives for the symbol's font.
void ExpectNamesWholeOnTheView(TViewPanel& view, bool overview, const std::string& face) {
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Keep(shot, face + (overview ? "_beru1.png" : "_lupe1.png"));
    const QRgb ink = QColor(GetRValue(FarbeText), GetGValue(FarbeText), GetBValue(FarbeText)).rgb();
    const QRgb back = QColor(GetRValue(FarbeHintergrund), GetGValue(FarbeHintergrund),
                             GetBValue(FarbeHintergrund))
                          .rgb();
    int names = 0;
    for (TGraphicControl* control : view.Controls()) {
        auto* text = dynamic_cast<TSonst*>(control);
        auto* textB = dynamic_cast<TSonstB*>(control);
        const int typ = text != nullptr ? text->Typ : textB != nullptr ? textB->Typ : -1;
        if (typ != skText) {
            continue;
        }
        const std::string name =
            text != nullptr ? text->Text1 + text->Text2 : textB->Text1 + textB->Text2;
        const TFont font = text != nullptr ? SonstTextFont(text->Hoe, text->Len, 8)
                                           : SonstTextFont(textB->Hoe, textB->Len, 6);
        SCOPED_TRACE(name);
        ++names;
        // The name drawn freely: the family asked for, on an image, in the face the system
        // gives.
        QFont asked;
        asked.setFamilies({QString::fromStdString(font.Name)});
        asked.setPixelSize(font.PixelHeight());
        asked.setBold((font.Style & fsBold) != 0);
        asked.setItalic((font.Style & fsItalic) != 0);
        asked.setStyleStrategy(QFont::NoAntialias);
        QImage free(control->Width() + 200, control->Height(), QImage::Format_RGB32);
        free.fill(back);
        {
            QPainter p(&free);
            p.setFont(asked);
            p.setPen(QColor(ink));
            p.drawText(QPoint(0, p.fontMetrics().ascent()), QString::fromStdString(name));
            EXPECT_TRUE(QFontInfo(p.font()).family().startsWith(QString::fromStdString(face)));
        }
        const int last = LastColumnOf(free, ink);
        ASSERT_GT(last, 0);
        EXPECT_LT(last, control->Width()) << "the symbol is narrower than its name";
        const QImage shown =
            shot.copy(control->Left(), control->Top(), control->Width(), control->Height());
        Keep(shown, face + "_" + name + (overview ? "_beru.png" : ".png"));
        EXPECT_EQ(LastColumnOf(shown, ink), last) << "the last letter";
        EXPECT_EQ(InkDiffering(shown, free, ink, last), 0) << "another face, or cut";
    }
    EXPECT_EQ(names, 2) << "Adorf and Bstadt";
}

// Every entry of the editor's lists and grids lies wholly inside its list.
void ExpectEditorListsWhole(TfVedit& editor, const std::string& face) {
    int entries = 0;
    for (int page = 0; page < editor.cPage->count(); ++page) {
        editor.cPage->setCurrentIndex(page);
        QCoreApplication::processEvents(); // the page shown and laid out
        QWidget* sheet = editor.cPage->widget(page);
        for (QListWidget* list : sheet->findChildren<QListWidget*>()) {
            SCOPED_TRACE(list->objectName().toStdString());
            // The style's margin either side of an entry's text.
            const int margin =
                list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            const QImage shot = list->viewport()->grab().toImage();
            for (int i = 0; i < list->count(); ++i) {
                const QString text = list->item(i)->text();
                const QRect shown = list->visualItemRect(list->item(i));
                const int advance = list->fontMetrics().horizontalAdvance(text);
                EXPECT_LE(shown.left() + advance + 2 * margin, list->viewport()->width())
                    << text.toStdString();
                // The last letter's pixels: the entry's ink reaches as far as its text does
                // (neither cut at the list's edge nor shortened with "…").
                const QRgb back = shot.pixel(shown.left() + 1, shown.center().y());
                int lastInk = -1;
                for (int y = shown.top(); y <= shown.bottom() && y < shot.height(); ++y) {
                    for (int x = shown.left(); x < shot.width(); ++x) {
                        if (shot.pixel(x, y) != back) {
                            lastInk = std::max(lastInk, x);
                        }
                    }
                }
                EXPECT_GE(lastInk, shown.left() + margin + advance - 4) << text.toStdString();
                ++entries;
            }
            Keep(list->grab().toImage(), face + "_" + list->objectName().toStdString() + ".png");
            if (list->objectName() == "liZug") {
                Keep(editor.grab().toImage(), face + "_zug.png");
            }
        }
        for (QTableWidget* grid : sheet->findChildren<QTableWidget*>()) {
            SCOPED_TRACE(grid->objectName().toStdString());
            for (int r = 0; r < grid->rowCount(); ++r) {
                for (int c = 0; c < grid->columnCount(); ++c) {
                    const QTableWidgetItem* item = grid->item(r, c);
                    if (item == nullptr || item->text().isEmpty()) {
                        continue;
                    }
                    const QRect cell = grid->visualItemRect(item);
                    const int needed = grid->fontMetrics().horizontalAdvance(item->text()) + 2;
                    EXPECT_LE(needed, cell.width()) << item->text().toStdString();
                    EXPECT_LE(cell.left() + needed, grid->viewport()->width())
                        << item->text().toStdString();
                    ++entries;
                }
            }
        }
    }
    EXPECT_GT(entries, 20);
}

// One run: the face given for "Arial" is the one this run is for; the sample loaded; the panel's
// names and the editor's lists.
void ExpectNamesWhole(const std::string& face) {
    const QString arial = test::ArialStandIn::ArialFamily();
    ASSERT_TRUE(arial.startsWith(QString::fromStdString(face)))
        << "\"Arial\" comes out as " << arial.toStdString() << ", not " << face
        << ": are the fonts installed (scripts/deps.sh)?";
    test::SampleProgram program("names_" + face.substr(0, face.find(' ')));
    program.Start();
    ASSERT_NO_FATAL_FAILURE(program.LoadAll());
    TfTolvane& main = program.Main();
    main.resize(1024, 711);
    QCoreApplication::processEvents();
    ExpectNamesWholeOnTheView(*main.AnsichtFlaeche(1), false, face);
    main.mnuBeru[1]->trigger();
    QCoreApplication::processEvents();
    ExpectNamesWholeOnTheView(*main.AnsichtFlaeche(11), true, face);
    main.mnuConf->trigger();
    ExpectEditorListsWhole(*fVedit, face);
}

TEST(NamesWhole, WhateverFaceTheSystemGivesForArial) {
    if (const char* face = std::getenv(kStandInVariable); face != nullptr) {
        ExpectNamesWhole(face);
        return;
    }
    const test::TempFolder temp("names_whole");
    const fs::path& dir = temp.Dir();
    for (const char* face : test::kArialStandIns) {
        SCOPED_TRACE(face);
        const fs::path config = dir / (std::string(face) + ".conf");
        std::ofstream(config) << FontConfig(face);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FONTCONFIG_FILE", QString::fromStdString(config.string()));
        env.insert(kStandInVariable, face);
        // What fontconfig keeps of a configuration of its own at the end is no leak of ours.
        const QString asan = env.value("ASAN_OPTIONS");
        env.insert("ASAN_OPTIONS", (asan.isEmpty() ? "" : asan + ":") + "detect_leaks=0");
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=NamesWhole.WhateverFaceTheSystemGivesForArial"});
        ASSERT_TRUE(run.waitForFinished(300000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
    }
}

} // namespace
} // namespace varex
