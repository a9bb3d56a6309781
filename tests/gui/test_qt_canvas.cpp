// The class library's pixel rules on the Qt canvas.
#include "gui/qt_canvas.h"
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::CountColour;
using test::DrawingControl;
using test::PixelAt;
using test::RenderSymbol;

QImage Draw(int w, int h, std::function<void(TCanvas&)> f) {
    DrawingControl c;
    c.SetBounds(0, 0, w, h);
    c.draw = std::move(f);
    return RenderSymbol(c, clBlack);
}

TEST(QtCanvasTest, RectangleLeavesOutRightAndBottomEdge) {
    const QImage img = Draw(8, 8, [](TCanvas& c) {
        c.Pen.Color = clRed;
        c.Brush.Color = clBlue;
        c.Rectangle(1, 1, 5, 4);
    });
    for (auto [x, y] : {std::pair{1, 1}, {4, 1}, {1, 3}, {4, 3}, {2, 1}, {1, 2}, {4, 2}}) {
        EXPECT_EQ(PixelAt(img, x, y), clRed) << x << "," << y;
    }
    EXPECT_EQ(PixelAt(img, 2, 2), clBlue);
    EXPECT_EQ(PixelAt(img, 3, 2), clBlue);
    EXPECT_EQ(PixelAt(img, 5, 1), clBlack);
    EXPECT_EQ(PixelAt(img, 1, 4), clBlack);
    EXPECT_EQ(CountColour(img, Rect(0, 0, 8, 8), clRed), 10);
    EXPECT_EQ(CountColour(img, Rect(0, 0, 8, 8), clBlue), 2);
}

TEST(QtCanvasTest, RectangleCornersInAnyOrder) {
    const QImage a = Draw(8, 8, [](TCanvas& c) {
        c.Pen.Color = clRed;
        c.Rectangle(5, 6, 1, 2);
    });
    const QImage b = Draw(8, 8, [](TCanvas& c) {
        c.Pen.Color = clRed;
        c.Rectangle(1, 2, 5, 6);
    });
    EXPECT_EQ(a, b);
}

TEST(QtCanvasTest, LinesLeaveOutTheirEndPoint) {
    const QImage img = Draw(10, 10, [](TCanvas& c) {
        c.Pen.Color = clYellow;
        c.MoveTo(0, 0);
        c.LineTo(5, 0);
        c.MoveTo(8, 7);
        c.LineTo(8, 2);
        c.MoveTo(0, 2);
        c.LineTo(4, 6);
    });
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(PixelAt(img, x, 0), clYellow) << x;
    }
    EXPECT_EQ(PixelAt(img, 5, 0), clBlack);
    for (int y = 3; y <= 7; ++y) {
        EXPECT_EQ(PixelAt(img, 8, y), clYellow) << y;
    }
    EXPECT_EQ(PixelAt(img, 8, 2), clBlack);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PixelAt(img, i, 2 + i), clYellow) << i;
    }
    EXPECT_EQ(PixelAt(img, 4, 6), clBlack);
}

TEST(QtCanvasTest, WidePenCoversItsWidthAndTheEndPoint) {
    const QImage img = Draw(12, 8, [](TCanvas& c) {
        c.Pen.Color = clRed;
        c.Pen.Width = 2;
        c.MoveTo(2, 4);
        c.LineTo(8, 4);
    });
    const int rows = CountColour(img, Rect(5, 0, 6, 8), clRed);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(PixelAt(img, 8, 4), clRed);
    EXPECT_EQ(PixelAt(img, 10, 4), clBlack);
}

// A diagram's slanted lines smooth (shades between line and background along them), its lines
// along an axis crisp; without being asked, every line crisp, as the track views draw.
TEST(QtCanvasTest, SlantedLinesSmoothOnlyWhereAsked) {
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth);
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            QPainter painter(&img);
            QtCanvas canvas(painter);
            canvas.SetSmoothLines(smooth);
            canvas.Pen.Color = clYellow;
            canvas.Pen.Width = 2;
            canvas.MoveTo(2, 2);
            canvas.LineTo(30, 37); // slanted
            canvas.MoveTo(2, 38);
            canvas.LineTo(38, 38); // along an axis
        }
        int shades = 0;
        for (int y = 0; y < 36; ++y) {
            for (int x = 0; x < 40; ++x) {
                const QRgb p = img.pixel(x, y) & 0xFFFFFF;
                shades += p != 0 && p != 0xFFFF00 ? 1 : 0;
            }
        }
        EXPECT_EQ(shades > 10, smooth);
        EXPECT_GT(CountColour(img, Rect(0, 0, 40, 36), clYellow), 0);
        // The line along the axis: its two rows yellow from x 1 to 39, nothing else below.
        EXPECT_EQ(CountColour(img, Rect(0, 37, 40, 40), clYellow), 2 * 38);
    }
}

