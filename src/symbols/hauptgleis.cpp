/*
 * Draws a block as a bar on the detail view and as a thin line on the overview, and turns menu
 * clicks into command line text. ArToBlock copies a block record into both symbols under the
 * layout lock and refreshes them; Paint later works from these copies and does not read the table.
 * Command clicks pass on a callable that builds the designation, so its text is formed when that
 * callable runs and not at the click. Train number entry goes through AskTrainNumber, which waits
 * for the operator without the layout lock and takes it just to read the designation.
 */
#include "symbols/hauptgleis.h"

#include "data/block_tab.h"
#include "data/zug_tab.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

#include <utility>

namespace varex {

namespace {

constexpr TColor kArrowFill = clSilver;

// Typ 1 (solid) and 2 (dashed) are drawn in the text colour, the others in the state colour.
TColor BlockColour(int typ, int status) {
    return typ == 1 || typ == 2 ? FarbeText : StatusColour(status);
}

// Text brush and font colour of the train number.
void TrainNumberInk(TCanvas& canvas, int zugNrFarbe) {
    canvas.Brush.Color = FarbeHintergrund;
    canvas.Font.Color = TextColourByCode(zugNrFarbe);
}

// Characters of a UTF-8 text (the record's texts are one byte a character).
std::size_t CharCount(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) {
        // Skips UTF-8 continuation bytes, those of the form 10xxxxxx. "Ü1" has the bytes C3 9C 31:
        // C3 and 31 count, 9C does not, which makes 2 characters where size() would give 3.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

// The train number as the vertical bars write it: one character padded with blanks, two as
// they are, others not at all (empty result).
std::string VerticalTrainNumber(const std::string& text) {
    const std::size_t chars = CharCount(text);
    if (chars == 1) {
        return " " + text + " ";
    }
    if (chars == 2) {
        return text;
    }
    return {};
}

} // namespace

void AskTrainNumber(const std::function<std::string()>& designation) {
    std::string answer;
    bool given = false;
    // A number longer than the record holds is refused and asked for again.
    for (;;) {
        given = GetPrompter().InputQuery(kZugnummerFrage, kZugnummerFrage, answer);
        // Cancelling is tested first, so the operator can leave the loop even while the text is
        // still too long.
        if (!given || ZugnummerPasst(answer)) {
            break;
        }
        GetPrompter().ShowMessage(std::string(kZugnummerZuLang));
    }
    CommandLine& line = GetCommandLine();
    if (given && !answer.empty() && answer.find(',') == std::string::npos) {
        std::string name;
        {
            // ArToBlock rewrites the designation's strings under the same lock. The inner block
            // releases it before the command line is touched; answer 4711 and designation 30B1
            // then append "ZN 4711,30B1 ZNS".
            LayoutGuard guard(LayoutLock());
            name = designation();
        }
        line.Append("ZN " + answer + "," + name + " ZNS");
    }
    line.SetVerarbEnabled(true);
    line.SetCancelEnabled(true);
}

// ---------------------------------------------------------------------------------------
// THauptgleis

THauptgleis::THauptgleis() {
    SetBounds(10, 4, 100, 12);
    miInfo = &Menu.Items.Add({}, [this] { InfoClick(); });
    miLine = &Menu.Items.AddSeparator();
    miFPU = &Menu.Items.Add("FPÜ");
    miGHU = &miFPU->Add("GHU");
    miGHU->Enabled = false;
    miFHU = &miFPU->Add("FHU");
    miFHU->Enabled = false;
    miZN = &Menu.Items.Add("ZN");
    miZNZN = &miZN->Add("ZN", [this] { CommandClick("ZN,"); });
    miZNEin = &miZN->Add("EIN", [this] { EinClick(); });
    // The caption has the umlaut, the command word does not; the two are separate texts and must
    // not be derived from each other.
    miZNLoe = &miZN->Add("LÖE", [this] { CommandClick("LOE,"); });
    miAZG = &Menu.Items.Add("AZG", [this] { CommandClick("AZG,"); });
    miAndere = &Menu.Items.Add("Andere");
    miFAE = &miAndere->Add("FAE", [this] { CommandClick("FAE,"); });
    miFHAE = &miAndere->Add("FHAE", [this] { CommandClick("FHAE,"); });
    miDHA = &miAndere->Add("DHA", [this] { CommandClick("DHA,"); });
    PopupMenu = &Menu;
}

THauptgleis::~THauptgleis() = default;

std::string THauptgleis::Designation() const {
    return varex::Designation(Bereich, "B", Bezeichnung);
}

void THauptgleis::CommandClick(const char* word) {
    AppendDesignatedCommand(word, SetPromptMode::Leave, [this] { return Designation(); });
}

void THauptgleis::InfoClick() {
    ShowInfoLineOf([this] {
        const TvarexBlock& r = std::as_const(BlockTab)[Index];
        return "Hauptgleis Block " + IntToStr(r.Num) + "  Hauptblock " + IntToStr(r.HBlock);
    });
}

void THauptgleis::EinClick() {
    {
        LayoutGuard guard(LayoutLock());
        // Only for a block that is occupied and nothing else.
        if (Status != 1) {
            return;
        }
    }
    // Called after the lock's block has ended, since the prompt stays open as long as the operator
    // likes and would hold up ArToBlock meanwhile. The status is therefore checked at the click
    // and not again after the answer.
    AskTrainNumber([this] { return Designation(); });
}

void THauptgleis::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    const int w = Width();
    const int h = Height();
    if (w != 0) {
        canvas.Pen.Color = FarbeGelb;
        if (ShowBlock) {
            FillOperatingArea(canvas, w, h, kFillBlock, FarbeGelb);
        }
        const TColor colour = BlockColour(Typ, Status);
        canvas.Pen.Color = colour;
        canvas.Brush.Color = colour;
        if (Typ == 1) {
            canvas.Rectangle(0, 4, w - 1, 8);
        } else if (Typ == 2) {
            // Dashes of 10 pixels every 15. A width of 100 gives i = 0 to 6, the last dash running
            // from 90 to 100; with other widths it can extend past the right edge.
            for (int i = 0; i <= w / 15; ++i) {
                canvas.Rectangle(15 * i, 4, 15 * i + 10, 8);
            }
        } else if (Typ == 3) {
            if (Simple != 0) {
                canvas.Rectangle(2, h - 2, 9, h);
                canvas.Rectangle(4, 1, 9, h - 2);
            } else {
                // The bar stops at h - 8 and the end piece begins at h - 7, which leaves one free
                // row between them.
                canvas.Rectangle(4, 1, 9, h - 8);
                // The colour changes after the bar is drawn and before the end piece, so VsM = 0
                // affects the end piece alone.
                if (VsM == 0) {
                    canvas.Pen.Color = FarbeText;
                    canvas.Brush.Color = FarbeText;
                }
                canvas.Rectangle(2, h - 2, 9, h);
                canvas.Rectangle(4, h - 7, 9, h);
                canvas.Pen.Color = FarbeHintergrund;
                canvas.Brush.Color = FarbeGruen;
                if (ZFMvo != 0) {
                    canvas.Ellipse(2, h - 14, 10, h - 6);
                }
                if (ZFMru != 0) {
                    canvas.Ellipse(2, 12, 10, 20);
                }
            }
            TrainNumberInk(canvas, ZugNrFarbe);
            // An empty result, for no character or more than two, leaves the bar without a number.
            const std::string text = VerticalTrainNumber(ZugNrText);
            if (!text.empty()) {
                canvas.TextOut(0, h / 3, text);
            }
        } else {
            if (Simple != 0) {
                canvas.Rectangle(0, 2, 2, 8);
                canvas.Rectangle(2, 4, w - 1, 8);
            } else {
                // Same layout turned by 90 degrees: the end piece covers x 0 to 7 and the bar
                // starts at 8, so column 7 stays free. The colour switch for VsM again has to come
                // between the two.
                canvas.Rectangle(8, 4, w - 1, 8);
                if (VsM == 0) {
                    canvas.Pen.Color = FarbeText;
                    canvas.Brush.Color = FarbeText;
                }
                canvas.Rectangle(0, 2, 2, 8);
                canvas.Rectangle(0, 4, 7, 8);
                canvas.Pen.Color = FarbeHintergrund;
                canvas.Brush.Color = FarbeGruen;
                if (ZFMvo != 0) {
                    canvas.Ellipse(w - 14, 2, w - 6, 10);
                }
                if (ZFMru != 0) {
                    canvas.Ellipse(12, 2, 20, 10);
                }
            }
            canvas.Brush.Color = kArrowFill;
            canvas.Pen.Color = FarbeGruen;
            // The arrow spans x 17 to 23 and the left lamp 12 to 20, so where both are shown the
            // arrow, drawn later, covers part of the lamp. Simple bars get arrows too; vertical,
            // solid and dashed ones do not, whatever the flags say.
            if (PfeilLinks != 0) {
                canvas.Polygon({{17, 6}, {23, 2}, {23, 9}});
            }
            if (PfeilRechts != 0) {
                // Mirrored at the right end: for w = 100 the tip is at x = 83 and the base at 77.
                canvas.Polygon({{w - 17, 6}, {w - 23, 2}, {w - 23, 9}});
            }
            TrainNumberInk(canvas, ZugNrFarbe);
            if (!ZugNrText.empty()) {
                // Bars narrower than 82 pixels start the number further left: w = 100 gives x =
                // 33, w = 60 gives 15. It is written last and so lies over bar and arrows.
                canvas.TextOut(w >= 82 ? w / 3 : w / 4, 0, " " + ZugNrText + " ");
            }
        }
    }
    miInfo->Caption = Designation();
}

// ---------------------------------------------------------------------------------------
// THauptgleisB

THauptgleisB::THauptgleisB() {
    SetBounds(10, 4, 100, 12);
    miInfo = &Menu.Items.Add({});
    miLine = &Menu.Items.AddSeparator();
    miMA = &Menu.Items.Add("MA");
    miMA->Enabled = false;
    miZN = &Menu.Items.Add("ZN");
    miZNZN = &miZN->Add("ZN", [this] { CommandClick("ZN,"); });
    // Goes straight to the prompt without the status test that the detail symbol makes in
    // EinClick.
    miZNEin = &miZN->Add("EIN", [this] { AskTrainNumber([this] { return Designation(); }); });
    miZNLoe = &miZN->Add("LÖE", [this] { CommandClick("LOE,"); });
    PopupMenu = &Menu;
}

THauptgleisB::~THauptgleisB() = default;

std::string THauptgleisB::Designation() const {
    return varex::Designation(Bereich, "B", Bezeichnung);
}

void THauptgleisB::CommandClick(const char* word) {
    AppendDesignatedCommand(word, SetPromptMode::Leave, [this] { return Designation(); });
}

void THauptgleisB::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    const int w = Width();
    const int h = Height();
    if (w != 0) {
        if (ShowBlock) {
            FillOperatingArea(canvas, w, h, kFillBlock, FarbeGelb);
        }
        canvas.Pen.Color = BlockColour(Typ, Status);
        // Set after the operating area is filled, so the thicker pen serves the block's line and
        // not that fill.
        canvas.Pen.Width = 2;
        if (Typ == 1) {
            canvas.MoveTo(-1, 6);
            canvas.LineTo(w, 6);
        } else if (Typ == 2) {
            for (int i = 0; i <= w / 15; ++i) {
                canvas.MoveTo(15 * i, 6);
                canvas.LineTo(15 * i + 10, 6);
            }
        } else if (Typ == 3) {
            canvas.MoveTo(6, -1);
            canvas.LineTo(6, h);
            TrainNumberInk(canvas, ZugNrFarbe);
            const std::string text = VerticalTrainNumber(ZugNrText);
            if (!text.empty()) {
                // A third of the height less 7, so h = 100 gives 33 - 7 = 26. Thirds of a whole
                // number never end in exactly one half, so the rounding rule for halves does not
                // matter.
                canvas.TextOut(0, static_cast<int>(Round(h / 3.0)) - 7, text);
            }
        } else {
            canvas.MoveTo(-1, 6);
            canvas.LineTo(w, 6);
            TrainNumberInk(canvas, ZugNrFarbe);
            if (!ZugNrText.empty()) {
                canvas.TextOut(static_cast<int>(Round(w / 3.0)) - 7, 0, " " + ZugNrText + " ");
            }
        }
    }
    miInfo->Caption = Designation();
}

