#pragma once
// The drawing interface of the track diagram symbols, with the semantics of the Windows class
// library that the symbol drawings are written in:
// - TColor is 0x00BBGGRR (red in the low byte), with the usual named colours.
// - Pen, brush and font belong to a symbol and stay as the last paint left them
//   (TCanvasState, owned by the control); a canvas only borrows them for one paint.
// - MoveTo sets the pen position; LineTo draws from there to the new point, leaving out the
//   end point, and moves the pen position to it.
// - Rectangle and Ellipse fill with the brush and outline with the pen, and leave out the right
//   and bottom edge: Rectangle(0, 0, 4, 3) covers x 0..3 and y 0..2. Corners may come in any
//   order. FillRect fills the same area with the brush alone.
// - Polygon fills with the brush (alternate fill) and outlines the closed path with the pen.
// - TextOut writes with the top-left corner of the text at (x, y), on the brush colour as an
//   opaque background, in the font colour, and moves the pen position to the text's end.
// - Font.Size is in points at 96 pixels per inch; PixelHeight gives the cell height in pixels.
// Texts are UTF-8. Coordinates are pixels of the symbol, (0, 0) its top-left corner.
//
// The GUI provides the canvas on QPainter (gui/qt_canvas.h); tests use a recording canvas
// (tests/support/recording_canvas.h) or render through the Qt canvas into an image.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace varex {

using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) {
    return c & 0xFF;
}
constexpr int GetGValue(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr int GetBValue(TColor c) {
    return (c >> 16) & 0xFF;
}

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clOlive = RGB(128, 128, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clPurple = RGB(128, 0, 128);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clWhite = RGB(255, 255, 255);

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left, top, right, bottom; right and bottom lie just outside the area.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

class TCanvas;

// A drawing that depends on nothing but itself (a view's grid): its size and the routine that
// draws it. Defined once, as a constant: a canvas may keep the picture by its address and
// draw the kept picture from then on.
struct TFixedPicture {
    int Width = 0;
    int Height = 0;
    void (*Draw)(TCanvas& canvas) = nullptr;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
};

// Font style bits.
enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points
    int Style = 0; // TFontStyle bits
    TColor Color = clBlack;
    // Cell height in pixels at 96 pixels per inch.
    int PixelHeight() const { return (Size * 96 + 36) / 72; }
};

// What stays on a symbol's canvas from one paint to the next, and the canvas lock that keeps
// two drawings on one symbol apart.
struct TCanvasState {
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;
    std::recursive_mutex Lock;
};

class TCanvas {
    TCanvasState ownState_;
    TCanvasState& state_;

public:
    // A canvas on a state of its own (tests, images).
    TCanvas();
    // A canvas that borrows a control's state for one paint.
    explicit TCanvas(TCanvasState& state);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas();

    TPen& Pen;
    TBrush& Brush;
    TFont& Font;

    TPoint PenPos() const { return state_.PenPos; }
    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y) without the end point; the pen moves there.
    void LineTo(int x, int y);
    // The open line through the points (MoveTo the first, LineTo each following one).
    void Polyline(const std::vector<TPoint>& points);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void Polygon(const std::vector<TPoint>& points);
    void FillRect(const TRect& r);
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    // Draws a fixed picture at (0, 0): what its routine draws on this canvas, or the same
    // pixels from a picture the canvas keeps (then pen, brush and font stay as they were).
    void DrawFixedPicture(const TFixedPicture& picture) { DoFixedPicture(picture); }

    // The canvas lock of the symbol; recursive. Paints that take it release it on every way
    // out (TCanvasLock).
    void Lock() { state_.Lock.lock(); }
    void Unlock() { state_.Lock.unlock(); }

protected:
    // The device operations; coordinates as given by the caller. Rectangles are normalised
    // (left < right, top < bottom) and never empty when they reach the device.
    virtual void DoLine(TPoint from, TPoint to) = 0;
    virtual void DoRectangle(const TRect& r) = 0;
    virtual void DoEllipse(const TRect& r) = 0;
    virtual void DoPolygon(const std::vector<TPoint>& points) = 0;
    virtual void DoFillRect(const TRect& r) = 0;
    // A text that is not empty, with its width as DoTextWidth gave it (measured once per
    // TextOut).
    virtual void DoTextOut(int x, int y, const std::string& text, int width) = 0;
    virtual int DoTextWidth(const std::string& text) = 0;
    virtual int DoTextHeight(const std::string& text) = 0;
    // Draws the picture through its routine; canvases that keep pictures override it.
    virtual void DoFixedPicture(const TFixedPicture& picture) { picture.Draw(*this); }
};

// Holds a canvas lock for a scope.
class TCanvasLock {
public:
    explicit TCanvasLock(TCanvas& canvas) : canvas_(canvas) { canvas_.Lock(); }
    ~TCanvasLock() { canvas_.Unlock(); }
    TCanvasLock(const TCanvasLock&) = delete;
    TCanvasLock& operator=(const TCanvasLock&) = delete;

private:
    TCanvas& canvas_;
};

} // namespace varex
