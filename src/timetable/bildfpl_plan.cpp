#include "timetable/bildfpl_plan.h"

#include "data/bildfpl_tab.h"
#include "data/zuglaeufe_tab.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/win1252.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace varex {

namespace {

std::string PadZero(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

// Record text of a cell (UTF-8 to Windows-1252).
std::string RecordText(const std::string& cell) {
    return Utf8ToWin1252(cell);
}

std::string CellOf(const std::vector<std::string>& row, int col) {
    return static_cast<std::size_t>(col) < row.size() ? row[static_cast<std::size_t>(col)]
                                                      : std::string();
}

// A text that is a whole number in form (blanks, a sign, digits) but too long for 32 bits.
bool LooksLikeNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return false;
    }
    if (text[i] == '-' || text[i] == '+') {
        ++i;
    }
    return i < text.size() && text.find_first_not_of("0123456789", i) == std::string_view::npos;
}

void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// A vertical dotted line: one pixel on, one off.
void DottedLine(TCanvas& c, int x, int y1, int y2) {
    for (int y = y1; y < y2; y += 2) {
        Line(c, x, y, x, y + 1);
    }
}

std::string Utf8Of(std::string_view record) {
    return Win1252ToUtf8(record);
}

} // namespace

std::int16_t FplPosition(std::string_view cell) {
    int value = 0;
    const bool number = TryStrToInt(cell, value);
    if (number && std::in_range<std::int16_t>(value)) {
        return static_cast<std::int16_t>(value);
    }
    if (number || LooksLikeNumber(cell)) {
        throw RangeError("Position '" + std::string(cell) +
                         "' liegt außerhalb von -32768 bis 32767.");
    }
    return kFplLeerePosition;
}

TFplTabelle BuildFplTabelle(const TZeilen& rows) {
    if (static_cast<long long>(rows.size()) + 1 > std::numeric_limits<std::int16_t>::max()) {
        throw RangeError();
    }
    TFplTabelle t;
    t.Zeilen.SetLength(static_cast<long long>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TvarexBildfplZeile& z = t.Zeilen[static_cast<long long>(i) + 1];
        const auto& row = rows[i];
        z.Gruppe = RecordText(CellOf(row, spGruppe));
        z.Code = RecordText(CellOf(row, spCode));
        z.Typ = RecordText(CellOf(row, spTyp));
        z.Text = RecordText(CellOf(row, spText));
        try {
            z.Position = FplPosition(CellOf(row, spPosition));
        } catch (const RangeError& e) {
            throw RangeError("Zeile " + IntToStr(static_cast<long long>(i) + 1) + ": " + e.what());
        }
    }
    t.Stunden = FplStunden(t.Zeilen);
    return t;
}

TFplStunden FplStunden(const GrowTable<TvarexBildfplZeile>& zeilen) {
    TFplStunden s;
    if (zeilen.Length() < 2 || !(zeilen[1].Typ == "Zeit")) {
        return s;
    }
    s.Start = std::clamp(StrToIntDef(zeilen[1].Code.view(), 6), 0, 24);
    int ende = zeilen[1].Position;
    if (ende < s.Start) {
        ende = s.Start + 2;
    }
    s.Ende = std::clamp(ende, s.Start, 24);
    return s;
}

int FplPlanHoehe(TFplStunden stunden) {
    return (stunden.Ende - stunden.Start) * kFplPixelProStunde + kFplHoehePlus;
}

int FplZeitY(std::string_view zeit, TFplStunden stunden) {
    const int h = StrToIntDef(Copy(zeit, 1, 2), 0);
    const int m = StrToIntDef(Copy(zeit, 4, 2), 0);
    // a time that is no time of day stays within the int range
    const long long y =
        (static_cast<long long>(std::clamp(h, -1000, 1000)) - stunden.Start) * kFplPixelProStunde +
        kFplOben + static_cast<long long>(std::clamp(m, -1000, 1000)) * 5;
    return static_cast<int>(y);
}

std::string FplSchluessel(const TvarexZLauf& step, TFplModus modus) {
    std::string text;
    switch (modus) {
    case TFplModus::Gleis:
        text = step.Gleis.str();
        break;
    case TFplModus::Rand:
        text = "0";
        break;
    case TFplModus::Fahrplan:
        text = step.Fpl.str();
        break;
    }
    return PadZero(IntToStr(step.Code), 2) + PadZero(Utf8Of(text), 3);
}

bool FplGruppePasst(std::string_view gruppe, std::string_view schluessel) {
    int a = 0;
    int b = 0;
    if (TryStrToInt(gruppe, a) && TryStrToInt(schluessel, b)) {
        return a == b;
    }
    return gruppe == schluessel;
}

TColor FplFarbe(std::string_view kz) {
    if (kz == "ICE") {
        return clYellow;
    }
    if (kz == "D" || kz == "EC") {
        return clRed;
    }
    if (kz == "RE" || kz == "RB") {
        return clNavy;
    }
    if (kz == "CB") {
        return clGreen;
    }
    if (kz == "Tfz" || kz == "Fbz") {
        return clFuchsia;
    }
    return clLime;
}