TEST(QtCanvasTest, EllipseStaysInsideItsRectangle) {
    const QImage img = Draw(12, 12, [](TCanvas& c) {
        c.Pen.Color = clWhite;
        c.Brush.Color = clGreen;
        c.Ellipse(0, 0, 9, 9);
    });
    EXPECT_EQ(PixelAt(img, 4, 4), clGreen);
    EXPECT_EQ(PixelAt(img, 4, 0), clWhite);
    EXPECT_EQ(PixelAt(img, 8, 4), clWhite);
    EXPECT_EQ(PixelAt(img, 4, 8), clWhite);
    EXPECT_EQ(CountColour(img, Rect(9, 0, 12, 12), clWhite), 0);
    EXPECT_EQ(CountColour(img, Rect(0, 9, 12, 12), clWhite), 0);
    EXPECT_EQ(PixelAt(img, 0, 0), clBlack);
}

TEST(QtCanvasTest, PolygonIsFilledAndOutlined) {
    const QImage img = Draw(18, 18, [](TCanvas& c) {
        c.Pen.Color = clRed;
        c.Brush.Color = clYellow;
        c.Polygon({{2, 2}, {2, 15}, {14, 9}});
    });
    EXPECT_EQ(PixelAt(img, 5, 9), clYellow);
    EXPECT_EQ(PixelAt(img, 2, 2), clRed);
    EXPECT_EQ(PixelAt(img, 2, 15), clRed);
    EXPECT_EQ(PixelAt(img, 14, 9), clRed);
    EXPECT_EQ(PixelAt(img, 15, 9), clBlack);
    EXPECT_EQ(PixelAt(img, 1, 9), clBlack);
}

TEST(QtCanvasTest, FillRectUsesTheBrushOnly) {
    const QImage img = Draw(6, 6, [](TCanvas& c) {
        c.Pen.Color = clRed;
        c.Brush.Color = clGray;
        c.FillRect(Rect(1, 1, 3, 4));
    });
    EXPECT_EQ(CountColour(img, Rect(0, 0, 6, 6), clGray), 6);
    EXPECT_EQ(CountColour(img, Rect(0, 0, 6, 6), clRed), 0);
    EXPECT_EQ(PixelAt(img, 3, 1), clBlack);
}

TEST(QtCanvasTest, TextOutIsOpaqueAtItsTopLeftCorner) {
    int w = 0;
    int h = 0;
    const QImage img = Draw(80, 30, [&](TCanvas& c) {
        c.Brush.Color = clBlue;
        c.Font.Color = clWhite;
        w = c.TextWidth("30B1");
        h = c.TextHeight("30B1");
        c.TextOut(5, 3, "30B1");
    });
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 6);
    const TRect box = Rect(5, 3, 5 + w, 3 + h);
    const int blue = CountColour(img, box, clBlue);
    const int white = CountColour(img, box, clWhite);
    EXPECT_GT(white, 0);
    EXPECT_EQ(blue + white, w * h); // opaque: every pixel of the box is text or background
    EXPECT_EQ(PixelAt(img, 5 + w, 3), clBlack);
    EXPECT_EQ(PixelAt(img, 4, 3), clBlack);
    EXPECT_EQ(PixelAt(img, 5, 2), clBlack);
}

TEST(QtCanvasTest, FontSizeAndStyleChangeTheMetrics) {
    int small = 0;
    int large = 0;
    int regular = 0;
    int bold = 0;
    Draw(4, 4, [&](TCanvas& c) {
        c.Font.Name = "Arial";
        c.Font.Size = 8;
        small = c.TextHeight("(Ay");
        regular = c.TextWidth("WWWWWWWW");
        c.Font.Style = fsBold;
        bold = c.TextWidth("WWWWWWWW");
        c.Font.Size = 14;
        large = c.TextHeight("(Ay");
    });
    EXPECT_GT(large, small);
    EXPECT_GE(bold, regular);
}

