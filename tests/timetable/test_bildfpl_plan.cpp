// The graphical timetable's computations without a window: hours, heights, times, keys,
// points, colours, the rows of "+", and what the two boxes draw; the sample's diagram drawn.
#include "data/bildfpl_tab.h"
#include "data/zeilendatei.h"
#include "data/zuglaeufe_tab.h"
#include "data/zuglauf_datei.h"
#include "gui/qt_canvas.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "support/qt/arial_stand_in.h"
#include "support/recording_canvas.h"
#include "timetable/bildfpl_plan.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace varex;

namespace {

// A layout row: Gruppe, Code, Typ, Text, Position.
std::vector<std::string> Row(const char* gruppe, const char* code, const char* typ,
                             const char* text, const char* position) {
    return {gruppe, code, typ, text, position};
}

// Fpl is optional because it matters only for keys in the mode Fahrplan; steps without it get an
// empty text.
TvarexZLauf Step(const char* typ, std::int16_t code, const char* gleis, const char* zeit,
                 const char* fpl = "") {
    TvarexZLauf s{};
    s.Typ = typ;
    s.Code = code;
    s.Gleis = gleis;
    s.Zeit = zeit;
    s.Fpl = fpl;
    return s;
}

// Builds a run by value and leaves the global ZugLaeufe alone, since the functions tested here
// take their tables as arguments.
TvarexZNummer Lauf(std::int32_t num, const char* kz, const std::vector<TvarexZLauf>& steps) {
    TvarexZNummer z{};
    z.Num = num;
    z.Kz = kz;
    for (const TvarexZLauf& s : steps) {
        z.ZLauf.Append(s);
    }
    // The number of steps is a field of its own and has to match what was appended.
    z.ZLaufAnzahl = static_cast<std::int16_t>(steps.size());
    return z;
}

// Looks for a recorded drawing call by its full text, coordinates and colours included. Where it
// stands among the others is not checked.
bool Has(const std::vector<std::string>& ops, const std::string& op) {
    return std::find(ops.begin(), ops.end(), op) != ops.end();
}

// Counts the calls that begin with the prefix; rfind with position 0 can match only at the very
// start.
int CountPrefix(const std::vector<std::string>& ops, const std::string& prefix) {
    return static_cast<int>(std::count_if(
        ops.begin(), ops.end(), [&](const std::string& o) { return o.rfind(prefix, 0) == 0; }));
}

} // namespace

// The first layout row decides the hours: if its Typ is "Zeit", Code is the first hour and
// Position the last. With another first row the range is 6 to 24, even if a "Zeit" row follows
// later.
TEST(BildfplPlan, HoursAndHeightFromTheFirstRow) {
    struct Case {
        const char* what;
        TZeilen rows;
        TFplStunden stunden;
        int hoehe;
    };
    // The height is 300 per hour plus 40, so 9 to 11 gives 640. In the last case the empty
    // Position counts as 10, which is below 23; two hours are added instead, and the resulting 25
    // is cut to 24. A start and end both beyond the day leave no hour at all, only the 40 pixels
    // of margin.
    const std::vector<Case> cases = {
        {"Zeit 7 to 12", {Row("", "7", "Zeit", "", "12")}, {7, 12}, 1540},
        {"end below start: two hours", {Row("", "9", "Zeit", "", "8")}, {9, 11}, 640},
        {"another first row: 6 to 24", {Row("", "7", "Bhf", "", "12")}, {6, 24}, 5440},
        {"Zeit not first",
         {Row("", "", "Titel", "", ""), Row("", "7", "Zeit", "", "12")},
         {6, 24},
         5440},
        {"no number as first hour: 6", {Row("", "x", "Zeit", "", "12")}, {6, 12}, 1840},
        {"end beyond 24 is clamped", {Row("", "7", "Zeit", "", "32767")}, {7, 24}, 5140},
        {"start beyond 24 is clamped", {Row("", "30", "Zeit", "", "31")}, {24, 24}, 40},
        {"negative start is clamped", {Row("", "-5", "Zeit", "", "1")}, {0, 1}, 340},
        {"23 plus two hours stops at 24", {Row("", "23", "Zeit", "", "")}, {23, 24}, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TFplTabelle t = BuildFplTabelle(c.rows);
        EXPECT_EQ(t.Stunden, c.stunden);
        EXPECT_EQ(FplPlanHoehe(t.Stunden), c.hoehe);
    }
}

TEST(BildfplPlan, RowTableFromTheLayoutRows) {
    // Each text of the first row is longer than its field and is cut, not refused: Gruppe to 5
    // characters, Code to 2, Typ to 5 and Text to 50. A Position is never cut in this way; it is
    // taken, replaced by 10 or refused.
    const TFplTabelle t = BuildFplTabelle(
        {Row("120034", "123", "Gleisx", std::string(60, 'T').c_str(), "-7"), Row("", "", "Bhf",
                                                                                 "S\xC3\xBC"
                                                                                 "d",
                                                                                 "abc")});
    ASSERT_EQ(t.Zeilen.Length(), 3); // entry 0 stands for the title row
    // Because of this blank entry, grid row n and table entry n are the same row.
    EXPECT_TRUE(t.Zeilen[0].Typ.empty());
    EXPECT_EQ(t.Zeilen[1].Gruppe.str(), "12003");
    EXPECT_EQ(t.Zeilen[1].Code.str(), "12");
    EXPECT_EQ(t.Zeilen[1].Typ.str(), "Gleis");
    EXPECT_EQ(t.Zeilen[1].Text.size(), 50u);
    EXPECT_EQ(t.Zeilen[1].Position, -7);
    EXPECT_EQ(t.Zeilen[2].Text.str(), "S\xFC"
                                      "d"); // Windows-1252 in the record
    EXPECT_EQ(t.Zeilen[2].Position, 10);    // not a number

    // Text that is no number gives the default 10, while a number that does not fit the field is
    // an error.
    EXPECT_EQ(FplPosition(""), 10);
    EXPECT_EQ(FplPosition("-32768"), -32768);
    EXPECT_EQ(FplPosition(" 32767"), 32767);
    EXPECT_THROW(FplPosition("32768"), RangeError);
    // A value too large even for 32 bits is refused as well and does not pass for "not a number",
    // which would have given 10.
    EXPECT_THROW(FplPosition("99999999999"), RangeError);
    try {
        // The first row is valid, so the message shows that rows are counted from 1 and that the
        // faulty one is named.
        BuildFplTabelle({Row("", "", "Gleis", "", "1"), Row("", "", "Gleis", "", "70000")});
        FAIL() << "a Position beyond 16 bits is refused";
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(), "Zeile 2: Position '70000' liegt außerhalb von -32768 bis 32767.");
    }
}

