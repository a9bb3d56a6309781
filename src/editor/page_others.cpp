// The others page: its field table and its own rules ("Neu" with the presets of the type, an
// uncoupler on overview 0 with its buttons, LED and on time in the second column, the grid row
// following a stored change of the key), and the placement of the train storage list.
#include "editor/page_others.h"

#include "data/layoutdefaults.h"
#include "data/sonst_tab.h"
#include "data/zugspeicher_pos.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "gui/window_links.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/sonst.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"

#include <QPushButton>
#include <QTableWidget>
#include <utility>

namespace varex::vedit {

namespace {

using O = TvarexSonst;
using Z = TvarexZugSpeicher;
using enum FieldRole;
using enum Hint;

constexpr int E = 0; // "ESTW "

constexpr GroupSpec kGroups[] = {
    {"gbSonstESTW", "ESTW ", 216, 4, 300, 306, 8},
};

constexpr CaptionSpec kCaptions[] = {
    {-1, "Typen (Sonstige):", 530, 8, true},
    {-1, "0 = Bahnhofstext", 530, 30},
    {-1, "1 = einfacher Text", 530, 50},
    {-1, "2 = Bahnsteig", 530, 70},
    {-1, "3 = Prellbock", 530, 90},
    {-1, "4 = Pfeile / Nummern", 530, 110},
    {-1, "5 = Varex-Fahrtrichtung", 530, 130},
    {-1, "6 = Entkuppler", 530, 150},
};

// In the order the page stores them (the index first: shown only).
// Columns: widget, record member, role, pattern, hint; then the place (box, x, y, width,
// label) and the view a number names.
// clang-format off
constexpr FieldSpec kFields[] = {
    {"oIndex",   Field<&O::Index>(),   Display,   "#",    None,
        {E, 130, 22, 54, "Index"}},
    {"oBereich", Field<&O::Bereich>(), Input,     "",     Text0Enter,
        {E, 130, 197, 54, "Bereich"}},
    {"oBez1",    Field<&O::KeyText>(), Input,     "",     Text0Enter,
        {E, 130, 222, 150, "Key-Text"}},
    {"oLupe",    Field<&O::Lupe>(),    Placement, "#0",   LupeEnter,
        {E, 130, 47, 54, "Lupe / Berü"}, ViewKind::Lupe},
    {"oBeru",    Field<&O::Beru>(),    Placement, "#0",   BeruEnter,
        {E, 190, 47, 54}, ViewKind::Beru},
    {"oPosX",    Field<&O::PosX>(),    Placement, "###0", PixelEnter,
        {E, 130, 72, 54, "Position X (T1)"}},
    {"oPosY",    Field<&O::PosY>(),    Placement, "###0", PixelEnter,
        {E, 130, 97, 54, "Position Y (T2)"}},
    {"oLen",     Field<&O::Len>(),     Placement, "###0", PixelEnter,
        {E, 130, 122, 54, "Länge (Led)"}},
    {"oHoe",     Field<&O::Hoe>(),     Placement, "###0", PixelEnter,
        {E, 130, 147, 54, "Höhe (Ri) (ms)"}},
    {"oPosXB",   Field<&O::PosXB>(),   Placement, "###0", PixelEnter,
        {E, 190, 72, 54}},
    {"oPosYB",   Field<&O::PosYB>(),   Placement, "###0", PixelEnter,
        {E, 190, 97, 54}},
    {"oLenB",    Field<&O::LenB>(),    Placement, "###0", PixelEnter,
        {E, 190, 122, 54}},
    {"oHoeB",    Field<&O::HoeB>(),    Placement, "###0", PixelEnter,
        {E, 190, 147, 54}},
    {"oTyp",     Field<&O::Typ>(),     Input,     "#0",   oTypEnter,
        {E, 130, 172, 54, "Typ"}},
    {"oBez2",    Field<&O::Text1>(),   Input,     "",     Text0Enter,
        {E, 130, 247, 150, "Text 1"}},
    {"oBez3",    Field<&O::Text2>(),   Input,     "",     Text0Enter,
        {E, 130, 272, 150, "Text 2"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

constexpr int ZS = 0; // "Zugspeicher"

constexpr GroupSpec kZspGroups[] = {
    {"gbZugSpeicher", "Zugspeicher", 530, 190, 230, 160, 8},
};

// clang-format off
constexpr FieldSpec kZspFields[] = {
    {"spLupe", Field<&Z::Lupe>(), Placement, "#0",   LupeEnter,
        {ZS, 110, 22, 60, "Lupe"}, ViewKind::Lupe},
    {"spX",    Field<&Z::X>(),    Placement, "###0", PixelEnter,
        {ZS, 110, 47, 60, "Position X"}},
    {"spY",    Field<&Z::Y>(),    Placement, "###0", PixelEnter,
        {ZS, 110, 72, 60, "Position Y"}},
    {"spH",    Field<&Z::H>(),    Placement, "###0", PixelEnter,
        {ZS, 110, 97, 60, "Höhe"}},
};
// clang-format on

constexpr PageSpec kZspPage{kZspGroups, {}, kZspFields};

// An element in the table, with both its symbols.

// The key of an element: area, key text and type digit (UTF-8).
std::string Key(std::string_view bereich, std::string_view keyText, long long typ) {
    std::string key(bereich);
    key += keyText;
    return Win1252ToUtf8(key) + IntToStr(typ);
}

// The grid row of element i (column 1), or -1.
// Kind, area and key text of both symbols. Only station texts and uncouplers take operator
// actions on the detail view, and only station texts on the overview.
void SetSymbolKind(TSonst& d, TSonstB& o, const TvarexSonst& r) {
    const std::string bereich = Win1252ToUtf8(r.Bereich.view());
    const std::string keyText = Win1252ToUtf8(r.KeyText.view());
    d.Typ = r.Typ;
    d.Bereich = bereich;
    d.KeyText = keyText;
    d.PopupMenu = r.Typ == skBahnhofstext || r.Typ == skEntkuppler ? &d.Menu : nullptr;
    o.Typ = r.Typ;
    o.Bereich = bereich;
    o.KeyText = keyText;
    o.PopupMenu = r.Typ == skBahnhofstext ? &o.Menu : nullptr;
}

// The height "Neu" presets in the first column (detail view) and the second (overview).
std::int16_t PresetHoe(int typ) {
    switch (typ) {
    case skText:
        return 8;
    case skBahnsteig:
        return 10;
    case skPrellbock:
        return 12;
    case skPfeil:
        return 1;
    case skFahrtrichtung:
    case skEntkuppler:
        return 0;
    default:
        return 30;
    }
}

std::int16_t PresetHoeB(int typ) {
    return typ == skPfeil ? 30 : PresetHoe(typ);
}

} // namespace

TOthersPage::TOthersPage(TfVedit& editor, QWidget* sheet)
    : TGridPage(editor, sheet, kPage, {EditorGrid::xSonst, "oIndex", 420, 120, 50}),
      zsp_(std::make_unique<TFieldPage>(sheet, kZspPage)) {
    const TButtons buttons = AddButtons(
        {"btnSoSonst", "Sonstiges", "btnSoIdx", "btnSonstCreate", EditorButton::btnSonstEdit, 216,
         346, 318, 120},
        [this] { btnSonstCreateClick(); }, [this] { btnSonstEditClick(); });
    btnSoSonst = buttons.byName;
    btnSoIdx = buttons.byIndex;
    btnSonstCreate = buttons.create;
    btnSonstEdit = buttons.store;
    btnZspEdit = new QPushButton(QString::fromUtf8("Übernehmen"), zsp_->Group("gbZugSpeicher"));
    btnZspEdit->setObjectName("btnZspEdit");
    btnZspEdit->setGeometry(110, 126, 100, 26);
    QObject::connect(btnZspEdit, &QPushButton::clicked, &fields_, [this] { btnZspEditClick(); });
    zsp_->OnDataChange = [this] { editor_.DataChange(); };

    oLeerSet();
    CreateZugSp();
}

TOthersPage::~TOthersPage() = default;

void TOthersPage::oLeerSet() {
    fields_.Reset();
    shownLen_ = fields_.Text("oLen");
}

void TOthersPage::xSonstClick() {
    FillFromGrid([this](int i) {
        if (i >= 0) {
            Show(i);
        }
    });
}

void TOthersPage::Show(int i) {
    ShowRecord<TvarexSonst>(SonstTab, i,
                            [this](const TvarexSonst&) { shownLen_ = fields_.Text("oLen"); });
    EditGeaendert = 0;
}

void TOthersPage::NameTablesShown() {
    CreateZugSp();
    TGridPage::NameTablesShown();
}

std::string TOthersPage::KeyOfPage(long long typ) const {
    return Key(Copy(Utf8ToWin1252(fields_.Text("oBereich")), 1, 3),
               Copy(Utf8ToWin1252(fields_.Text("oBez1")), 1, 16), typ);
}

void TOthersPage::btnSonstCreateClick() {
    const std::string bereich = Utf8ToWin1252(fields_.Text("oBereich"));
    const std::string keyText = Utf8ToWin1252(fields_.Text("oBez1"));
    if (bereich.size() < 2 || keyText.size() < 3 || fields_.Text("oTyp").empty()) {
        GetPrompter().ShowMessage("Ungültiger Wert oder Bezeichnungen ...");
        return;
    }
    long long typ = 0;
    if (std::optional<FieldError> error = fields_.CheckNumber("oTyp", typ)) {
        fields_.ShowError(*error);
        return;
    }
    if (typ < skBahnhofstext || typ > skEntkuppler) {
        GetPrompter().ShowMessage("Ungültiger Wert oder Bezeichnungen ...");
        return;
    }
    const std::string key = KeyOfPage(typ);
    if (NameTaken(key)) {
        GetPrompter().ShowMessage("Dieses Element gibt es bereits ...");
        return;
    }
    // The views the symbols go on must exist before anything is created; an uncoupler's
    // overview symbol always goes on overview 0.
    const bool uncoupler = typ == skEntkuppler;
    long long lupe = 0;
    long long beru = 0;
    if (std::optional<FieldError> error = fields_.CheckNumber("oLupe", lupe)) {
        fields_.ShowError(*error);
        return;
    }
    if (!uncoupler) {
        if (std::optional<FieldError> error = fields_.CheckNumber("oBeru", beru)) {
            fields_.ShowError(*error);
            return;
        }
    }

    int n = 0;
    try {
        LayoutGuard guard(LayoutLock());
        n = Append(SonstTab, AnzSonstige, SymSonstige, SymSonstigeB);

        TvarexSonst& r = SonstTab[n];
        InitSonstNew(r, static_cast<std::int16_t>(n));
        r.Typ = static_cast<std::int16_t>(typ);
        r.Bereich = bereich;
        r.KeyText = keyText;
        r.Text1 = Utf8ToWin1252(fields_.Text("oBez2"));
        r.Text2 = Utf8ToWin1252(fields_.Text("oBez3"));
        r.Lupe = static_cast<std::int16_t>(lupe);
        r.Beru = static_cast<std::int16_t>(beru);
        r.Len = uncoupler ? 0 : 30;
        r.Hoe = PresetHoe(static_cast<int>(typ));
        // An uncoupler's second column: its buttons, its LED and its on time.
        r.PosXB = uncoupler ? 0 : 50;
        r.PosYB = uncoupler ? 0 : 50;
        r.LenB = uncoupler ? 0 : 30;
        r.HoeB = PresetHoeB(static_cast<int>(typ));

        TSonst& d = SymSonstige.Emplace(n);
        d.SetParent(LupeView(lupe));
        TSonstB& o = SymSonstigeB.Emplace(n);
        o.SetParent(BeruView(beru));
        SetSymbolKind(d, o, r);
        ArToSonst(n);

        AddGridRow(n, key);
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }

    btnSonstEdit->setEnabled(true);
    EditGeaendert = 0;
    ShowGridRow(n);
    Show(n);
}

bool TOthersPage::btnSonstEditClick() {
    // A new key must not be one that another element has: the command processor finds an
    // element by its key.
    const long long shown = StrToIntDef(fields_.Text("oIndex"), -1);
    long long typ = 0;
    if (!fields_.CheckNumber("oTyp", typ)) {
        int holder = -1;
        {
            LayoutGuard guard(LayoutLock());
            holder = NameGrid(EditorGrid::xSonst).IndexOf(KeyOfPage(typ));
        }
        if (holder >= 0 && holder != shown) {
            editor_.SetStatusPanel(0, "");
            GetPrompter().ShowMessage("Dieses Element gibt es bereits ...");
            return false;
        }
    }
    long long i = -1;
    bool rekeyed = false;
    const std::string lenText = fields_.Text("oLen");
    const bool stored = StoreFlow(
        [&] {
            i = shown;
            return SymbolsBuilt(TLayoutTable::Sonstige, i);
        },
        [](TPageValues&) {},
        [&](const TPageValues& values) {
            TvarexSonst& r = SonstTab[i];
            if (values.Number("oLupe") != r.Lupe) {
                SymSonstige.At(i).SetParent(LupeView(values.Number("oLupe")));
            }
            if (values.Number("oBeru") != r.Beru) {
                SymSonstigeB.At(i).SetParent(BeruView(values.Number("oBeru")));
            }
            // An uncoupler's Len is its on state, which the panel switches while operation
            // runs: stored only when typed.
            const bool keepLen = r.Typ == skEntkuppler && values.Number("oTyp") == skEntkuppler &&
                                 lenText == shownLen_;
            const std::int16_t len = r.Len;
            fields_.Store(r, values);
            if (keepLen) {
                r.Len = len;
            }
            SetSymbolKind(SymSonstige.At(i), SymSonstigeB.At(i), r);
            ArToSonst(static_cast<int>(i));
            if (r.Typ == skEntkuppler && ekTasterTab) {
                ekTasterTab(static_cast<int>(i));
            }
            // The grid row as the record now holds the key.
            const std::string now = Key(r.Bereich.view(), r.KeyText.view(), r.Typ);
            TNameGrid& grid = NameGrid(EditorGrid::xSonst);
            const int row = NameGrid(EditorGrid::xSonst).RowOfIndex(i);
            if (row >= 0 && grid.Row(row).Name != now) {
                grid.Set(row, now, grid.Row(row).Index);
                rekeyed = true;
            }
        });
    if (stored && rekeyed) {
        ShowGrid();
    }
    if (stored) {
        // the page as stored, so that a later store compares the on state with it
        Show(static_cast<int>(i));
    }
    return stored;
}

void TOthersPage::CreateZugSp() {
    TvarexZugSpeicher placement;
    {
        LayoutGuard guard(LayoutLock());
        placement = ZugSpeicherPos;
    }
    zsp_->Fill(placement);
    EditGeaendert = 0;
}

bool TOthersPage::btnZspEditClick() {
    TPageValues values;
    if (std::optional<FieldError> error = zsp_->Check(values)) {
        zsp_->ShowError(*error);
        return false;
    }
    TvarexZugSpeicher placement;
    {
        LayoutGuard guard(LayoutLock());
        const int shownOn = ZugSpeicherPos.Lupe;
        zsp_->Store(ZugSpeicherPos, values);
        placement = ZugSpeicherPos;
        // The main window moves the list from the view it is on to the new one.
        if (MainLink != nullptr) {
            ZugSpeicherPos.Lupe = shownOn;
        }
    }
    PlaceZugSpeicher(placement);
    EditGeaendert = 0;
    return true;
}

void TOthersPage::PlaceZugSpeicher(const TvarexZugSpeicher& placement) {
    // The storage list belongs to the main window, which takes the placement and moves the
    // list there (a list not shown so far is placed and filled anew).
    if (MainLink != nullptr) {
        MainLink->MoveTrainStore(placement.Lupe, placement.X, placement.Y, placement.H);
    }
}

} // namespace varex::vedit
