#include "editor/element_lists.h"

#include "data/varexallg.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace varex {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// One line of tab-separated fields.
class TLine {
public:
    TLine& Text(std::string_view text) {
        if (!first_) {
            line_ += '\t';
        }
        first_ = false;
        line_ += text;
        return *this;
    }
    TLine& Num(long long value) { return Text(IntToStr(value)); }
    TLine& Flag(std::uint8_t value) { return Text(value != 0 ? "X" : " "); }
    void To(std::string& out) const {
        out += line_;
        out += kCrLf;
    }

private:
    std::string line_;
    bool first_ = true;
};

void Line(std::string& out, std::string_view text) {
    out += text;
    out += kCrLf;
}

// The element index in column 1 of a grid row; EConvertError when it is not a number,
// RangeError when it names no element of a table of count entries.
int GridIndex(const TNameRow& row, int count) {
    const int i = StrToInt(row.Index);
    if (i < 0 || i >= count) {
        throw RangeError();
    }
    return i;
}

// Operating time in seconds as hours, minutes and seconds (3725 gives 1:02:05).
std::string Betriebszeit(std::int32_t seconds) {
    const long long s = std::llabs(static_cast<long long>(seconds));
    std::string text = seconds < 0 ? "-" : "";
    text +=
        IntToStr(s / 3600) + ":" + IntToStrZero(s % 3600 / 60, 2) + ":" + IntToStrZero(s % 60, 2);
    return text;
}

} // namespace

std::string ListeBloecke() {
    std::string out;
    Line(out, "Nr\tHBlk\tBez\tTyp\tIdx\tTa\tBLed\tFLed\tvKoV\tvKoR\tvMaxV\tvMaxR\tHPv\tHPr\tBPv\t"
              "BPr\tHPvK\tHPrK\tBPvK\tBPrK\tSigV\tSigR\tAFstV\tAFstR\tLupe\tBeru\tInv\tGls\tNoZ");
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxBloecke; ++n) {
        const TvarexBlock& b = std::as_const(BlockTab)[n];
        if (b.Index == 0) {
            continue;
        }
        TLine l;
        l.Num(b.Num).Num(b.HBlock).Text(b.Bereich.str() + "G" + b.Gleis.str()).Num(b.Typ);
        l.Num(b.Index).Num(b.Tast).Num(b.BLed).Num(b.FLed).Num(b.vKorrV).Num(b.vKorrR);
        l.Num(b.VmaxV).Num(b.VmaxR).Num(b.HPv).Num(b.HPr).Num(b.BPv).Num(b.BPr);
        l.Num(b.HPvK).Num(b.HPrK).Num(b.BPvK).Num(b.BPrK).Num(b.SigV).Num(b.SigR);
        l.Num(b.AusFstV).Num(b.AusFstR).Num(b.Lupe).Num(b.Beru);
        l.Flag(b.Invert).Flag(b.Simple).Flag(b.NoZNr).To(out);
    }
    return out;
}

std::string ListeGleise(const TNameGrid& xGleis) {
    std::string out;
    Line(out, "Bez\tTyp\tIdx\tBlk\tMel\tLupe\tBeru");
    LayoutGuard guard(LayoutLock());
    for (const TNameRow& row : xGleis.Rows()) {
        const TvarexGleis& g = std::as_const(GleisTab)[GridIndex(row, AnzGleise)];
        TLine l;
        l.Text(g.Bereich.str() + "G" + g.Bez.str()).Num(g.Typ).Num(g.Index).Num(g.Block);
        l.Num(g.Melder).Num(g.Lupe).Num(g.Beru).To(out);
    }
    return out;
}

std::string ListeWeichen() {
    std::string out;
    Line(out, "Nr\tBez\tTyp\tIdx\tBlk\tMel\tBlk\tMel\tFLre\tBLre\tFLli\tBLli\tFGre\tBGre\tFGli\t"
              "BGli\tFSp\tBSp\tWSp\tWVs\tWGT\tTre\tTli\tLupe\tBeru\tInv\tMit");
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxWeichen; ++n) {
        const TvarexWeiche& w = std::as_const(WeichenTab)[n];
        if (w.Index == 0) {
            continue;
        }
        TLine l;
        l.Num(w.Num).Text(w.Bereich.str() + "W" + w.Weiche.str()).Num(w.Typ).Num(w.Index);
        l.Num(w.Block).Num(w.Melder).Num(w.BlockD).Num(w.MelderD);
        l.Num(w.fLedR).Num(w.bLedR).Num(w.fLedL).Num(w.bLedL);
        l.Num(w.fgLedR).Num(w.bgLedR).Num(w.fgLedL).Num(w.bgLedL);
        l.Num(w.fLedS).Num(w.bLedS).Num(w.WSpM).Num(w.WVrM);
        l.Num(w.WGT).Num(w.WTr).Num(w.WTl).Num(w.Lupe).Num(w.Beru);
        l.Flag(w.Invert).Flag(w.Mittel).To(out);
    }
    return out;
}