TEST(BildfplPlan, TimesKeysAndColours) {
    // The height of a time is 300 per hour since the first hour, 5 per minute and 20 for the top
    // margin: 0 * 300 + 35 * 5 + 20 = 195.
    EXPECT_EQ(FplZeitY("07:35", {7, 12}), 195);
    EXPECT_EQ(FplZeitY("09:10", {7, 12}), 670);
    EXPECT_EQ(FplZeitY("ab:cd", {0, 24}), 20); // no numbers count as 0
    // An empty time counts as 00:00, six hours before the first hour shown: -6 * 300 + 20 = -1780,
    // above the visible diagram. The value is not clamped.
    EXPECT_EQ(FplZeitY("", {6, 24}), -1780);

    const TvarexZLauf s12 = Step("Bhf", 12, "3", "07:00", "901");
    // A key is the station code in two digits followed by the track filled up to three. Rand puts
    // 000 in place of the track, and Fahrplan takes the step's Fpl (901) and not its Gleis.
    EXPECT_EQ(FplSchluessel(s12, TFplModus::Gleis), "12003");
    EXPECT_EQ(FplSchluessel(s12, TFplModus::Rand), "12000");
    EXPECT_EQ(FplSchluessel(s12, TFplModus::Fahrplan), "12901");
    EXPECT_EQ(FplSchluessel(Step("Bhf", 5, "3", ""), TFplModus::Gleis), "05003");
    // A track of more than three characters is kept whole, so the key becomes longer than five
    // characters.
    EXPECT_EQ(FplSchluessel(Step("Bhf", 5, "1234", ""), TFplModus::Gleis), "051234");

    // Station codes are matched as numbers: a "Gruppe" typed as 5003 is code 05, track 003.
    EXPECT_TRUE(FplGruppePasst("05003", "05003"));
    EXPECT_TRUE(FplGruppePasst("5003", "05003"));
    EXPECT_FALSE(FplGruppePasst("5004", "05003"));
    // With a letter in it the text is no number, yet equal texts still match.
    EXPECT_TRUE(FplGruppePasst("0503a", "0503a"));
    EXPECT_FALSE(FplGruppePasst("", "05000"));

    EXPECT_EQ(FplFarbe("ICE"), clYellow);
    EXPECT_EQ(FplFarbe("EC"), clRed);
    EXPECT_EQ(FplFarbe("D"), clRed);
    EXPECT_EQ(FplFarbe("RB"), clNavy);
    EXPECT_EQ(FplFarbe("RE"), clNavy);
    EXPECT_EQ(FplFarbe("CB"), clGreen);
    EXPECT_EQ(FplFarbe("Fbz"), clFuchsia);
    EXPECT_EQ(FplFarbe("Lr"), clLime);
}

