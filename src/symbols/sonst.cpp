/*
 * Draws and places the other-element symbols on the detail view and the area overview. ArToSonst
 * copies a table record into both symbols of a slot under the layout lock, sets bounds by kind,
 * then lets FitToText size the text kinds before Refresh. Fitting measures with the current
 * TextMetrics while painting measures with the canvas, so the fit and draw functions must use the
 * same fonts, strings and margins. Both symbol classes share FitTextKind and PaintShared, and each
 * Paint handles the remaining kinds itself.
 */
#include "symbols/sonst.h"

#include "data/sonst_tab.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

#include <algorithm>
#include <utility>

namespace varex {

namespace {

class EstimatedMetrics : public TextMetrics {
public:
    int TextWidth(const TFont& font, const std::string& text) override {
        int chars = 0;
        for (const char c : text) {
            // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte
            // umlaut counts as one character. With a pixel height of 15 a character takes (15 + 1)
            // / 2 = 8 pixels, and a text of three characters 24.
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                ++chars;
            }
        }
        return chars * ((font.PixelHeight() + 1) / 2);
    }
    int TextHeight(const TFont& font, const std::string&) override { return font.PixelHeight(); }
};

// Borrowed from the caller of SetTextMetrics and not deleted here, so the object must stay alive
// until it is replaced or reset to null.
TextMetrics* installedMetrics = nullptr;

constexpr const char* kFontName = "Arial";
// Heights are measured on this fixed sample instead of the symbol's own text, so symbols with the
// same font get the same height even when their text is empty.
constexpr const char* kCellSample = "(Ay";

// Kinds outside 1..6 are drawn as station texts.
int DrawnKind(int typ) {
    // Fitting and painting both go through this mapping, so a kind such as 7 is sized and drawn
    // the same way.
    return typ >= 1 && typ <= 6 ? typ : skBahnhofstext;
}

// StationFit and DrawStation both build their text from this function and StationRight, so a
// change here reaches the measured width and the picture together.
std::string StationLeft(const std::string& text1, const std::string& key) {
    return text1 + key;
}
std::string StationRight(const std::string& text2, const std::string& bereich) {
    return "(" + text2 + ") " + bereich;
}

// The fitted size of a text kind; false when the kind keeps its bounds.
struct Fit {
    bool fits = false;
    int width = 0;
    int height = 0;
    bool keepHeight = false;
};

// Measures both halves as one string with two spaces between them, the gap DrawStation leaves, and
// adds 5 pixels of margin.
Fit StationFit(bool overview, const std::string& text1, const std::string& key,
               const std::string& text2, const std::string& bereich) {
    TextMetrics& m = GetTextMetrics();
    const TFont font = SonstStationFont(overview);
    return {true,
            m.TextWidth(font, StationLeft(text1, key) + "  " + StationRight(text2, bereich)) + 5,
            m.TextHeight(font, kCellSample), false};
}

Fit PlainFit(int hoe, int len, const std::string& text1, const std::string& text2) {
    TextMetrics& m = GetTextMetrics();
    // A minimum of 0 is enough because FitTextKind has already raised Hoe to the smallest size of
    // the view.
    const TFont font = SonstTextFont(hoe, len, 0);
    return {true, m.TextWidth(font, text1 + text2) + 5, m.TextHeight(font, kCellSample), false};
}

// Takes the text width plus 3 pixels, and 26 more above variant 1 to make room for the arrow: a
// text 12 wide gives 15 for variant 1 and 41 for variants 2 and 3. The height stays as placed. A
// variant of 0 or less is not drawn and keeps its bounds.
Fit ArrowFit(int hoe, const std::string& text) {
    if (hoe <= 0) {
        return {};
    }
    const int w = GetTextMetrics().TextWidth(SonstArrowFont(), text) + 3;
    return {true, hoe == 1 ? w : w + 26, 0, true};
}

void ApplyFit(TGraphicControl& symbol, const Fit& fit) {
    if (fit.fits) {
        symbol.SetBounds(symbol.Left(), symbol.Top(), fit.width,
                         fit.keepHeight ? symbol.Height() : fit.height);
    }
}

// "LSA", "LSE" and "EK-ein" replace the command line.
void ReplaceCommand(const std::string& text) {
    CommandLine& line = GetCommandLine();
    line.SetText(text);
    line.SetCancelEnabled(true);
    line.SetVerarbEnabled(true);
    line.SetPrompt(kVerarbeitenBedienen);
}

// Text kinds: the font colour and the text background; brush FarbeHintergrund, font "Arial".
void TextInk(TCanvas& canvas) {
    canvas.Brush.Color = FarbeHintergrund;
    canvas.Font.Color = FarbeText;
    canvas.Font.Name = kFontName;
}

void SetFont(TCanvas& canvas, const TFont& font) {
    canvas.Font.Name = font.Name;
    canvas.Font.Size = font.Size;
    canvas.Font.Style = font.Style;
}

void DrawStation(TCanvas& canvas, bool overview, const std::string& text1, const std::string& key,
                 const std::string& text2, const std::string& bereich) {
    SetFont(canvas, SonstStationFont(overview));
    const std::string left = StationLeft(text1, key);
    canvas.TextOut(0, 0, left);
    // The offset includes the two spaces, as in StationFit. The brush turns red only after the
    // left half is written, since it colours the background of the text that follows.
    const int x = canvas.TextWidth(left + "  ");
    canvas.Brush.Color = FarbeRot;
    canvas.TextOut(x, 0, StationRight(text2, bereich));
}

void DrawPlain(TCanvas& canvas, int hoe, int len, int minSize, const std::string& text) {
    SetFont(canvas, SonstTextFont(hoe, len, minSize));
    canvas.TextOut(0, 0, text);
}

void DrawArrow(TCanvas& canvas, int hoe, const std::string& text) {
    if (hoe <= 0) {
        return;
    }
    SetFont(canvas, SonstArrowFont());
    const int w = canvas.TextWidth(text) + 3;
    int x = 0;
    if (hoe == 2) {
        canvas.Pen.Color = FarbeText;
        canvas.Brush.Color = FarbeText;
        canvas.Polygon(
            {{w, 6}, {w + 17, 6}, {w + 17, 3}, {w + 25, 8}, {w + 17, 12}, {w + 17, 9}, {w, 9}});
    } else if (hoe == 3) {
        canvas.Pen.Color = FarbeText;
        canvas.Brush.Color = FarbeText;
        canvas.Polygon({{0, 8}, {8, 3}, {8, 6}, {25, 6}, {25, 9}, {8, 9}, {8, 12}});
        // Leaves 4 pixels behind the arrow, which ends at 25. A text 12 wide then ends at 41,
        // exactly the width ArrowFit gives.
        x = 29;
    }
    canvas.Pen.Color = FarbeText;
    canvas.Brush.Color = FarbeRot;
    canvas.TextOut(x, 0, text);
}

// Variant 1 has its head at the left edge, other values have it at w - 3 on the right. The lines
// run from y 0 to 6, which fits the height of 7 that ArToSonst sets.
void DrawDirection(TCanvas& canvas, int w, int hoe) {
    canvas.Pen.Color = clSilver;
    canvas.Brush.Color = FarbeHintergrund;
    if (hoe == 1) {
        canvas.MoveTo(0, 3);
        canvas.LineTo(w - 2, 3);
        canvas.MoveTo(0, 3);
        canvas.LineTo(3, 0);
        canvas.MoveTo(0, 3);
        canvas.LineTo(3, 6);
    } else {
        canvas.MoveTo(0, 3);
        canvas.LineTo(w - 3, 3);
        canvas.LineTo(w - 6, 0);
        canvas.MoveTo(w - 3, 3);
        canvas.LineTo(w - 6, 6);
    }
}

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// Fits a text kind of a detail or overview symbol to its text. The overview's plain text is
// at least 6 points (the detail's 8), and its arrow carries the second text (the detail's the
// first).
template <class Symbol> void FitTextKind(Symbol& s, bool overview) {
    switch (DrawnKind(s.Typ)) {
    case skBahnhofstext:
        ApplyFit(s, StationFit(overview, s.Text1, s.KeyText, s.Text2, s.Bereich));
        break;
    case skText:
        // Writes the raised size back into the symbol, so a Hoe of 5 becomes 8 on the detail and 6
        // on the overview; the table record keeps its value.
        s.Hoe = std::max(s.Hoe, overview ? 6 : 8);
        ApplyFit(s, PlainFit(s.Hoe, s.Len, s.Text1, s.Text2));
        break;
    case skPfeil:
        ApplyFit(s, ArrowFit(s.Hoe, overview ? s.Text2 : s.Text1));
        break;
    default:
        break;
    }
}

// Paints what the detail and overview symbols draw alike (sizes and texts as in FitTextKind):
// the operating-area fill, then a station text, plain text, arrow or direction arrow. Returns
// the drawn kind, which the caller draws itself when it is none of these.
template <class Symbol> int PaintShared(TCanvas& canvas, const Symbol& s, bool overview) {
    const int w = s.Width();
    if (ShowSonst) {
        FillOperatingArea(canvas, w, s.Height(), kFillSonst, FarbeBlau);
    }
    TextInk(canvas);
    const int kind = DrawnKind(s.Typ);
    switch (kind) {
    case skBahnhofstext:
        DrawStation(canvas, overview, s.Text1, s.KeyText, s.Text2, s.Bereich);
        break;
    case skText:
        // The smallest size is applied again because painting leaves Hoe as it is: a size changed
        // without FitToText is still drawn with at least 6 or 8 points.
        DrawPlain(canvas, s.Hoe, s.Len, overview ? 6 : 8, s.Text1 + s.Text2);
        break;
    case skPfeil:
        DrawArrow(canvas, s.Hoe, overview ? s.Text2 : s.Text1);
        break;
    case skFahrtrichtung:
        DrawDirection(canvas, w, s.Hoe);
        break;
    default:
        break;
    }
    return kind;
}

} // namespace