// A painter on a widget resolves its font against the widget's and takes the widget's value of
// every property the font leaves unset. The canvas's fonts leave none, so a text is drawn on a
// view in the very face it was measured in, whatever the main window's font says (its families,
// its style hint "sans serif", which makes a missing "Arial" come out as another face).
TEST(QtCanvasTest, AViewsFontDoesNotChangeTheFaceATextIsDrawnIn) {
    QFont window;
    window.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"});
    window.setStyleHint(QFont::SansSerif);
    window.setPixelSize(13);
    window.setHintingPreference(QFont::PreferFullHinting);
    window.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    TFont font;
    font.Name = "Arial";
    font.Size = 14;
    font.Style = fsBold;
    const QFont measured = ToQFont(font);
    EXPECT_EQ(measured.resolve(window), measured);
    EXPECT_EQ(measured.resolve(window).toString(), measured.toString());
}

TEST(QtCanvasTest, PaintIsClippedToTheSymbolsBounds) {
    DrawingControl c;
    c.SetBounds(0, 0, 5, 5);
    c.draw = [](TCanvas& canvas) {
        canvas.Brush.Color = clRed;
        canvas.FillRect(Rect(0, 0, 10, 10));
    };
    const QImage img = RenderSymbol(c, clBlack, 10, 10);
    EXPECT_EQ(CountColour(img, Rect(0, 0, 10, 10), clRed), 25);
}

// The pixels a line must cover: a width by width square on every point of its Bresenham path,
// end point included for wide pens and left out for thin ones.
QImage ExpectedLine(int w, int h, TPoint from, TPoint to, int width) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int x = from.x;
    int y = from.y;
    int err = dx - dy;
    for (int i = 0; i < std::max(dx, dy) + (width > 1 ? 1 : 0); ++i) {
        for (int py = y - width / 2; py < y - width / 2 + width; ++py) {
            for (int px = x - width / 2; px < x - width / 2 + width; ++px) {
                if (img.valid(px, py)) {
                    img.setPixelColor(px, py, Qt::red);
                }
            }
        }
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    return img;
}

TEST(QtCanvasTest, LinesOfEveryWidthAndDirectionCoverExactlyTheirSquares) {
    const std::vector<TPoint> ends = {{20, 3},  {37, 20}, {20, 37}, {3, 20}, {31, 5},
                                      {35, 28}, {8, 34},  {4, 9},   {27, 6}, {33, 33}};
    for (int width : {1, 2, 3, 4}) {
        for (const TPoint& end : ends) {
            const TPoint start{20, 20};
            const QImage img = Draw(40, 40, [&](TCanvas& c) {
                c.Pen.Color = clRed;
                c.Pen.Width = width;
                c.MoveTo(start.x, start.y);
                c.LineTo(end.x, end.y);
            });
            EXPECT_EQ(img, ExpectedLine(40, 40, start, end, width))
                << "width " << width << " to " << end.x << "," << end.y;
        }
    }
}

// Drawings of every kind, for the recorded and the direct way.
void Drawings(TCanvas& c) {
    c.Pen.Color = clRed;
    c.Brush.Color = clBlue;
    c.Rectangle(1, 1, 9, 7);
    c.Brush.Color = clRed;
    c.Rectangle(12, 1, 20, 7);
    c.Pen.Width = 3;
    c.Pen.Color = clYellow;
    c.Rectangle(22, 2, 34, 12);
    c.MoveTo(2, 30);
    c.LineTo(30, 18);
    c.Pen.Width = 1;
    c.Pen.Color = clWhite;
    c.Brush.Color = clGreen;
    c.Ellipse(2, 10, 14, 20);
    c.Polygon({{36, 2}, {36, 20}, {48, 11}});
    c.Brush.Color = clNavy;
    c.Font.Color = clAqua;
    c.TextOut(4, 32, "30B17");
    c.Font.Name = "Arial";
    c.Font.Size = 10;
    c.Font.Style = fsBold;
    c.TextOut(40, 30, "FÜ");
    c.Brush.Color = clOlive;
    c.FillRect(Rect(-5, 44, 70, 48)); // beyond the symbol on both sides
}

TEST(QtCanvasTest, RecordedDrawingsGiveThePixelsOfDirectOnes) {
    DrawingControl direct;
    direct.SetBounds(0, 0, 60, 46);
    direct.draw = Drawings;
    const QImage expected = RenderSymbol(direct, clBlack, 80, 60);

    // Recorded at the symbol's place on a view, drawn later.
    QtPaintList list;
    TCanvasState state;
    list.BeginSymbol(QRect(7, 5, 60, 46));
    {
        QtCanvas canvas(list, state);
        Drawings(canvas);
    }
    list.BeginSymbol(QRect(0, 0, 10, 10)); // a symbol that draws nothing
    QImage view(90, 70, QImage::Format_RGB32);
    view.fill(Qt::black);
    {
        QPainter painter(&view);
        list.Draw(painter);
        // the painter is left as it was: no clip, no translation
        EXPECT_FALSE(painter.hasClipping());
        EXPECT_TRUE(painter.worldTransform().isIdentity());
    }
    EXPECT_EQ(view.copy(7, 5, 80, 60), expected);
    EXPECT_EQ(CountColour(view, Rect(0, 0, 7, 70), clOlive), 0);
    EXPECT_EQ(state.Pen.Color, clWhite); // the symbol's own canvas state, as a paint leaves it
    EXPECT_EQ(state.Font.Name, "Arial");
}