// ---------------------------------------------------------------------------------------
// Placement

void ArToBlock(int n) {
    LayoutGuard guard(LayoutLock());
    const TvarexBlock& r = std::as_const(BlockTab)[n];
    // The block number n picks the record, but the record's Index picks the symbols, counted from
    // 1: Index 5 means slot 4. Both lookups precede the first write.
    THauptgleis& d = SymHGleise.At(r.Index - 1);
    THauptgleisB& b = SymHGleiseB.At(r.Index - 1);

    if (r.Typ == 3) {
        // For a vertical block the length becomes the height, and the fixed 12 pixels lie across
        // the track. The margin of 6 places the bar drawn at x 4 to 9 around Xpos.
        d.SetBounds(r.Xpos - 6, r.Ypos, 12, r.Len);
        b.SetBounds(r.XposB - 5, r.YposB, 12, r.LenB);
    } else {
        d.SetBounds(r.Xpos, r.Ypos - 6, r.Len, 12);
        b.SetBounds(r.XposB, r.YposB - 6, r.LenB, 12);
    }

    const std::string bereich = Win1252ToUtf8(r.Bereich.view());
    const std::string gleis = Win1252ToUtf8(r.Gleis.view());
    const std::string zugNr = Win1252ToUtf8(r.ZugNr.view());

    d.Bereich = bereich;
    d.Bezeichnung = gleis;
    d.ZugNrText = zugNr;
    d.Typ = r.Typ;
    d.Status = r.Stat;
    d.ZugNrFarbe = r.ZugStat;
    d.VsM = r.VsM;
    d.ZFMvo = r.ZFMvo;
    d.ZFMru = r.ZFMru;
    d.Simple = r.Simple;
    // A route index of -1: no automatic exit route on that side.
    const bool forward = r.FaFstV >= 0;
    const bool backward = r.FaFstR >= 0;
    // Invert swaps the sides on which the two directions appear. With FaFstV = 12, FaFstR = -1 and
    // Invert = 1, forward is true and backward false, so PfeilRechts becomes 0 and PfeilLinks 1.
    d.PfeilRechts = (r.Invert == 0 ? forward : backward) ? 1 : 0;
    d.PfeilLinks = (r.Invert == 0 ? backward : forward) ? 1 : 0;
    d.Refresh();

    // The overview symbol takes the same converted texts but has no fields for end piece, lamps or
    // arrows, so changes to those show on the detail view alone.
    b.Bereich = bereich;
    b.Bezeichnung = gleis;
    b.ZugNrText = zugNr;
    b.Typ = r.Typ;
    b.Status = r.Stat;
    b.ZugNrFarbe = r.ZugStat;
    b.Refresh();
}

} // namespace varex