TextMetrics& GetTextMetrics() {
    static EstimatedMetrics estimate;
    return installedMetrics != nullptr ? *installedMetrics : estimate;
}

void SetTextMetrics(TextMetrics* metrics) {
    installedMetrics = metrics;
}

TFont SonstStationFont(bool overview) {
    TFont f;
    f.Name = kFontName;
    f.Size = overview ? 10 : 14;
    f.Style = 0;
    return f;
}

TFont SonstTextFont(int hoe, int len, int minSize) {
    TFont f;
    f.Name = kFontName;
    f.Size = std::max(hoe, minSize);
    switch (len) {
    case 1:
        f.Style = fsBold;
        break;
    case 2:
        f.Style = fsItalic;
        break;
    case 3:
        f.Style = fsBold | fsItalic;
        break;
    case 4:
        f.Style = fsUnderline;
        break;
    default:
        f.Style = 0;
        break;
    }
    return f;
}

TFont SonstArrowFont() {
    TFont f;
    f.Name = kFontName;
    f.Size = 9;
    f.Style = 0;
    return f;
}

// ---------------------------------------------------------------------------------------
// TSonst

TSonst::TSonst() {
    SetBounds(50, 50, 50, 30);
    // The item pointers refer into Menu, and two handlers capture this, so the symbol must stay at
    // its address for as long as the menu can be used.
    miInfo = &Menu.Items.Add("MenuTest", [] { ClearInfoLine(); });
    miLine = &Menu.Items.AddSeparator();
    miLSA = &Menu.Items.Add("LSA", [] { ReplaceCommand("LSA"); });
    miLSE = &Menu.Items.Add("LSE", [] { ReplaceCommand("LSE"); });
    miLGA = &Menu.Items.Add("LGA");
    miLGE = &Menu.Items.Add("LGE");
    miEKein = &Menu.Items.Add("EK-ein", [this] {
        std::string text;
        {
            // Area and key are copied under the layout lock, and the block ends before
            // ReplaceCommand so that the command line is changed without holding it. Area "10" and
            // key "A3" give "EK,10A3".
            LayoutGuard guard(LayoutLock());
            text = "EK," + Bereich + KeyText;
        }
        ReplaceCommand(text);
    });
    miEKein->Visible = false;
    miAndere = &Menu.Items.Add("Andere");
    miSBA = &miAndere->Add("SBA");
    miZLA = &miAndere->Add("ZLA");
    miNE = &miAndere->Add("NE");
    miTE = &miAndere->Add("TE");
    Menu.OnPopup = [this] { OnPopup(); };
    PopupMenu = &Menu;
}