std::string ListeMelder() {
    std::string out;
    Line(out, "Nr\tNum\tLan\tLaus");
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxMelder; ++n) {
        const TvarexMelder& m = MelderTab[n];
        if (m.Ledan != 0 || m.Ledaus != 0) {
            TLine().Num(n).Num(m.Num).Num(m.Ledan).Num(m.Ledaus).To(out);
        }
    }
    return out;
}

std::string ListeTrenn() {
    std::string out;
    Line(out, "Nr\tvonB\tnachB\tTyp\tLupe");
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxTrenn; ++n) {
        const TvarexTrenn& t = TrennTab[n];
        if (t.VBlock != 0) {
            TLine().Num(n).Num(t.VBlock).Num(t.NBlock).Num(t.Typ).Num(t.Lupe).To(out);
        }
    }
    return out;
}

std::string ListeSignale(const TNameGrid& xSignal) {
    std::string out;
    Line(out, "Bez\tBlk\tTyp\tRi\tTa\tFuM\tAuto\tLHp0\tLHp1\tLHp2\tLSh0\tLSh1\tLVrlo\tLVrro\t"
              "LVrlu\tLVrru\tFHp0\tFHp1\tFHp2\tFSh0\tZ1M\tFAuto\tB\tM\tVrAH\t");
    Line(out, "Idx\t \t \tSBET\tSBRT\tSpM\tSBAu\tPHp0\tPHp1\tPHp2\tPSh0\tPSh1\tPVr0\tPVr1\t \t \t"
              "FVr0\tFVr1\tFVr2\tFSh1\tZ7M\tFlink\tHB\t \tVsHp");
    LayoutGuard guard(LayoutLock());
    for (const TNameRow& row : xSignal.Rows()) {
        const TvarexSignal& s = std::as_const(SignalTab)[GridIndex(row, AnzSignale)];
        TLine a;
        a.Text(s.Bereich.str() + s.Bez.str()).Num(s.Block).Num(s.Typ).Num(s.PosGl);
        a.Num(s.Taster).Num(s.PFuM).Num(s.PAuto);
        a.Num(s.LHp0).Num(s.LHp1).Num(s.LHp2).Num(s.LSh0).Num(s.LSh1);
        a.Num(s.LVrLO).Num(s.LVrRO).Num(s.LVrLU).Num(s.LVrRU);
        a.Num(s.FHp0).Num(s.FHp1).Num(s.FHp2).Num(s.FSh0).Num(s.Zs1M);
        a.Num(s.FstAuto).Num(s.FstAuB).Num(s.FstAuM).Num(s.Farbe).To(out);
        TLine b;
        b.Num(s.Index).Text(" ").Text(" ").Num(s.SBET).Num(s.SBRT).Num(s.PSpM).Num(s.Auto);
        b.Num(s.PHp0).Num(s.PHp1).Num(s.PHp2).Num(s.PSh0).Num(s.PSh1);
        b.Num(s.PVr0).Num(s.PVr1).Text(" ").Text(" ");
        b.Num(s.FVr0).Num(s.FVr1).Num(s.FVr2).Num(s.FSh1).Num(s.Zs7M);
        b.Num(s.VLink).Num(s.FstAuHB).Text(" ").Flag(s.VsHp).To(out);
    }
    return out;
}

std::string ListeStrassen(const TNameGrid& xStrasse) {
    std::string out;
    Line(out, "Kennung\tIdx\tvonB\tnachB\tHp\tRng\tRi\tT1\tT2\tBMf\tBMf\tBMbV\tBMbR\tSiS\tSiZ\t"
              "Tren\tRiW\tEinG\tB\xDC");
    LayoutGuard guard(LayoutLock());
    for (const TNameRow& row : xStrasse.Rows()) {
        const TvarexStrasse& f = std::as_const(StrassenTab)[GridIndex(row, AnzStrassen)];
        TLine l;
        l.Text(f.Kennung.view()).Num(f.Num).Num(f.Von).Num(f.Nach).Num(f.Hp).Num(f.RS);
        l.Num(f.VR).Num(f.Tast1).Num(f.Tast2).Num(f.Bfrei1).Num(f.Bfrei2).Num(f.BMv);
        l.Num(f.BMr).Num(f.StartS).Num(f.ZielS).Num(f.Trenn).Num(f.RiWe).Num(f.Strecke);
        l.Num(f.AnBU).To(out);
        out += '\t';
        for (int k = 0; k <= 19 && f.Elemente[k].Num >= 0; ++k) {
            out += IntToStr(f.Elemente[k].Num) + f.Elemente[k].Typ.str() + "\t";
        }
        out += kCrLf;
        out += '\t';
        for (int k = 0; k <= 19 && !f.Weiche[k].empty(); ++k) {
            out += f.Weiche[k].str() + "\t";
        }
        out += kCrLf;
        out += '\t';
        for (int k = 0; k <= 19 && f.Led[k] != 0; ++k) {
            out += IntToStr(f.Led[k]) + "\t";
        }
        out += kCrLf;
    }
    return out;
}

