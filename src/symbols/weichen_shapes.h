#pragma once
// The pictures of the turnout symbols as lists of shapes, computed from the symbols' fields
// alone. TWeiche::Paint and TWeicheB::Paint only map the colour roles to panel colours and
// hand the shapes to the canvas; everything that decides where a pixel goes lives here, one
// table per turnout kind (weichen_shapes.cpp).
//
// Coordinates are pixels from the symbol's top left corner. A rectangle (x1, y1)-(x2, y2)
// covers x1..x2-1 and y1..y2-1; a polygon is closed, filled and outlined; a polyline is drawn
// with the pen from its first point through the others.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varex {

struct WeichePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const WeichePoint&, const WeichePoint&) = default;
};

// Colour roles of a turnout picture; the paint maps them to the panel colours.
enum class WeicheInk : std::uint8_t {
    State,  // the state colour: bit values 1, 2, 4 of the status (StatusColour124)
    Text,   // FarbeText
    Green,  // FarbeGruen
    Yellow, // FarbeGelb
};

struct WeicheShape {
    enum class Form : std::uint8_t { Rect, Polygon, Polyline };
    Form form = Form::Rect;
    WeicheInk ink = WeicheInk::State;
    std::vector<WeichePoint> pts; // Rect: two corners
    friend bool operator==(const WeicheShape&, const WeicheShape&) = default;
};

// Fields of TWeicheB that decide its picture, plus the symbol's size.
struct WeicheBLook {
    int Typ = 0;
    int LenM = 20;
    int LenG = 60;
    int LenA = 60;
    int PosH = 1;
    bool Links = false;
    int W = 60;
    int H = 58;
};

// Fields of TWeiche that decide its picture: those of TWeicheB and the turnout's state.
struct WeicheLook : WeicheBLook {
    bool Liegt = false;
    bool Verriegelt = false;
    int Status = 0;
};

// The designation label of the detail symbol: the text as written (with its blanks) and
// where its top left corner goes.
struct WeicheLabel {
    WeichePoint at;
    std::string text;
};

struct WeicheDetailPicture {
    std::vector<WeicheShape> track;      // in drawing order, before the text
    WeicheLabel label;                   // written after the track
    std::optional<WeicheShape> coupling; // coupled kinds: drawn after the text
};

// The detail picture. textWidth is the width in pixels of the designation (without the
// blanks) in the canvas font.
WeicheDetailPicture WeicheDetail(const WeicheLook& look, const std::string& bezeichnung,
                                 int textWidth);

// The overview picture: polylines two pixels wide, in drawing order.
std::vector<WeicheShape> WeicheOverview(const WeicheBLook& look);

// Bounds of a symbol in its view.
struct WeicheBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const WeicheBounds&, const WeicheBounds&) = default;
};

// Bounds of the detail symbol from the record's detail fields.
WeicheBounds WeicheDetailBounds(int typ, int posX, int posY, int posH, int lenM, int lenG,
                                int lenA);
// Bounds of the overview symbol from the record's overview fields.
WeicheBounds WeicheOverviewBounds(int typ, int posXB, int posYB, int posHB, int lenMB, int lenGB,
                                  int lenAB);

} // namespace varex