TFplGeometrie::TFplGeometrie(const std::vector<std::string>& gruppe,
                             const GrowTable<TvarexBildfplZeile>& zeilen, TFplStunden stunden)
    : gruppe_(gruppe), zeilen_(zeilen), stunden_(stunden) {}

TPoint TFplGeometrie::Punkt(const TvarexZLauf& step, TFplModus modus) {
    const std::string key = FplSchluessel(step, modus);
    const int rows = std::min<int>(static_cast<int>(gruppe_.size()), zeilen_.Length());
    for (int i = 0; i < rows; ++i) {
        if (FplGruppePasst(gruppe_[static_cast<std::size_t>(i)], key)) {
            letzter_.x = zeilen_[i].Position + kFplRand;
            letzter_.y = FplZeitY(step.Zeit.view(), stunden_);
        }
    }
    return letzter_;
}

int TFplGeometrie::NaechsteZeit(const TvarexZNummer& lauf, int i) const {
    if (i + 1 >= lauf.ZLauf.Length() || i + 1 >= lauf.ZLaufAnzahl) {
        return kFplOben;
    }
    return FplZeitY(lauf.ZLauf[i + 1].Zeit.view(), stunden_);
}

void PaintFplKopf(TCanvas& c, int width, int height, const GrowTable<TvarexBildfplZeile>& zeilen,
                  int anzZeilen) {
    if (anzZeilen <= 0) {
        return;
    }
    c.Pen.Width = 2;
    c.Brush.Color = clWhite;
    c.FillRect(Rect(0, 0, width, height));
    c.Pen.Color = clGray;
    Line(c, 0, height - 2, width, height - 2);
    const int n = std::min(anzZeilen, zeilen.Length());
    for (int i = 0; i < n; ++i) {
        const TvarexBildfplZeile& z = zeilen[i];
        const int x = z.Position + kFplRand;
        const std::string text = Utf8Of(z.Text.view());
        if (z.Typ == "Titel") {
            c.Font.Name = "Arial";
            c.Font.Size = 10;
            c.Font.Style = fsBold;
            c.Font.Color = clBlue;
            c.TextOut(x, 6, text);
        } else if (z.Typ == "Bhf") {
            c.Font.Color = clBlack;
            c.Font.Style = 0;
            c.TextOut(x, 28, text);
        } else if (z.Typ == "Gleis" && StrToIntDef(z.Text.view(), 0) < 900) {
            c.Font.Name = "Arial Narrow";
            c.Font.Size = 7;
            c.Font.Style = 0;
            c.Font.Color = clBlack;
            c.TextOut(x - c.TextWidth(text) / 2, 44, text);
        }
    }
}

namespace {

void PaintZeitraster(TCanvas& c, int width, int height, TFplStunden stunden) {
    c.Pen.Color = clSilver;
    c.Font.Name = "Arial";
    c.Font.Style = 0;
    c.Font.Color = clBlack;
    for (int i = 0; i <= height / 50; ++i) {
        const int y = i * 50 + kFplOben;
        if (i % 6 == 0) {
            c.Pen.Width = 2;
            Line(c, 40, y, width - 2, y);
            c.Font.Size = 12;
            c.TextOut(10, i * 50 + 12, IntToStr(i / 6 + stunden.Start));
        } else {
            c.Pen.Width = 1;
            Line(c, 45, y, width - 2, y);
            c.Font.Size = 10;
            c.TextOut(28, i * 50 + 12, IntToStr(10 * (i % 6)));
        }
    }
}

void PaintBeschriftung(TCanvas& c, TFplGeometrie& g, const TvarexZNummer& lauf, int n) {
    const TvarexZLauf& erster = lauf.ZLauf[0];
    const int x0 = g.Punkt(erster, TFplModus::Gleis).x;
    const std::string text = Utf8Of(lauf.Kz.view()) + IntToStr(lauf.Num);
    // The label stands 12 pixels above the point where the run leaves its first station, or
    // higher, so that the whole of its text cell (whatever height the font gives it) stays clear
    // of the run's line, which sets off from there with its pen's width.
    const int y = g.NaechsteZeit(lauf, 0) - std::max(12, c.TextHeight(text) + kFplLinienBreite);
    int richtung = x0;
    if (n > 2) {
        for (int i = 2; i < n; ++i) {
            if (lauf.ZLauf[i].Typ == "Bhf") {
                richtung = g.Punkt(lauf.ZLauf[i], TFplModus::Gleis).x;
                break;
            }
        }
    }
    const int w = c.TextWidth(text);
    if (richtung < x0) {
        c.TextOut(x0 - w - 2, y, text);
        if (StrToIntDef(erster.Fpl.view(), 0) > 899) {
            const int xr = g.Punkt(erster, TFplModus::Rand).x;
            c.TextOut(xr - w - 2, y, text);
        }
    } else {
        c.TextOut(x0 + 3, y, text);
        if (n >= 2 && StrToIntDef(lauf.ZLauf[n - 2].Fpl.view(), 0) > 899) {
            const TPoint p = g.Punkt(lauf.ZLauf[n - 2], TFplModus::Fahrplan);
            c.TextOut(p.x, p.y - 32, text);
        }
    }
}

void PaintLauf(TCanvas& c, TFplGeometrie& g, const TvarexZNummer& lauf, int n) {
    c.Pen.Width = kFplLinienBreite;
    c.Pen.Color = FplFarbe(lauf.Kz.view());
    int letztesY = 0;
    bool uebertrag = false;
    int randX = 0;
    int fplX = 0;
    for (int i = 0; i < n; ++i) {
        const TvarexZLauf& s = lauf.ZLauf[i];
        if (i == 0) {
            const TPoint p = g.Punkt(s, TFplModus::Gleis);
            c.MoveTo(p.x, p.y);
            if (s.Fpl.size() > 1) {
                letztesY = g.NaechsteZeit(lauf, 0);
                c.LineTo(p.x, letztesY);
                uebertrag = true;
                randX = g.Punkt(s, TFplModus::Rand).x;
                fplX = g.Punkt(s, TFplModus::Fahrplan).x;
                continue;
            }
        }
        if (!(s.Typ == "Bhf")) {
            continue;
        }
        if (s.Fpl.size() < 2) {
            if (uebertrag) {
                uebertrag = false;
                c.LineTo(fplX, FplZeitY(s.Zeit.view(), g.Stunden()));
                c.MoveTo(randX, letztesY);
            }
            const TPoint p = g.Punkt(s, TFplModus::Gleis);
            c.LineTo(p.x, p.y);
            letztesY = g.NaechsteZeit(lauf, i);
            c.LineTo(p.x, letztesY);
        } else {
            const TPoint rand = g.Punkt(s, TFplModus::Rand);
            c.LineTo(rand.x, rand.y);
            const int x = g.Punkt(s, TFplModus::Fahrplan).x;
            c.MoveTo(x, letztesY);
            const TPoint p = g.Punkt(s, TFplModus::Gleis);
            c.LineTo(p.x, p.y);
            c.LineTo(p.x, g.NaechsteZeit(lauf, i));
        }
    }
}

} // namespace