TEST(BildfplPlan, PointsFollowTheLayoutRows) {
    // Two rows share the key 12003 with different Positions, and the last row writes its key
    // without the leading zero that a step's key has.
    const TFplTabelle t =
        BuildFplTabelle({Row("", "7", "Zeit", "", "12"), Row("12003", "12", "Gleis", "3", "100"),
                         Row("12003", "12", "Gleis", "3", "140"), // last wins
                         Row("5003", "5", "Gleis", "3", "300")});
    const std::vector<std::string> gruppe = {"Gruppe", "", "12003", "12003", "5003"};
    // The keys come from the list of Gruppe cells and the Positions from the table. Both are read
    // with the same index, so the list needs the title cell in front to stay in step with entry 0.
    TFplGeometrie g(gruppe, t.Zeilen, t.Stunden);
    // x is the Position of the last matching row plus 50: 140 + 50 = 190. The row with 100 is
    // overruled.
    EXPECT_EQ(g.Punkt(Step("Bhf", 12, "3", "07:35"), TFplModus::Gleis), (TPoint{190, 195}));
    // The key 05003 finds the row "5003", since the comparison is by number: x is 300 + 50 and y
    // is 300 + 20.
    EXPECT_EQ(g.Punkt(Step("Bhf", 5, "3", "08:00"), TFplModus::Gleis), (TPoint{350, 320}));
    // A key that names no row keeps the previous point, y included.
    EXPECT_EQ(g.Punkt(Step("Bhf", 5, "9", "11:00"), TFplModus::Gleis), (TPoint{350, 320}));
    // Rows behind the grid's rows are not compared.
    const std::vector<std::string> dreiZeilen(gruppe.begin(), gruppe.begin() + 3);
    TFplGeometrie kurz(dreiZeilen, t.Zeilen, t.Stunden);
    // Three entries reach only as far as the first 12003 row, so its Position 100 counts here and
    // x is 150.
    EXPECT_EQ(kurz.Punkt(Step("Bhf", 12, "3", "07:35"), TFplModus::Gleis), (TPoint{150, 195}));

    const TvarexZNummer run =
        Lauf(1, "RB", {Step("Bhf", 12, "3", "07:35"), Step("End", 0, "", "07:50")});
    // The result is the height of the following step's time, 50 * 5 + 20 = 270. That step has code
    // 0 and no track, and neither is needed for it.
    EXPECT_EQ(g.NaechsteZeit(run, 0), 270);
    // After the last step the result is 20, the height of the first hour line, and nothing behind
    // the end of the run is read.
    EXPECT_EQ(g.NaechsteZeit(run, 1), 20); // no following step
}

TEST(BildfplPlan, RowAddedByPlus) {
    const std::vector<std::string> oben = Row("12003", "12", "Gleis", "3", "120");
    // The result holds Code, Typ, Text and Position. Gruppe is not part of it, so the key 12003 is
    // not duplicated.
    EXPECT_EQ(FplNeueZeile(&oben), (TFplNeueZeile{"12", "Gleis", "3", "130"}));
    // Below the title row nothing is copied.
    EXPECT_EQ(FplNeueZeile(nullptr), (TFplNeueZeile{"", "", "", "10"}));
    const std::vector<std::string> keineZahl = Row("", "", "Titel", "Nord", "");
    // An empty Position is an error here, although FplPosition reads the same text as 10.
    EXPECT_THROW(FplNeueZeile(&keineZahl), EConvertError);
    const std::vector<std::string> amEnde = Row("", "", "Gleis", "", "32760");
    // 32760 + 10 = 32770 does not fit into 16 bits.
    EXPECT_THROW(FplNeueZeile(&amEnde), RangeError);
}

TEST(BildfplPlan, NothingIsDrawnWithoutRows) {
    test::RecordingCanvas c;
    GrowTable<TvarexBildfplZeile> leer;
    PaintFplKopf(c, 800, 60, leer, 0);
    const std::vector<std::string> gruppe;
    GrowTable<TvarexZNummer> laeufe;
    // The clock, 08:00, lies within the hours 7 to 12, so its line would be due if there were
    // rows. Without them not even the hour lines appear.
    PaintFplPlan(c, 800, 1540, {leer, 0, gruppe, {7, 12}, laeufe, 0, 8, 0});
    EXPECT_TRUE(c.ops.empty());
}