TSonst::~TSonst() = default;

void TSonst::OnPopup() {
    if (Typ != skEntkuppler) {
        return;
    }
    // SBA and ZLA need no entry, since they disappear with their parent Andere. The info item and
    // the separator stay visible.
    for (TMenuItem* item : {miLSA, miLSE, miLGA, miLGE, miAndere, miNE, miTE}) {
        item->Visible = false;
    }
    miEKein->Visible = true;
}

void TSonst::FitToText() {
    FitTextKind(*this, false);
}

void TSonst::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    const int w = Width();
    switch (PaintShared(canvas, *this, false)) {
    case skBahnsteig:
        canvas.Pen.Color = FarbeText;
        canvas.Pen.Width = 2;
        // One tick every 10 pixels: a width of 45 gives ticks at 10, 20, 30 and 40, with end lines
        // at 1 and 44. Hoe then picks the edges: 2 the upper, 3 the lower, other values both.
        for (int i = 1; i <= w / 10; ++i) {
            Line(canvas, 10 * i, 2, 10 * i, 6);
        }
        Line(canvas, 1, 1, 1, 7);
        Line(canvas, w - 1, 1, w - 1, 6);
        if (Hoe == 2) {
            Line(canvas, 0, 1, w - 1, 1);
        } else if (Hoe == 3) {
            Line(canvas, 0, 7, w - 1, 7);
        } else {
            Line(canvas, 0, 1, w - 1, 1);
            Line(canvas, 0, 8, w - 1, 8);
        }
        break;
    case skPrellbock:
        canvas.Pen.Color = FarbeText;
        canvas.Brush.Color = FarbeText;
        canvas.Rectangle(0, 0, 5, 14);
        break;
    case skEntkuppler: {
        // Len holds the state of an uncoupler: 1 draws a yellow body, other values a silver one
        // with a grey border. The inner bar keeps that fill and gets a black border.
        const TColor c = Len == 1 ? FarbeGelb : clGray;
        canvas.Pen.Color = c;
        canvas.Brush.Color = Len == 1 ? FarbeGelb : clSilver;
        canvas.Rectangle(5, 2, 15, 10);
        canvas.Pen.Color = clBlack;
        canvas.Rectangle(9, 3, 11, 9);
        break;
    }
    default:
        break;
    }
    miInfo->Caption = Text1 + KeyText;
}