std::string ListeZuege() {
    std::string out;
    // From "Max" on each name stands one column left of its field: the operating time has no
    // name of its own. Files written so far have this header; it is kept.
    Line(out, "Regler\tName\tNum\tMax\tMin\tS\tHp2\tHp3\ta\tb\tc\tL\xE4nge");
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxZuege; ++n) {
        const TvarexZug& z = std::as_const(ZugTab)[n];
        if (z.Name.size() < 2) {
            continue;
        }
        TLine l;
        l.Num(z.Num).Text(z.Name.view()).Text(z.NrFpl.view()).Text(Betriebszeit(z.Betr));
        l.Num(z.Max / 10).Num(z.Min / 10).Num(z.Sch).Num(z.Hp2).Num(z.Hp3);
        l.Num(z.A).Num(z.B).Num(z.C).To(out);
    }
    return out;
}

std::string ListeTasten() {
    std::string out;
    LayoutGuard guard(LayoutLock());
    for (int r = 0; r < AnzTastenBefehle; ++r) {
        const TvarexTastenBefehl& t = std::as_const(TastenBefehlTab)[r];
        TLine().Text(t.Taste.view()).Text(t.Befehl.view()).To(out);
    }
    return out;
}

std::vector<TListFile> ListeDateien(ElementListKind kind) {
    LayoutGuard guard(LayoutLock());
    switch (kind) {
    case ElementListKind::Bloecke:
        return {{"Bloecke.txt", ListeBloecke()}};
    case ElementListKind::Gleise:
        return {{"Gleise.txt", ListeGleise(NameGrid(EditorGrid::xGleis))}};
    case ElementListKind::Weichen:
        return {{"Weichen.txt", ListeWeichen()}};
    case ElementListKind::Melder:
        return {{"Melder.txt", ListeMelder()}, {"Trenn.txt", ListeTrenn()}};
    case ElementListKind::Signale:
        return {{"Signale.txt", ListeSignale(NameGrid(EditorGrid::xSignal))}};
    case ElementListKind::Strassen:
        return {{"Strassen.txt", ListeStrassen(NameGrid(EditorGrid::xStrasse))}};
    case ElementListKind::Zuege:
        return {{"Zuege.txt", ListeZuege()}};
    case ElementListKind::Tasten:
        return {{"Tasten.txt", ListeTasten()}};
    case ElementListKind::BahnUG:
    case ElementListKind::Sonstige:
    case ElementListKind::Strecken:
    case ElementListKind::Pult:
        break;
    }
    return {};
}

std::string ListeErstellen(ElementListKind kind, const std::string& folder) {
    const std::vector<TListFile> files = ListeDateien(kind);
    if (files.empty()) {
        return "Noch nicht implementiert ...";
    }
    for (const TListFile& f : files) {
        ReplaceFile(folder + f.Name, f.Bytes);
    }
    return "Liste wurde als Datei " + folder + files.front().Name + " ausgegeben";
}

std::string VarexDaten() {
    std::string out;
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxZuege; ++n) {
        const TvarexZug& z = std::as_const(ZugTab)[n];
        if (z.Name.size() <= 2) {
            continue;
        }
        TLine l;
        l.Num(z.Num).Num(z.A).Num(z.B).Num(z.C).Num(z.Sch).Num(z.Hp2).Num(z.Hp3);
        l.Num(z.Min).Num(z.Max).Text(z.Name.view()).Text(z.NrFpl.view());
        l.Text(z.NrFplAlt.view()).To(out);
    }
    return out;
}

std::string VarexDatenExportieren(const std::string& folder) {
    const std::string path = folder + kVarexDatenDatei;
    ReplaceFile(path, VarexDaten());
    return "Varex-Daten wurden als Datei " + path + " ausgegeben";
}

} // namespace varex