TEST(QtCanvasTest, FontsAndTextWidthsAreKept) {
    TFont font;
    font.Name = "Arial";
    font.Size = 10;
    QtFont& first = QtFontFor(font);
    font.Color = clRed; // the colour plays no part
    EXPECT_EQ(&QtFontFor(font), &first);
    font.Style = fsBold;
    QtFont& bold = QtFontFor(font);
    EXPECT_NE(&bold, &first);
    const QFontMetrics metrics(ToQFont(font));
    for (const char* text : {"30B1", " 4711 ", "FÜ", "A999"}) {
        EXPECT_EQ(bold.TextWidth(text), metrics.horizontalAdvance(QString::fromUtf8(text)));
        EXPECT_EQ(bold.TextWidth(text), bold.TextWidth(text));
    }
    EXPECT_EQ(bold.Height(), metrics.height());
    EXPECT_EQ(&bold.Layout("30B1"), &bold.Layout("30B1")); // laid out once
}

// The width a text covers when drawn reaches the last column the drawing inks, in a face with
// a bold of its own and, where the system has one, in a face whose bold is made from its
// regular face (where the drawn text runs furthest past its advance).
TEST(QtCanvasTest, DrawnWidthCoversTheInkOfTheText) {
    test::EnsureQApplication();
    for (const char* family : {"Arial", "DejaVu Math TeX Gyre"}) {
        for (const int style : {0, static_cast<int>(fsBold), fsBold | fsItalic}) {
            TFont font;
            font.Name = family;
            font.Size = 14;
            font.Style = style;
            QtFont& f = QtFontFor(font);
            for (const char* text : {"Adorf", "Bstadt", "Hauptbahnhof Nord", "ff"}) {
                SCOPED_TRACE(std::string(family) + " " + std::to_string(style) + " " + text);
                QImage img(400, 40, QImage::Format_RGB32);
                img.fill(Qt::black);
                {
                    QPainter painter(&img);
                    QtCanvas canvas(painter);
                    canvas.Font.Name = font.Name;
                    canvas.Font.Size = font.Size;
                    canvas.Font.Style = font.Style;
                    canvas.Font.Color = clWhite;
                    canvas.Brush.Color = clBlack;
                    canvas.TextOut(0, 0, text);
                }
                const int ink = test::LastInkedColumn(img, clBlack);
                EXPECT_GT(f.DrawnWidth(text), ink);
                EXPECT_GE(f.DrawnWidth(text), f.TextWidth(text));
            }
        }
    }
}

int fixedPictureDraws = 0;
void CountedPicture(TCanvas& c) {
    ++fixedPictureDraws;
    c.Pen.Color = clLime;
    c.MoveTo(0, 3);
    c.LineTo(10, 3);
    c.Brush.Color = clRed;
    c.FillRect(Rect(2, 5, 4, 7));
}
const TFixedPicture kCounted{10, 8, &CountedPicture};

TEST(QtCanvasTest, AFixedPictureIsDrawnOnceAndKept) {
    fixedPictureDraws = 0;
    DrawingControl kept;
    kept.SetBounds(0, 0, 12, 10);
    kept.draw = [](TCanvas& c) { c.DrawFixedPicture(kCounted); };
    DrawingControl plain;
    plain.SetBounds(0, 0, 12, 10);
    plain.draw = CountedPicture;
    const QImage expected = RenderSymbol(plain, clNavy);
    // Drawn once in the life of the program: in the first run of this test, in no later one.
    static bool drawnBefore = false;
    fixedPictureDraws = 0;
    EXPECT_EQ(RenderSymbol(kept, clNavy), expected); // transparent between the drawings
    EXPECT_EQ(RenderSymbol(kept, clNavy), expected);
    EXPECT_EQ(fixedPictureDraws, drawnBefore ? 0 : 1);
    drawnBefore = true;
}

} // namespace
} // namespace varex
