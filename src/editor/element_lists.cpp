#include "editor/element_lists.h"

#include "data/field_rules.h"
#include "data/layout_tables.h"
#include "data/melder_tab.h"
#include "data/zug_tab.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"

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
    void To(std::string& out) const {
        out += line_;
        out += kCrLf;
    }

private:
    std::string line_;
    bool first_ = true;
};

// One line of cells, tab-separated; `end` stands behind the last cell.
void Cells(std::string& out, const std::vector<std::string>& cells, std::string_view end = {}) {
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0) {
            out += '\t';
        }
        out += cells[k];
    }
    out += end;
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

// The element list of one table: the columns are the rows of its field table with a list place
// (data/record_fields.cpp), one line of the list per line of places, each line with columns
// headers getting a header line first. What the list itself decides: which elements it lists,
// and for the tables whose records do not hold their number a first column "Nr" with it.
struct TListOf {
    TLayoutTable table;
    bool (*listed)(const void* record) = nullptr; // null: every element
    bool numberColumn = false;
    // the first header line ends with a tab (the signals' list has always had it)
    std::string_view firstHeaderEnd = {};
};

void Header(std::string& out, const TListOf& list) {
    const std::span<const TRecordField> fields = Table(list.table).Fields();
    for (int line = 0; line < ListLines(fields); ++line) {
        std::vector<std::string> cells = ListHeader(fields, line);
        if (cells.empty()) {
            continue;
        }
        if (list.numberColumn) {
            cells.insert(cells.begin(), "Nr");
        }
        Cells(out, cells, line == 0 ? list.firstHeaderEnd : std::string_view{});
    }
}

void Element(std::string& out, const TListOf& list, int i) {
    const TTableRow& t = Table(list.table);
    const void* record = t.read(i);
    if (list.listed != nullptr && !list.listed(record)) {
        return;
    }
    for (int line = 0; line < ListLines(t.Fields()); ++line) {
        std::vector<std::string> cells = ListCells(t.Fields(), record, line);
        if (list.numberColumn && line == 0) {
            cells.insert(cells.begin(), IntToStr(i));
        }
        Cells(out, cells);
    }
}

// The list of every element of the table in the order of its numbers (of a growable table: up
// to its count).
std::string ListOfTable(const TListOf& list) {
    std::string out;
    Header(out, list);
    LayoutGuard guard(LayoutLock());
    const TTableRow& t = Table(list.table);
    const int last = t.LastCounted();
    for (int i = t.first; i <= last; ++i) {
        Element(out, list, i);
    }
    return out;
}

// The list of the elements in the order of the rows of their editor grid.
std::string ListOfGrid(const TListOf& list, const TNameGrid& grid) {
    std::string out;
    Header(out, list);
    LayoutGuard guard(LayoutLock());
    const TTableRow& t = Table(list.table);
    for (const TNameRow& row : grid.Rows()) {
        Element(out, list, GridIndex(row, *t.count));
    }
    return out;
}

template <typename R, bool (*Test)(const R&)> bool Listed(const void* record) {
    return Test(*static_cast<const R*>(record));
}
bool MelderWithLed(const TvarexMelder& m) {
    return m.Ledan != 0 || m.Ledaus != 0;
}
// The slots of a table that hold an element in use (its record's own test).
TListOf InUseOf(TLayoutTable table, bool numberColumn = false) {
    return {table, Table(table).inUse.test, numberColumn};
}
bool ZugNamed(const TvarexZug& z) {
    return z.Name.size() >= 2;
}

} // namespace

std::string ListeBloecke() {
    return ListOfTable(InUseOf(TLayoutTable::Bloecke));
}

std::string ListeGleise(const TNameGrid& xGleis) {
    return ListOfGrid({TLayoutTable::Gleise}, xGleis);
}

std::string ListeWeichen() {
    return ListOfTable(InUseOf(TLayoutTable::Weichen));
}

std::string ListeMelder() {
    return ListOfTable({TLayoutTable::Melder, Listed<TvarexMelder, MelderWithLed>, true});
}

std::string ListeTrenn() {
    return ListOfTable(InUseOf(TLayoutTable::Trenn, true));
}

std::string ListeSignale(const TNameGrid& xSignal) {
    return ListOfGrid({TLayoutTable::Signale, nullptr, false, "\t"}, xSignal);
}

std::string ListeStrassen(const TNameGrid& xStrasse) {
    return ListOfGrid({TLayoutTable::Strassen}, xStrasse);
}

// From "Max" on each header stands one column left of its field: the operating time has no
// header of its own. Files written so far have this header; it is kept (the rows' headers).
std::string ListeZuege() {
    return ListOfTable({TLayoutTable::Zuege, Listed<TvarexZug, ZugNamed>});
}

std::string ListeTasten() {
    return ListOfTable({TLayoutTable::TastenBefehle});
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