TEST(BildfplPlan, HeadingAndDiagramDrawTheirRows) {
    const TFplTabelle t = BuildFplTabelle(
        {Row("", "7", "Zeit", "", "12"), Row("", "", "Titel", "Nord", "0"),
         Row("", "12", "Bhf", "Adorf", "60"), Row("12001", "12", "Gleis", "1", "100"),
         Row("12901", "12", "Gleis", "901", "200"), Row("12000", "12", "Rand", "", "250")});
    // The canvas keeps each call as text. Colours are written blue, green, red, so FF0000 is blue
    // and 00FFFF yellow; the figure after the slash is the pen's width.
    test::RecordingCanvas kopf;
    PaintFplKopf(kopf, 800, 60, t.Zeilen, t.Zeilen.Length());
    EXPECT_TRUE(Has(kopf.ops, "TextOut(50,6,\"Nord\") font=FF0000 brush=FFFFFF"));
    EXPECT_TRUE(Has(kopf.ops, "TextOut(110,28,\"Adorf\") font=000000 brush=FFFFFF"));
    EXPECT_TRUE(Has(kopf.ops, "TextOut(147,44,\"1\") font=000000 brush=FFFFFF"));
    // The three texts are the title, the station and track 1.
    EXPECT_EQ(CountPrefix(kopf.ops, "TextOut("), 3); // track 901 is not labelled

    const std::vector<std::string> gruppe = {"", "", "", "", "12001", "12901", "12000"};
    GrowTable<TvarexZNummer> laeufe;
    laeufe.Append(Lauf(123, "ICE",
                       {Step("Bhf", 12, "1", "07:35"), Step("Bhf", 12, "1", "08:05"),
                        Step("End", 12, "1", "08:10")}));
    test::RecordingCanvas plan;
    // The last two values are the clock, 09:10, and the 1 before them is the number of runs.
    PaintFplPlan(plan, 800, 1540,
                 {t.Zeilen, t.Zeilen.Length(), gruppe, t.Stunden, laeufe, 1, 9, 10});
    // the first hour line at y 20, labelled with the first hour
    EXPECT_TRUE(Has(plan.ops, "Line(40,20-798,20) pen=C0C0C0/2"));
    EXPECT_TRUE(Has(plan.ops, "TextOut(10,12,\"7\") font=000000 brush=FFFFFF"));
    // Labels stand 8 pixels above the height of their time: 07:10 lies at 10 * 5 + 20 = 70, so its
    // text is at 62, as the hour's is at 12 for the line at 20.
    EXPECT_TRUE(Has(plan.ops, "TextOut(28,62,\"10\") font=000000 brush=FFFFFF"));
    // the border solid, the tracks dotted (track 901 too)
    EXPECT_TRUE(Has(plan.ops, "Line(300,0-300,1540) pen=C0C0C0/2"));
    // A dotted line is recorded dot by dot, each as a line one pixel long, so single dots are
    // looked up here.
    EXPECT_TRUE(Has(plan.ops, "Line(150,0-150,1) pen=C0C0C0/1"));
    EXPECT_TRUE(Has(plan.ops, "Line(250,2-250,3) pen=C0C0C0/1"));
    // the label after the first stop, the yellow line from stop to stop
    EXPECT_TRUE(Has(plan.ops, "TextOut(153,330,\"ICE123\") font=000000 brush=FFFFFF"));
    // The run stays on track 1, so the line is upright at x 100 + 50 = 150. It goes from 07:35 at
    // 195 to 08:05 at 300 + 25 + 20 = 345.
    EXPECT_TRUE(Has(plan.ops, "Line(150,195-150,345) pen=00FFFF/2"));
    // the clock at 09:10
    EXPECT_TRUE(Has(plan.ops, "Line(10,670-790,670) pen=FF0000/1"));

    // A clock outside the hours shown draws no blue line.
    test::RecordingCanvas spaet;
    // 12:00 is the end hour itself, which already counts as outside.
    PaintFplPlan(spaet, 800, 1540,
                 {t.Zeilen, t.Zeilen.Length(), gruppe, t.Stunden, laeufe, 1, 12, 0});
    // The clock line starts at x 10 and the hour line at x 40, so this prefix picks out the clock
    // line.
    EXPECT_EQ(CountPrefix(spaet.ops, "Line(10,"), 0);
}

