// The class library's pixel rules on the Qt canvas.
#include "gui/qt_canvas.h"
#include "support/qt/render_symbol.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace varex
