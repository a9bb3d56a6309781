#include "gui/qt_canvas.h"

#include <QPainter>
#include <QPen>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace varex {

QColor ToQColor(TColor c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

QFont ToQFont(const TFont& font) {
    QFont f;
    f.setFamilies({QString::fromStdString(font.Name)});
    f.setPixelSize(std::max(1, font.PixelHeight()));
    f.setBold((font.Style & fsBold) != 0);
    f.setItalic((font.Style & fsItalic) != 0);
    f.setUnderline((font.Style & fsUnderline) != 0);
    f.setStrikeOut((font.Style & fsStrikeOut) != 0);
    f.setStyleStrategy(QFont::NoAntialias);
    // Every property counts as set. A painter resolves its font against the font of the widget
    // it paints on and takes the widget's value for each property the font leaves unset: with
    // the widget's style hint ("sans serif") a family the system lacks ("Arial") comes out as
    // another face (DejaVu Sans where the font metrics found Nimbus Sans), and the text, fitted
    // to the width measured in the one, was drawn in the other and cut.
    f.setResolveMask(QFont::AllPropertiesResolved);
    return f;
}

// ---- fonts

namespace {
// Texts kept per font before the font forgets them all and starts again (texts of symbols
// are designations and train numbers: far fewer on any real layout).
constexpr std::size_t kTextsPerFont = 8192;
} // namespace

namespace {
std::atomic<unsigned> fontGeneration{0};
} // namespace

unsigned QtFont::FontGeneration() {
    return fontGeneration.load(std::memory_order_relaxed);
}

void ForgetFonts() {
    fontGeneration.fetch_add(1, std::memory_order_relaxed);
}

QtFont::QtFont(const TFont& font)
    : name_(font.Name), size_(font.Size), style_(font.Style), generation_(FontGeneration()),
      font_(ToQFont(font)), metrics_(font_), height_(metrics_.height()) {}

QtFont::Text& QtFont::Find(const std::string& text) {
    auto it = texts_.find(text);
    if (it != texts_.end()) {
        return it->second;
    }
    if (texts_.size() >= kTextsPerFont) {
        texts_.clear();
    }
    Text& t = texts_[text];
    t.width = metrics_.horizontalAdvance(QString::fromStdString(text));
    return t;
}

int QtFont::TextWidth(const std::string& text) {
    return Find(text).width;
}

int QtFont::DrawnWidth(const std::string& text) {
    Text& t = Find(text);
    if (t.drawnWidth < 0) {
        const QStaticText& layout = Layout(text);
        const int laidOut = static_cast<int>(std::ceil(layout.size().width()));
        const int ink = metrics_.boundingRect(QString::fromStdString(text)).right() + 1;
        t.drawnWidth = std::max({t.width, laidOut, ink});
    }
    return t.drawnWidth;
}

const QStaticText& QtFont::Layout(const std::string& text) {
    Text& t = Find(text);
    if (!t.laidOut) {
        t.layout.setText(QString::fromStdString(text));
        t.layout.setTextFormat(Qt::PlainText);
        t.layout.prepare(QTransform(), font_);
        t.laidOut = true;
    }
    return t.layout;
}

QtFont& QtFontFor(const TFont& font) {
    thread_local std::vector<std::unique_ptr<QtFont>> fonts;
    thread_local QtFont* last = nullptr;
    if (last != nullptr && last->Matches(font)) {
        return *last;
    }
    for (const auto& f : fonts) {
        if (f->Matches(font)) {
            last = f.get();
            return *last;
        }
    }
    fonts.push_back(std::make_unique<QtFont>(font));
    last = fonts.back().get();
    return *last;
}

const QImage& QtFixedPictureImage(const TFixedPicture& picture) {
    thread_local std::unordered_map<const TFixedPicture*, QImage> pictures;
    auto it = pictures.find(&picture);
    if (it != pictures.end()) {
        return it->second;
    }
    // Transparent where nothing is drawn; drawing is aliased and opaque, so the image drawn
    // over a view gives exactly the pixels of the drawing itself.
    QImage image(std::max(1, picture.Width), std::max(1, picture.Height),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        picture.Draw(canvas);
    }
    return pictures.emplace(&picture, std::move(image)).first->second;
}

// ---- device operations, shared by direct drawing and recorded lists

namespace {

QRgb ToRgb(TColor c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// What a run of device operations last set on its painter, so that pen, brush and font are
// set only when they change. A text's pen has width 0 here (its own kind of pen).
struct PainterSettings {
    bool penSet = false;
    QRgb pen = 0;
    int penWidth = 0;
    bool brushSet = false;
    QRgb brush = 0;
    const QtFont* font = nullptr;
};

void SetPen(QPainter& painter, PainterSettings& set, QRgb colour, int width) {
    if (set.penSet && set.pen == colour && set.penWidth == width) {
        return;
    }
    if (width == 0) {
        painter.setPen(QColor(colour));
    } else {
        QPen pen{QColor(colour)};
        if (width == 1) {
            pen.setWidth(1);
            pen.setCosmetic(true);
        } else {
            pen.setWidth(width);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
        }
        painter.setPen(pen);
    }
    set.penSet = true;
    set.pen = colour;
    set.penWidth = width;
}

void SetBrush(QPainter& painter, PainterSettings& set, QRgb colour) {
    if (set.brushSet && set.brush == colour) {
        return;
    }
    painter.setBrush(QColor(colour));
    set.brushSet = true;
    set.brush = colour;
}

void FillOn(QPainter& painter, const QRect& r, QRgb colour) {
    painter.fillRect(r, QColor(colour));
}

// The rectangle's right and bottom edge are left out.
void EllipseOn(QPainter& painter, PainterSettings& set, const QRect& r, QRgb pen, int penWidth,
               QRgb brush) {
    SetPen(painter, set, pen, penWidth);
    SetBrush(painter, set, brush);
    painter.drawEllipse(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
}

void PolygonOn(QPainter& painter, PainterSettings& set, const QPoint* points, int count, QRgb pen,
               int penWidth, QRgb brush) {
    SetPen(painter, set, pen, penWidth);
    SetBrush(painter, set, brush);
    painter.drawPolygon(points, count, Qt::OddEvenFill);
}

void TextOn(QPainter& painter, PainterSettings& set, QPoint topLeft, const QtFont& font,
            const QStaticText& text, QRgb colour) {
    if (set.font != &font) {
        painter.setFont(font.Font());
        set.font = &font;
    }
    SetPen(painter, set, colour, 0);
    painter.drawStaticText(topLeft, text);
}

void PrepareHints(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
}

} // namespace

// ---- paint list

void QtPaintList::BeginSymbol(const QRect& bounds) {
    Op op;
    op.kind = Op::Kind::Symbol;
    op.rect = bounds;
    if (!ops_.empty() && ops_.back().kind == Op::Kind::Symbol) {
        ops_.back() = op; // the previous symbol drew nothing
        return;
    }
    ops_.push_back(op);
}

void QtPaintList::Clear() {
    ops_.clear();
    points_.clear();
    texts_.clear();
}

void QtPaintList::Draw(QPainter& painter) const {
    if (ops_.empty()) {
        return;
    }
    painter.save();
    PrepareHints(painter);
    const QTransform base = painter.worldTransform();
    PainterSettings set;
    for (const Op& op : ops_) {
        switch (op.kind) {
        case Op::Kind::Symbol:
            painter.setWorldTransform(QTransform::fromTranslate(op.rect.left(), op.rect.top()) *
                                      base);
            painter.setClipRect(QRect(0, 0, op.rect.width(), op.rect.height()), Qt::ReplaceClip);
            break;
        case Op::Kind::Fill:
            FillOn(painter, op.rect, op.colour);
            break;
        case Op::Kind::Ellipse:
            EllipseOn(painter, set, op.rect, op.pen, op.penWidth, op.colour);
            break;
        case Op::Kind::Polygon:
            PolygonOn(painter, set, points_.data() + op.first, op.count, op.pen, op.penWidth,
                      op.colour);
            break;
        case Op::Kind::Text:
            TextOn(painter, set, op.rect.topLeft(), *op.font,
                   texts_[static_cast<std::size_t>(op.first)], op.colour);
            break;
        case Op::Kind::Image:
            painter.drawImage(QPoint(0, 0), *op.image);
            break;
        }
    }
    painter.restore();
}

// ---- canvas

QtCanvas::QtCanvas(QPainter& painter) : painter_(&painter) {
    PrepareHints(painter);
}

QtCanvas::QtCanvas(QPainter& painter, TCanvasState& state) : TCanvas(state), painter_(&painter) {
    PrepareHints(painter);
}

QtCanvas::QtCanvas(QtPaintList& list, TCanvasState& state) : TCanvas(state), list_(&list) {}

void QtCanvas::Fill(const QRect& r, TColor c) {
    if (list_ != nullptr) {
        QtPaintList::Op op;
        op.kind = QtPaintList::Op::Kind::Fill;
        op.rect = r;
        op.colour = ToRgb(c);
        list_->ops_.push_back(op);
    } else {
        FillOn(*painter_, r, ToRgb(c));
    }
}

// Lines are rasterised here (Bresenham), so that the end point is left out exactly and wide
// lines cover the same pixels on every platform: a pen of width w puts a w by w square on
// every point of the line, end point included (round ends). The squares of consecutive points
// in one row (or column) are filled as one rectangle.
void QtCanvas::DoLine(TPoint from, TPoint to) {
    const int width = std::max(1, Pen.Width);
    const TColor colour = Pen.Color;
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    const int off = width / 2;
    if (dx == 0 || dy == 0) {
        if (width == 1) {
            // One span, end point left out.
            if (dy == 0) {
                const int left = sx > 0 ? from.x : to.x + 1;
                Fill(QRect(left, from.y, dx, 1), colour);
            } else {
                const int top = sy > 0 ? from.y : to.y + 1;
                Fill(QRect(from.x, top, 1, dy), colour);
            }
        } else {
            // The squares of every point, both ends included.
            Fill(QRect(std::min(from.x, to.x) - off, std::min(from.y, to.y) - off, dx + width,
                       dy + width),
                 colour);
        }
        return;
    }
    if (smoothLines_ && painter_ != nullptr) {
        painter_->save();
        painter_->setRenderHint(QPainter::Antialiasing, true);
        QPen pen(ToQColor(colour));
        pen.setWidth(width);
        pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
        painter_->setPen(pen);
        painter_->setBrush(Qt::NoBrush);
        painter_->drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(to.x + 0.5, to.y + 0.5));
        painter_->restore();
        return;
    }
    // A run: points from (runX, runY) on, runLength of them along the line's main axis.
    const bool alongX = dx >= dy;
    int runX = 0;
    int runY = 0;
    int runLength = 0;
    auto flush = [&] {
        if (runLength == 0) {
            return;
        }
        if (alongX) {
            const int first = sx > 0 ? runX : runX - (runLength - 1);
            Fill(QRect(first - off, runY - off, runLength - 1 + width, width), colour);
        } else {
            const int first = sy > 0 ? runY : runY - (runLength - 1);
            Fill(QRect(runX - off, first - off, width, runLength - 1 + width), colour);
        }
    };
    int x = from.x;
    int y = from.y;
    int err = dx - dy;
    const int steps = std::max(dx, dy) + (width > 1 ? 1 : 0);
    for (int i = 0; i < steps; ++i) {
        const bool extends = runLength > 0 && (alongX ? y == runY && x == runX + sx * runLength
                                                      : x == runX && y == runY + sy * runLength);
        if (extends) {
            ++runLength;
        } else {
            flush();
            runX = x;
            runY = y;
            runLength = 1;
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
    flush();
}

void QtCanvas::DoRectangle(const TRect& r) {
    const int width = std::max(1, Pen.Width);
    if (width == 1) {
        if (Pen.Color == Brush.Color) {
            Fill(r, Pen.Color); // outline and inside alike
            return;
        }
        Fill(r, Brush.Color);
        Fill(TRect{r.Left, r.Top, r.Right, r.Top + 1}, Pen.Color);
        Fill(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, Pen.Color);
        Fill(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, Pen.Color);
        Fill(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, Pen.Color);
        return;
    }
    Fill(r, Brush.Color);
    const TPoint saved = PenPos();
    Polyline({{r.Left, r.Top},
              {r.Right - 1, r.Top},
              {r.Right - 1, r.Bottom - 1},
              {r.Left, r.Bottom - 1},
              {r.Left, r.Top}});
    MoveTo(saved.x, saved.y);
}

void QtCanvas::RecordOutlined(QtPaintList::Op op, int width) {
    op.pen = ToRgb(Pen.Color);
    op.penWidth = width;
    op.colour = ToRgb(Brush.Color);
    list_->ops_.push_back(op);
}

void QtCanvas::DoEllipse(const TRect& r) {
    const QRect area(r.Left, r.Top, r.Width(), r.Height());
    const int width = std::max(1, Pen.Width);
    if (list_ != nullptr) {
        QtPaintList::Op op;
        op.kind = QtPaintList::Op::Kind::Ellipse;
        op.rect = area;
        RecordOutlined(op, width);
    } else {
        PainterSettings set;
        EllipseOn(*painter_, set, area, ToRgb(Pen.Color), width, ToRgb(Brush.Color));
    }
}

void QtCanvas::DoPolygon(const std::vector<TPoint>& points) {
    const int width = std::max(1, Pen.Width);
    std::vector<QPoint> own;
    std::vector<QPoint>& target = list_ != nullptr ? list_->points_ : own;
    const std::size_t first = target.size();
    for (const TPoint& p : points) {
        target.emplace_back(p.x, p.y);
    }
    const int count = static_cast<int>(points.size());
    if (list_ != nullptr) {
        QtPaintList::Op op;
        op.kind = QtPaintList::Op::Kind::Polygon;
        op.first = static_cast<int>(first);
        op.count = count;
        RecordOutlined(op, width);
    } else {
        PainterSettings set;
        PolygonOn(*painter_, set, own.data(), count, ToRgb(Pen.Color), width, ToRgb(Brush.Color));
    }
}

void QtCanvas::DoFillRect(const TRect& r) {
    Fill(r, Brush.Color);
}

void QtCanvas::DoTextOut(int x, int y, const std::string& text, int width) {
    QtFont& font = QtFontFor(Font);
    Fill(QRect(x, y, width, font.Height()), Brush.Color);
    const QStaticText& layout = font.Layout(text);
    if (list_ != nullptr) {
        QtPaintList::Op op;
        op.kind = QtPaintList::Op::Kind::Text;
        op.rect = QRect(x, y, width, font.Height());
        op.colour = ToRgb(Font.Color);
        op.font = &font;
        op.first = static_cast<int>(list_->texts_.size());
        list_->texts_.push_back(layout);
        list_->ops_.push_back(op);
    } else {
        PainterSettings set;
        TextOn(*painter_, set, QPoint(x, y), font, layout, ToRgb(Font.Color));
    }
}

void QtCanvas::DoFixedPicture(const TFixedPicture& picture) {
    const QImage& image = QtFixedPictureImage(picture);
    if (list_ != nullptr) {
        QtPaintList::Op op;
        op.kind = QtPaintList::Op::Kind::Image;
        op.image = &image;
        list_->ops_.push_back(op);
    } else {
        painter_->drawImage(QPoint(0, 0), image);
    }
}

int QtCanvas::DoTextWidth(const std::string& text) {
    return QtFontFor(Font).TextWidth(text);
}

int QtCanvas::DoTextHeight(const std::string&) {
    return QtFontFor(Font).Height();
}

} // namespace varex