namespace {

// A canvas that notes the cell of every text it writes.
class LabelCanvas : public QtCanvas {
public:
    using QtCanvas::QtCanvas;
    struct Cell {
        std::string text;
        QRect rect;
        TColor font;
    };
    std::vector<Cell> cells;

protected:
    // Notes the text's cell and then passes the call on unchanged, so the picture is the same as
    // with a plain QtCanvas. The cell's height is that of the font set at this moment; it has to
    // be taken here because later texts may use another font.
    void DoTextOut(int x, int y, const std::string& text, int width) override {
        cells.push_back({text, QRect(x, y, width, QtFontFor(Font).Height()), Font.Color});
        QtCanvas::DoTextOut(x, y, text, width);
    }
};

std::string SampleFile(const char* name) {
    return ReadWholeFile((std::filesystem::path(VAREX_SAMPLES_DIR) / name).string());
}

} // namespace

// The sample's graphical timetable as its window draws it, in each face a system may give for
// "Arial": the label of every run ("RB1001") stands clear of the run's own line, which sets off
// just below it (no pixel of the run's colour in the label's cell).
TEST(BildfplPlan, TheSamplesLabelsStandClearOfTheirLines) {
    const TZeilen rows = ReadZeilenDatei(SampleFile("Beispiel.fpl"), kFplSpalten, ';', "fpl");
    const TFplTabelle t = BuildFplTabelle(rows);
    // The title cell comes first so that the list has the same indexes as t.Zeilen, whose entry 0
    // stands for the title row.
    std::vector<std::string> gruppe{"Gruppe"};
    for (const std::vector<std::string>& row : rows) {
        gruppe.push_back(row[spGruppe]);
    }
    const GrowTable<TvarexZNummer> laeufe = ReadZlf(SampleFile("Beispiel.zlf"));
    const int height = FplPlanHoehe(t.Stunden);
    for (const char* face : test::kArialStandIns) {
        SCOPED_TRACE(face);
        // Lives until the end of the loop body, so the face is in place while the diagram is
        // painted.
        test::ArialStandIn standIn(face);
        ASSERT_TRUE(standIn.Installed()) << face << " is missing: scripts/deps.sh installs it";
        QImage image(900, height, QImage::Format_RGB32);
        // A new QImage has undefined content; without the fill, leftover pixels could be mistaken
        // for a line.
        image.fill(Qt::white);
        std::vector<LabelCanvas::Cell> cells;
        {
            // The inner block ends the painter before the pixels are read. The canvas goes with
            // it, so the noted cells are copied out first.
            QPainter painter(&image);
            LabelCanvas canvas(painter);
            PaintFplPlan(
                canvas, image.width(), image.height(),
                {t.Zeilen, t.Zeilen.Length(), gruppe, t.Stunden, laeufe, laeufe.Length(), 23, 59});
            cells = canvas.cells;
        }
        int labels = 0;
        for (int r = 0; r < laeufe.Length(); ++r) {
            const TvarexZNummer& lauf = laeufe[r];
            // Put together as the diagram writes it, so that a run's label can be found among all
            // the texts, hour and minute labels included.
            const std::string label = lauf.Kz.str() + IntToStr(lauf.Num);
            const TColor colour = FplFarbe(lauf.Kz.view());
            // The colour is taken apart and put together again because TColor and QRgb hold red
            // and blue in opposite order.
            const QRgb line = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
            for (const LabelCanvas::Cell& cell : cells) {
                if (cell.text != label) {
                    continue;
                }
                SCOPED_TRACE(label);
                ++labels;
                int crossing = 0;
                // QRect's bottom() and right() are the last pixels inside the rectangle, hence
                // "<=".
                for (int y = cell.rect.top(); y <= cell.rect.bottom(); ++y) {
                    for (int x = cell.rect.left(); x <= cell.rect.right(); ++x) {
                        // A cell may reach beyond the picture, so each position is checked before
                        // it is read. Only the exact colour counts; the paler pixels at a smoothed
                        // line's edge do not.
                        crossing += image.valid(x, y) && image.pixel(x, y) == line ? 1 : 0;
                    }
                }
                EXPECT_EQ(crossing, 0) << "its line runs through the label";
                // and the line sets off right below it
                const QRect below(cell.rect.left() - 3, cell.rect.bottom() + 1,
                                  cell.rect.width() + 6, 6);
                int near = 0;
                for (int y = below.top(); y <= below.bottom(); ++y) {
                    for (int x = below.left(); x <= below.right(); ++x) {
                        near += image.valid(x, y) && image.pixel(x, y) == line ? 1 : 0;
                    }
                }
                EXPECT_GT(near, 0) << "the label stands by its line";
            }
        }
        // Without a lower limit the test would also pass if no label were found, since the checks
        // above would then not run at all.
        EXPECT_GE(labels, 2) << "the sample's runs are labelled";
    }
}