// ---------------------------------------------------------------------------------------
// TSonstB

TSonstB::TSonstB() {
    SetBounds(50, 50, 50, 30);
    miInfo = &Menu.Items.Add("MenuTest");
    miLine = &Menu.Items.AddSeparator();
    miLSA = &Menu.Items.Add("LSA", [] { ReplaceCommand("LSA"); });
    miLSE = &Menu.Items.Add("LSE", [] { ReplaceCommand("LSE"); });
    miLGA = &Menu.Items.Add("LGA");
    miLGE = &Menu.Items.Add("LGE");
    miAndere = &Menu.Items.Add("Andere");
    miSBA = &miAndere->Add("SBA");
    miZLA = &miAndere->Add("ZLA");
    miNE = &miAndere->Add("NE");
    miTE = &miAndere->Add("TE");
    PopupMenu = &Menu;
}

TSonstB::~TSonstB() = default;

void TSonstB::FitToText() {
    FitTextKind(*this, true);
}

void TSonstB::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    const int w = Width();
    switch (PaintShared(canvas, *this, true)) {
    case skBahnsteig: {
        canvas.Pen.Color = FarbeText;
        canvas.Pen.Width = 1;
        // The ticks follow the edges drawn below: Hoe 2 runs them from 1 to 4 under the upper
        // edge, 3 from 3 to 5 above the lower one, other values from 1 to 5.
        const int top = Hoe == 3 ? 3 : 1;
        const int bottom = Hoe == 2 ? 4 : 5;
        for (int i = 1; i <= w / 10; ++i) {
            Line(canvas, 10 * i, top, 10 * i, bottom);
        }
        Line(canvas, 1, 1, 1, 5);
        Line(canvas, w - 1, 1, w - 1, 5);
        if (Hoe != 3) {
            Line(canvas, 1, 1, w, 1);
        }
        if (Hoe != 2) {
            Line(canvas, 1, 5, w, 5);
        }
        break;
    }
    case skPrellbock:
        canvas.Pen.Color = FarbeText;
        canvas.Brush.Color = FarbeText;
        canvas.Rectangle(0, 0, 3, 12);
        break;
    default: // the uncoupler has no overview picture
        break;
    }
    miInfo->Caption = Text1 + KeyText;
}

