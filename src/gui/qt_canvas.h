#pragma once
// TCanvas on a QPainter: aliased drawing with the class library's pixel rules (see
// platform/canvas.h). A canvas drawing at once leaves origin and clip to the caller; a paint
// list puts each symbol at its corner and clips it to its bounds.
//
// Every drawing is lowered to five device operations (filled rectangle, ellipse, polygon,
// text, image). A canvas either draws them at once on a painter or records them into a
// QtPaintList that is drawn later: the view panel records its symbols under the layout lock
// and draws them after releasing it. Both ways run the same device operations, so they give
// the same pixels.
//
// Fonts are resolved once per thread (QtFont): the Qt font, its metrics, and every text
// measured and laid out in it stay, so a text is measured and shaped once. Fixed pictures (the
// grids) are drawn once into an image that is drawn from then on.
#include "platform/canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStaticText>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;

namespace varex {

QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
// The Qt font for a canvas font (pixel size from the point size at 96 pixels per inch).
QFont ToQFont(const TFont& font);

// A canvas font (name, size, style; the colour plays no part) resolved for Qt: the font, its
// metrics and the texts measured and laid out in it.
class QtFont {
public:
    explicit QtFont(const TFont& font);
    QtFont(const QtFont&) = delete;
    QtFont& operator=(const QtFont&) = delete;

    bool Matches(const TFont& font) const {
        return font.Size == size_ && font.Style == style_ && font.Name == name_ &&
               generation_ == FontGeneration();
    }
    // Counts ForgetFonts.
    static unsigned FontGeneration();
    const QFont& Font() const { return font_; }
    // Cell height in pixels.
    int Height() const { return height_; }
    // The advance of a text in pixels; measured on first use.
    int TextWidth(const std::string& text);
    // The width a text covers when it is drawn from x = 0: its advance, the width of its
    // layout (which the drawing places) and the ink of its glyphs, whichever reaches furthest
    // (in a bold face, and more in one whose bold is made from the regular face, the drawn
    // text runs past its advance). Measured on first use.
    int DrawnWidth(const std::string& text);
    // The text laid out for drawing (top-left corner at the drawing position); laid out on
    // first use.
    const QStaticText& Layout(const std::string& text);

private:
    struct Text {
        int width = 0;
        int drawnWidth = -1; // not yet measured
        bool laidOut = false;
        QStaticText layout;
    };
    Text& Find(const std::string& text);

    std::string name_;
    int size_;
    int style_;
    unsigned generation_;
    QFont font_;
    QFontMetrics metrics_;
    int height_;
    std::unordered_map<std::string, Text> texts_;
};

// This thread's resolved font for a canvas font; it lives as long as the thread.
QtFont& QtFontFor(const TFont& font);

// The fonts the system gives have changed (a font installed, a family substituted): every
// thread resolves its fonts anew at their next use, so that texts are measured and drawn with
// the font the system gives now. (The fonts resolved before stay alive for what still refers to
// them.) Any thread.
void ForgetFonts();

// This thread's kept image of a fixed picture (drawn once on a transparent image); it lives as
// long as the thread.
const QImage& QtFixedPictureImage(const TFixedPicture& picture);

// Device operations recorded from paints, to be drawn later on a painter. Each symbol's
// operations follow a BeginSymbol that gives its rectangle on the view: its origin and its
// clip.
class QtPaintList {
public:
    void BeginSymbol(const QRect& bounds);
    // Draws the operations in their order, every symbol clipped to its rectangle, and leaves
    // the painter's state as it was. The painter has no clip of its own (a paint event's region
    // stays in force: it is the device's).
    void Draw(QPainter& painter) const;
    void Clear();
    bool Empty() const { return ops_.empty(); }

private:
    friend class QtCanvas;
    struct Op {
        enum class Kind : std::uint8_t { Symbol, Fill, Ellipse, Polygon, Text, Image };
        Kind kind = Kind::Fill;
        int penWidth = 1;
        QRect rect;      // symbol bounds, filled area, ellipse's rectangle; text: its corner
        QRgb colour = 0; // fill, brush, or the text's colour
        QRgb pen = 0;    // outline of ellipse and polygon
        int first = 0;   // polygon: first point; text: index into texts_
        int count = 0;   // polygon: number of points
        QtFont* font = nullptr;
        const QImage* image = nullptr; // drawn at (0, 0)
    };
    std::vector<Op> ops_;
    std::vector<QPoint> points_;
    std::vector<QStaticText> texts_;
};

class QtCanvas : public TCanvas {
public:
    // A canvas with its own state, drawing on the painter.
    explicit QtCanvas(QPainter& painter);
    // A canvas borrowing a control's state for one paint, drawing on the painter.
    QtCanvas(QPainter& painter, TCanvasState& state);
    // A canvas borrowing a control's state for one paint, recording into the list.
    QtCanvas(QtPaintList& list, TCanvasState& state);

    // Slanted lines drawn smooth (antialiased, from pixel centre to pixel centre) on the
    // painter rather than as pixel steps; lines along an axis, and everything else, stay
    // crisp. For diagrams (the graphical timetable); the track views keep their pixels. A
    // recording canvas ignores it.
    void SetSmoothLines(bool smooth) { smoothLines_ = smooth; }

protected:
    void DoLine(TPoint from, TPoint to) override;
    void DoRectangle(const TRect& r) override;
    void DoEllipse(const TRect& r) override;
    void DoPolygon(const std::vector<TPoint>& points) override;
    void DoFillRect(const TRect& r) override;
    void DoTextOut(int x, int y, const std::string& text, int width) override;
    int DoTextWidth(const std::string& text) override;
    int DoTextHeight(const std::string& text) override;
    void DoFixedPicture(const TFixedPicture& picture) override;

private:
    void Fill(const QRect& r, TColor c);
    void Fill(const TRect& r, TColor c) { Fill(QRect(r.Left, r.Top, r.Width(), r.Height()), c); }
    // Records an outlined shape: its outline in the pen's colour and the width, its inside in
    // the brush's colour.
    void RecordOutlined(QtPaintList::Op op, int width);
    QPainter* painter_ = nullptr;
    QtPaintList* list_ = nullptr;
    bool smoothLines_ = false;
};

} // namespace varex