void PaintFplPlan(TCanvas& c, int width, int height, const TFplPlanDaten& d) {
    if (d.anzZeilen <= 0) {
        return;
    }
    c.Brush.Color = clWhite;
    c.FillRect(Rect(1, 1, width - 2, height));
    PaintZeitraster(c, width, height, d.stunden);

    c.Pen.Color = clGray;
    c.Pen.Width = 2;
    Line(c, kFplRand, 0, kFplRand, height);
    Line(c, width - 2, 0, width - 2, height);

    const int n = std::min(d.anzZeilen, d.zeilen.Length());
    for (int i = 0; i < n; ++i) {
        const TvarexBildfplZeile& z = d.zeilen[i];
        const int x = z.Position + kFplRand;
        c.Pen.Color = clSilver;
        if (z.Typ == "Rand") {
            c.Pen.Width = 2;
            Line(c, x, 0, x, height);
        } else if (z.Typ == "Gleis") {
            c.Pen.Width = 1;
            DottedLine(c, x, 0, height);
        }
    }

    TFplGeometrie g(d.gruppe, d.zeilen, d.stunden);
    const int laeufe = std::min(d.anzLaeufe, d.laeufe.Length());
    c.Font.Name = "Arial";
    c.Font.Size = 8;
    c.Font.Style = 0;
    c.Font.Color = clBlack;
    for (int r = 0; r < laeufe; ++r) {
        const TvarexZNummer& lauf = d.laeufe[r];
        const int steps = std::min<int>(lauf.ZLaufAnzahl, lauf.ZLauf.Length());
        if (steps > 0) {
            PaintBeschriftung(c, g, lauf, steps);
        }
    }
    for (int r = 0; r < laeufe; ++r) {
        const TvarexZNummer& lauf = d.laeufe[r];
        const int steps = std::min<int>(lauf.ZLaufAnzahl, lauf.ZLauf.Length());
        PaintLauf(c, g, lauf, steps);
    }

    if (d.stunden.Start <= d.uhrStunde && d.uhrStunde < d.stunden.Ende) {
        c.Pen.Color = clBlue;
        c.Pen.Width = 1;
        const int y =
            (d.uhrStunde - d.stunden.Start) * kFplPixelProStunde + d.uhrMinute * 5 + kFplOben;
        Line(c, 10, y, width - 10, y);
    }
}

TFplNeueZeile FplNeueZeile(const std::vector<std::string>* oben) {
    TFplNeueZeile z;
    int position = 0;
    if (oben != nullptr) {
        z.Code = CellOf(*oben, spCode);
        z.Typ = CellOf(*oben, spTyp);
        z.Text = CellOf(*oben, spText);
        position = StrToInt(CellOf(*oben, spPosition));
    }
    const long long neu = static_cast<long long>(position) + 10;
    if (!std::in_range<std::int16_t>(neu)) {
        throw RangeError("Position '" + IntToStr(neu) + "' liegt außerhalb von -32768 bis 32767.");
    }
    z.Position = IntToStr(neu);
    return z;
}

} // namespace varex