// ---------------------------------------------------------------------------------------
// Placement

void ArToSonst(int n) {
    LayoutGuard guard(LayoutLock());
    // The lookups and text conversions come before the first assignment, so a failing one leaves
    // both symbols untouched.
    const TvarexSonst& r = std::as_const(SonstTab)[n];
    TSonst& d = SymSonstige.At(n);
    TSonstB& b = SymSonstigeB.At(n);
    const std::string text1 = Win1252ToUtf8(r.Text1.view());
    const std::string text2 = Win1252ToUtf8(r.Text2.view());

    d.PosX = r.PosX;
    d.PosY = r.PosY;
    d.Len = r.Len;
    d.Hoe = r.Hoe;
    d.Text1 = text1;
    d.Text2 = text2;
    // Bounds follow the record's kind, while FitToText and Paint go by the symbol's own Typ, which
    // is not copied here; the two have to agree.
    switch (r.Typ) {
    case skBahnsteig:
        d.SetBounds(r.PosX, r.PosY, r.Len, 10);
        break;
    case skPrellbock:
        d.SetBounds(r.PosX, r.PosY - 7, 6, 14);
        break;
    case skPfeil:
        d.SetBounds(r.PosX, r.PosY, r.Len, 16);
        break;
    case skFahrtrichtung:
        d.SetBounds(r.PosX, r.PosY, r.Len, 7);
        break;
    case skEntkuppler:
        d.SetBounds(r.PosX, r.PosY - 12, 20, 12);
        d.PosX = r.PosX - 8;
        break;
    default:
        d.SetBounds(r.PosX, r.PosY, r.Len, r.Hoe);
        break;
    }
    // Needs the texts, Len and Hoe copied above, and must run before Refresh so that the symbol is
    // painted with its final bounds.
    d.FitToText();
    d.Refresh();

    b.PosX = r.PosXB;
    b.PosY = r.PosYB;
    b.Len = r.LenB;
    b.Hoe = r.HoeB;
    b.Text1 = text1;
    b.Text2 = text2;
    {
        int width = r.LenB;
        int height = r.HoeB;
        switch (r.Typ) {
        case skBahnsteig:
            height = 10;
            break;
        case skPrellbock:
            width = 6;
            height = 14;
            break;
        case skPfeil:
            height = 16;
            break;
        case skFahrtrichtung:
            height = 7;
            break;
        default:
            break;
        }
        // Moving up by 6 centres the 12 pixel high picture of the overview, not the 14 pixel high
        // bounds: a PosYB of 100 draws from 94 to 106.
        b.SetBounds(r.PosXB, r.Typ == skPrellbock ? r.PosYB - 6 : r.PosYB, width, height);
    }
    b.FitToText();
    b.Refresh();
}

} // namespace varex
