// The level-crossing page: its field table and its own rules ("Neu" named by the page's area
// and designation with fixed defaults, the list entry following a stored rename).
#include "editor/page_crossing.h"

#include "data/bahnug_tab.h"
#include "data/layoutdefaults.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/bahnug.h"
#include "symbols/create.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"

#include <QListWidget>
#include <QPushButton>
#include <utility>

namespace varex::vedit {

namespace {

using U = TvarexBahnUG;
using enum FieldRole;
using enum Hint;

// Positions in kGroups, used by captions and fields to name their box. The order is not that of
// the block page: here the ESTW box is 2 and the box of the outputs and triples is 1.
constexpr int V = 0; // "Varex/ESTW"
constexpr int T = 1; // the barrier outputs and the approach, closing and opening triples
constexpr int E = 2; // "ESTW "

// The first two boxes share a column: the upper one ends at 184, the lower one runs from 188 to
// 450, level with the end of the tall box beside them. That box starts at 434, which is 96 + 330
// and a gap of 8.
constexpr GroupSpec kGroups[] = {
    {"gbBahnUGVarex", "Varex/ESTW", 96, 4, 330, 180, 8},
    {"gbBahnUGFolge", "", 96, 188, 330, 262, 60},
    {"gbBahnUGESTW", "ESTW ", 434, 4, 262, 446, 8},
};

// The second box holds two grids over the same columns at 120, 188 and 256, so it has two rows of
// headings: y 8 for the outputs and y 94 for the triples. "Vorw." stands beside the triples at 112
// to 162, "Rückw." beside those at 187 to 237.
constexpr CaptionSpec kCaptions[] = {
    {-1, "Auswahl", 8, 6},  {T, "über Led", 120, 8}, {T, "Weiche r/l", 188, 8},
    {T, "Spule", 256, 8},   {T, "Block", 120, 94},   {T, "HBlo", 188, 94},
    {T, "Melder", 256, 94}, {T, "Vorw.", 8, 115},    {T, "Rückw.", 8, 190},
};

// In the order the page stores them (the index first: shown only).
// Columns: widget, record member, role, pattern, hint; then the place (box, x, y, width,
// label) and the view a number names.
// clang-format off
constexpr FieldSpec kFields[] = {
    {"uIndex",      Field<&U::Index>(),      Display,   "#",    None,
        {E, 150, 22, 54, "Index"}},
    {"uLupe",       Field<&U::Lupe>(),       Placement, "#0",   LupeEnter,
        {E, 150, 47, 54, "Lupe / Berü"}, ViewKind::Lupe},
    {"uBeru",       Field<&U::Beru>(),       Placement, "#0",   BeruEnter,
        {E, 204, 47, 50}, ViewKind::Beru},
    {"uPosX",       Field<&U::PosX>(),       Placement, "###0", PixelEnter,
        {E, 150, 72, 54, "Position X"}},
    {"uPosY",       Field<&U::PosY>(),       Placement, "###0", PixelEnter,
        {E, 150, 97, 54, "Position Y"}},
    {"uLen",        Field<&U::Len>(),        Placement, "###0", PixelEnter,
        {E, 150, 122, 54, "Länge"}},
    {"uLenM",       Field<&U::LenM>(),       Placement, "###0", PixelEnter,
        {E, 150, 147, 54, "Mitte"}},
    {"uPosXB",      Field<&U::PosXB>(),      Placement, "###0", PixelEnter,
        {E, 204, 72, 50}},
    {"uPosYB",      Field<&U::PosYB>(),      Placement, "###0", PixelEnter,
        {E, 204, 97, 50}},
    {"uLenB",       Field<&U::LenB>(),       Placement, "###0", PixelEnter,
        {E, 204, 122, 50}},
    {"uLenMB",      Field<&U::LenMB>(),      Placement, "###0", PixelEnter,
        {E, 204, 147, 50}},
    {"uTyp",        Field<&U::Typ>(),        Input,     "##0",  uTypEnter,
        {E, 150, 172, 54, "Typ / Master"}},
    {"uMaster",     Field<&U::Master>(),     Input,     "#0",   uMasterEnter,
        {E, 204, 172, 50}},
    {"uOffen",      Field<&U::Offen>(),      Display,   "#0",   uMasterEnter,
        {E, 150, 197, 54, "Öffnungszeit (mind.)"}},
    {"uStatus",     Field<&U::Status>(),     RunTime,   "#",    Basis0Enter,
        {E, 150, 222, 54, "Status/Sicher"}},
    {"uSicher",     Field<&U::Sicher>(),     RunTime,   "#",    Basis0Enter,
        {E, 204, 222, 50}},
    {"uBereich",    Field<&U::Bereich>(),    Input,     "",     Text0Enter,
        {E, 150, 272, 54, "Bereich"}},
    {"uBez",        Field<&U::Bez>(),        Input,     "",     Text0Enter,
        {E, 150, 297, 54, "Bezeichnung"}},
    {"ukm",         Field<&U::km>(),         Input,     "",     Text0Enter,
        {E, 150, 322, 70, "km"}},
    {"uBlock",      Field<&U::Block>(),      Input,     "##0",  BlockLinkEnter,
        {V, 130, 22, 54, "Bock/Melder"}},
    {"uMelder",     Field<&U::Melder>(),     Input,     "##0",  MelderEnter,
        {V, 190, 22, 54}},
    {"uTaster",     Field<&U::Taster>(),     Input,     "###0", TastEnter,
        {V, 130, 47, 54, "BÜ-Taste/A.-Led"}},
    {"uLedB",       Field<&U::LedB>(),       Input,     "###0", LedEnter,
        {V, 190, 47, 54}},
    {"uLedUDE",     Field<&U::LedUDE>(),     Input,     "###0", LedEnter,
        {V, 130, 72, 54, "Dauerein.-Led"}},
    {"uLedFrei",    Field<&U::LedFrei>(),    Input,     "###0", LedEnter,
        {V, 130, 122, 54, "Frei/Auto-Led"}},
    {"uLedAuto",    Field<&U::LedAuto>(),    Input,     "###0", LedEnter,
        {V, 190, 122, 54}},
    {"uLedVors",    Field<&U::LedVors>(),    Input,     "###0", LedEnter,
        {V, 130, 97, 54, "Vorsicht-Led"}},
    {"uLedFHT",     Field<&U::LedFHT>(),     Display,   "###0", LedEnter,
        {V, 130, 147, 54, "HFM/Err.-Led"}},
    {"uLedErr",     Field<&U::LedErr>(),     Input,     "###0", LedEnter,
        {V, 190, 147, 54}},
    {"uLAuf",       Field<&U::Lauf>(),       Input,     "###0", LedEnter,
        {T, 120, 26, 58, "Auf"}},
    {"uLzu",        Field<&U::Lzu>(),        Input,     "###0", LedEnter,
        {T, 120, 51, 58, "Zu"}},
    {"uWauf",       Field<&U::Wauf>(),       Input,     "##0",  WeicheEnter,
        {T, 188, 26, 58}},
    {"uWzu",        Field<&U::Wzu>(),        Input,     "##0",  WeicheEnter,
        {T, 188, 51, 58}},
    {"uSauf",       Field<&U::Sauf>(),       Input,     "##0",  FormSigEnter,
        {T, 256, 26, 58}},
    {"uSzu",        Field<&U::Szu>(),        Input,     "##0",  FormSigEnter,
        {T, 256, 51, 58}},
    {"uABlock",     Field<&U::ABlock>(),     Input,     "##0",  HBlockEnter,
        {T, 120, 112, 58, "Anrück"}},
    {"uAHBlock",    Field<&U::AHBlock>(),    Input,     "##0",  HiBlockEnter,
        {T, 188, 112, 58}},
    {"uAMelder",    Field<&U::AMelder>(),    Input,     "##0",  MelderEnter,
        {T, 256, 112, 58}},
    {"uZuBlock",    Field<&U::ZuBlock>(),    Input,     "##0",  HBlockEnter,
        {T, 120, 137, 58, "Zu"}},
    {"uZuHBlock",   Field<&U::ZuHBlock>(),   Input,     "##0",  HiBlockEnter,
        {T, 188, 137, 58}},
    {"uZuMelder",   Field<&U::ZuMelder>(),   Input,     "##0",  MelderEnter,
        {T, 256, 137, 58}},
    {"uAufBlock",   Field<&U::AufBlock>(),   Input,     "##0",  HBlockEnter,
        {T, 120, 162, 58, "Auf"}},
    {"uAufHBlock",  Field<&U::AufHBlock>(),  Input,     "##0",  HiBlockEnter,
        {T, 188, 162, 58}},
    {"uAufMelder",  Field<&U::AufMelder>(),  Input,     "##0",  MelderEnter,
        {T, 256, 162, 58}},
    {"uABlockR",    Field<&U::ABlockR>(),    Input,     "##0",  HBlockEnter,
        {T, 120, 187, 58, "Anrück"}},
    {"uAHBlockR",   Field<&U::AHBlockR>(),   Input,     "##0",  HiBlockEnter,
        {T, 188, 187, 58}},
    {"uAMelderR",   Field<&U::AMelderR>(),   Input,     "##0",  MelderEnter,
        {T, 256, 187, 58}},
    {"uZuBlockR",   Field<&U::ZuBlockR>(),   Input,     "##0",  HBlockEnter,
        {T, 120, 212, 58, "Zu"}},
    {"uZuHBlockR",  Field<&U::ZuHBlockR>(),  Input,     "##0",  HiBlockEnter,
        {T, 188, 212, 58}},
    {"uZuMelderR",  Field<&U::ZuMelderR>(),  Input,     "##0",  MelderEnter,
        {T, 256, 212, 58}},
    {"uAufBlockR",  Field<&U::AufBlockR>(),  Input,     "##0",  HBlockEnter,
        {T, 120, 237, 58, "Auf"}},
    {"uAufHBlockR", Field<&U::AufHBlockR>(), Input,     "##0",  HiBlockEnter,
        {T, 188, 237, 58}},
    {"uAufMelderR", Field<&U::AufMelderR>(), Input,     "##0",  MelderEnter,
        {T, 256, 237, 58}},
    {"uAnr",        Field<&U::Anr>(),        RunTime,   "#",    Basis0Enter,
        {E, 150, 247, 54, "Anrück- melder"}},
    {"uDauer",      Field<&U::Dauer>(),      RunTime,   "",     AnzeigeExith,
        {E, 8, 352, 160, "Dauereinsch."}},
    {"uAuto",       Field<&U::Auto>(),       RunTime,   "",     AnzeigeExith,
        {E, 8, 377, 160, "Autom.-Sperre"}},
    {"uDauerBlk",   Field<&U::DauerBlk>(),   Input,     "",     AnzeigeExith,
        {V, 250, 72, 70, "Blink"}},
    {"uVorsBlk",    Field<&U::VorsBlk>(),    RunTime,   "",     AnzeigeExith,
        {V, 250, 97, 70, "Blink"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

// A crossing in the table, with both its symbols.

// The list entry of a crossing: area, "U", designation (UTF-8).
std::string Entry(std::string_view bereich, std::string_view bez) {
    // Both parts arrive as Windows-1252 and are joined in that form; the conversion is done once
    // at the end, because the list holds UTF-8. Area "10" and designation "1A" give "10U1A".
    std::string entry(bereich);
    entry += "U";
    entry += bez;
    return Win1252ToUtf8(entry);
}

} // namespace

// The base class gets the field table through kPage; here the list, the buttons and the start
// values are added. As on the block page, list and store button come from the editor, while "Neu"
// is made here.
TCrossingPage::TCrossingPage(TfVedit& editor, QWidget* sheet) : TElementPage(editor, sheet, kPage) {
    QListWidget* list = editor_.liBahnUG;
    list->setGeometry(8, 24, 80, 426);
    // Choices of the operator reach liBahnUGClick through the guard. The row it passes on is at
    // the same time the number of the crossing in BahnUGTab.
    guard_ = new TListGuard(list, [this](int row) { liBahnUGClick(row); });

    // The buttons stand below the boxes, which end at 450.
    btnBahnUGCreate =
        AddButton("Neu", "btnBahnUGCreate", {96, 458, 120, 26}, [this] { btnBahnUGCreateClick(); });
    btnBahnUGedit = PlaceButton(editor_.Button(EditorButton::btnBahnUGedit), {226, 458, 120, 26},
                                [this] { btnBahnUGeditClick(); });

    // The form's texts at start differ from the cleared state in the designation and km (a new
    // crossing's).
    uLeerSet();
    // Written after the reset, which would otherwise replace it. Its two characters also meet the
    // minimum length that "Neu" demands of a designation.
    fields_.SetText("uBez", "1A");
    fields_.ShowNew({"ukm"});
    EditGeaendert = 0;
}

// Gives the plain cleared page, without the designation and km that the constructor adds
// afterwards. NameTablesShown uses it in this form.
void TCrossingPage::uLeerSet() {
    fields_.Reset();
}

// The name the page would give a crossing, used both to create one and to check a rename. The
// texts are cut after the conversion to Windows-1252, where every character is one byte; in UTF-8
// an umlaut takes two and could be split. Area "100" and designation "12AB" give "100U12A".
std::string TCrossingPage::EntryOfPage() const {
    const std::string bereich = Utf8ToWin1252(fields_.Text("uBereich"));
    const std::string bez = Utf8ToWin1252(fields_.Text("uBez"));
    return Entry(Copy(bereich, 1, 3), Copy(bez, 1, 3));
}

// The record is copied under the lock and the page filled from the copy after its release, so the
// widgets are not touched while the lock is held. A row outside the table, such as -1, changes
// nothing, not even the edit flag.
void TCrossingPage::liBahnUGClick(int row) {
    try {
        TvarexBahnUG shown;
        {
            LayoutGuard guard(LayoutLock());
            if (!BahnUGTab.InRange(row)) {
                return;
            }
            // Read through the const access, as nothing is changed here.
            shown = std::as_const(BahnUGTab)[row];
        }
        fields_.Fill(shown);
        // Replaces whatever index the record carries by the row it was read from.
        // btnBahnUGeditClick takes the crossing to store from this field, so it must name the
        // table position.
        fields_.SetText("uIndex", IntToStr(row));
    } catch (const VarexError& e) {
        ShowFailure(e);
    }
    // Reached after a failed fill too, so the page counts as unedited in both cases.
    EditGeaendert = 0;
}

// Unlike the block page, which goes by the number in its field, this page is filled again from the
// selected row. Without a selection currentRow is -1 and the page stays as it is.
void TCrossingPage::SheetShown() {
    const int row = editor_.liBahnUG->currentRow();
    if (row >= 0) {
        liBahnUGClick(row);
    }
}

// The first callback shows crossing 0, the second clears the page and needs no row.
void TCrossingPage::NameTablesShown() {
    ShowFirstRow(
        editor_.liBahnUG, *guard_, [this] { liBahnUGClick(0); }, [this] { uLeerSet(); });
}

// Takes just the area, the designation and the two views from the page; the rest of the new record
// is defaults. Anything typed into the other fields is dropped, since the page is filled from the
// new record at the end.
void TCrossingPage::btnBahnUGCreateClick() {
    // The length is measured in Windows-1252 so that it counts characters: a single "Ä" has two
    // bytes in UTF-8 but counts as one here and is refused, as "1" is, while "10" passes.
    if (Utf8ToWin1252(fields_.Text("uBereich")).size() < 2 ||
        Utf8ToWin1252(fields_.Text("uBez")).size() < 2) {
        GetPrompter().ShowMessage("Ungültiger Wert oder Bezeichnungen ...");
        return;
    }
    // Built once: the text tested for a duplicate is the very one added to the list further down.
    const std::string entry = EntryOfPage();
    bool exists = false;
    {
        // The lock is needed for the lookup alone and is free again before the message box opens.
        LayoutGuard guard(LayoutLock());
        exists = NameList(EditorList::liBahnUG).Find(entry) >= 0;
    }
    if (exists) {
        GetPrompter().ShowMessage("Dieses Element gibt es bereits ...");
        return;
    }
    long long lupe = 0;
    long long beru = 0;
    // The views must be known before the table grows, as the symbols need them as parents.
    if (!CheckViews("uLupe", lupe, "uBeru", beru)) {
        return;
    }
    const std::string bereich = Utf8ToWin1252(fields_.Text("uBereich"));
    const std::string bez = Utf8ToWin1252(fields_.Text("uBez"));

    int n = 0;
    try {
        LayoutGuard guard(LayoutLock());
        // The list is not sorted; its row is the table index. That holds for the new crossing only
        // if both have the same length beforehand: with four crossings, rows 0 to 3, the new one
        // becomes 4 in both. A mismatch is thrown before anything is appended and reported by the
        // handler below.
        if (NameList(EditorList::liBahnUG).Count() != AnzBahnUG) {
            throw RangeError(); // the list no longer follows the table
        }
        // One call extends the record table and both symbol arrays, so n is valid in all three.
        n = Append(BahnUGTab, AnzBahnUG, SymBahnUG, SymBahnUGB);

        TvarexBahnUG& r = BahnUGTab[n];
        // The defaults go in first; the name, the km text and the views below then overwrite them.
        // In the reverse order they could be lost.
        InitBahnUGNew(r, static_cast<std::int16_t>(n));
        r.km = "1,000";
        r.Bereich = bereich;
        r.Bez = bez;
        r.Lupe = static_cast<std::int16_t>(lupe);
        r.Beru = static_cast<std::int16_t>(beru);

        // Called once the record is complete, because apart from the views it is told only which
        // crossing to build.
        CreateElementSymbols(TLayoutTable::BahnUG, n, LupeView(lupe), BeruView(beru));

        // Added at the end, not sorted as on the block page; a sorted row would break the match
        // between row and table index.
        NameList(EditorList::liBahnUG).Add(entry);
    } catch (const VarexError& e) {
        // The lock is already released here, as the guard ended with the try block. Returning
        // leaves the list widget and the page as they were.
        ShowFailure(e);
        return;
    }

    EditGeaendert = 0;
    editor_.ShowNameList(EditorList::liBahnUG);
    btnBahnUGedit->setEnabled(true);
    // The quiet selection does not fill the page, so the fill is called explicitly right after it.
    guard_->SelectQuietly(n);
    liBahnUGClick(n);
}

// Works in three stages: the name is checked against the other crossings, StoreFlow checks the
// page and writes record and symbols, and afterwards the list and the page are brought in line
// with what was stored. False means that nothing was stored.
bool TCrossingPage::btnBahnUGeditClick() {
    // A new name must not be one that another crossing has: the command processor finds a
    // crossing by its list entry.
    const long long shown = StrToIntDef(fields_.Text("uIndex"), -1);
    // Stays -1 if no entry has the name. A crossing that keeps its name finds itself, which is
    // allowed: with crossing 2 shown, holder 2 passes and holder 5 is refused.
    int holder = -1;
    {
        LayoutGuard guard(LayoutLock());
        holder = NameList(EditorList::liBahnUG).Find(EntryOfPage());
    }
    // Decided before StoreFlow starts, so a refused name leaves record, symbols and list untouched
    // and the input stays on the page.
    if (holder >= 0 && holder != shown) {
        editor_.SetStatusPanel(0, "");
        GetPrompter().ShowMessage("Dieses Element gibt es bereits ...");
        return false;
    }
    // Both outlive StoreFlow because the callbacks set them and the steps after it use them.
    long long i = -1;
    bool renamed = false;
    const bool stored = StoreFlow(
        [&] {
            // A page without a valid index gives -1, which is passed to SymbolsBuilt like any
            // other number. The comparison of the lengths is the same rule as in creation, here
            // answered with a refusal and not an exception: otherwise row i might belong to
            // another crossing.
            i = shown;
            return SymbolsBuilt(TLayoutTable::BahnUG, i) &&
                   NameList(EditorList::liBahnUG).Count() == AnzBahnUG;
        },
        [](TPageValues&) {},
        [&](const TPageValues& values) {
            TvarexBahnUG& r = BahnUGTab[i];
            // The comparison needs the old view, so it has to come before Store. Once the record
            // is written both sides would be equal and the symbol would stay in its former view.
            // The second symbol follows the same rule.
            if (values.Number("uLupe") != r.Lupe) {
                SymBahnUG.At(i).SetParent(LupeView(values.Number("uLupe")));
            }
            if (values.Number("uBeru") != r.Beru) {
                SymBahnUGB.At(i).SetParent(BeruView(values.Number("uBeru")));
            }
            // First the record, then the calls that get only the number of the crossing and so
            // depend on what the table holds.
            fields_.Store(r, values);
            ArToBahnUG(static_cast<int>(i));
            // An optional hook; the test avoids the exception that calling an empty std::function
            // throws.
            if (uTasterTab) {
                uTasterTab(static_cast<int>(i));
            }
            // The entry as the record now holds the name.
            const std::string now = Entry(r.Bereich.view(), r.Bez.view());
            TNameList& list = NameList(EditorList::liBahnUG);
            // The text is replaced in place, so the row remains the table index. An unchanged name
            // leaves the list alone and spares the window its refresh.
            if (list.Item(static_cast<int>(i)) != now) {
                list.Set(static_cast<int>(i), now);
                renamed = true;
            }
        });
    // The shown list is rebuilt only after a rename, once StoreFlow is finished. The row is then
    // selected again, quietly, so that this does not count as a choice by the operator.
    if (stored && renamed) {
        editor_.ShowNameList(EditorList::liBahnUG);
        guard_->SelectQuietly(static_cast<int>(i));
    }
    // Only after a successful store; otherwise the record's old values would replace what the
    // operator has typed and may want to correct.
    if (stored) {
        // the page as stored, so that a later store compares the run-time fields with it
        liBahnUGClick(static_cast<int>(i));
    }
    return stored;
}

} // namespace varex::vedit
