// The control desk page: its field table (the record's arrays entry by entry) and its fill
// and store.
#include "editor/page_desk.h"

#include "data/stellpult.h"
#include "editor/vedit.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"

#include <QPushButton>

#include <utility>

namespace varex::vedit {

namespace {

using P = TvarexPult;
using enum FieldRole;
using enum Hint;

// Entry I of the number array M of the desk record.
template <auto M, int I> constexpr FieldAccess Entry() {
    FieldAccess a;
    // The type behind the void pointers used below. FillFrom and StoreInto compare it with the
    // type of the record they were given before calling the accessors, and Build requires the same
    // type of all fields in a table.
    a.record = []() -> const std::type_info& { return typeid(P); };
    // The row belongs to the array member as a whole, so its entries share one range, one reset
    // value and one default: what holds for V[0] holds for V[15].
    a.row = &RowOf<M>;
    // The cast is valid only for a TvarexPult, which the callers have established through
    // record(). The entry is widened to long long so that numbers of all fields travel through one
    // signature.
    a.number = [](const void* r) -> long long { return (static_cast<const P*>(r)->*M)[I]; };
    // Tests the 16-bit range before the value reaches setNumber: 32767 fits, 32768 does not.
    // CheckRow turns a false into an error for the field, so an oversized input ends there and
    // nothing is stored.
    a.fits = [](long long v) { return std::in_range<std::int16_t>(v); };
    // Runs from StoreInto, for desk fields with the layout lock held. The value has passed fits by
    // then, so narrowing it to 16 bits loses nothing.
    a.setNumber = [](void* r, long long v) {
        (static_cast<P*>(r)->*M)[I] = Narrow<std::int16_t>(v);
    };
    return a;
}

// Segment G (1..8: a, f, b, g, e, c, d, decimal point) of seven-segment digit D (1..3).
template <int D, int G> constexpr FieldAccess Segment() {
    // Both indexes are used as they stand, without subtracting one: Segment<2, 5>() is S[2][5],
    // segment e of the second digit. The table uses digits 1 to 3 and segments 1 to 8, so index 0
    // of either dimension has no field on this page.
    FieldAccess a;
    a.record = []() -> const std::type_info& { return typeid(P); };
    // One row describes the whole two-dimensional array, so the 24 segment fields share its range
    // and reset value.
    a.row = &RowOf<&P::S>;
    a.number = [](const void* r) -> long long { return static_cast<const P*>(r)->S[D][G]; };
    // The same 16-bit test as in Entry, because the elements of S are written as 16-bit numbers
    // too.
    a.fits = [](long long v) { return std::in_range<std::int16_t>(v); };
    // D and G are fixed when the template is instantiated, so each field of the table has its own
    // function and no index has to be kept beside it.
    a.setNumber = [](void* r, long long v) {
        static_cast<P*>(r)->S[D][G] = Narrow<std::int16_t>(v);
    };
    return a;
}

// These numbers are positions in kGroups, and a field's place uses one to pick its box. Boxes and
// numbers have to change together: a box inserted before "Led" moves Led from 4 to 5, and fields
// with a stale number would appear in the wrong box.
constexpr int G = 0;    // "Geschwindigkeit"
// The twelve fields of this box are the entries 0 to 11 of ZB. The digits take 0 to 9, "*" is
// entry 10 and "#" is entry 11.
constexpr int Z = 1;    // "12er Block"
// Three columns, one for each digit, at x 34, 82 and 130. The segment letters are given with the
// first column alone, since one label at the left serves the whole line.
constexpr int Seg = 2;  // "7-Segment-Anzeige"
constexpr int Dreh = 3; // "Drehregler"
// The fields of this box stand in two runs of kFields, because the table follows the order of
// storing. The box number decides where a field appears, its position in the table decides when it
// is created, checked and stored.
constexpr int Led = 4;  // "Led"
// Key and LED of one function share a line: the key at x 104, its LED at x 152 without a label.
// "Fst. halten" and "Zug Inaktiv" come late in the table but fill the lines at y 112 and 135,
// between "Kurzzug" and "a/b/c".
constexpr int Son = 5;  // "Sonstige Tasten/Led"
// Must stay the last position as long as its box is the last entry of kGroups. The box has no
// caption text, so its fields explain themselves by their own labels.
constexpr int Sig = 6;  // the signal display, in a plain box

// Name, caption, x, y, width, height and the x of the labels inside the box. The columns are 8
// pixels apart: the first box ends at 8 + 150 = 158 and the next starts at 166. Boxes below each
// other are 6 apart: 4 + 216 = 220, then 226. A field moved down needs room for its height of 22:
// the last speed line ends at 415 + 22 = 437, inside the height of 446.
constexpr GroupSpec kGroups[] = {
    {"gbGeschw", "Geschwindigkeit", 8, 4, 150, 446, 8},
    {"gb12er", "12er Block", 166, 4, 96, 304, 8},
    {"gbSegment", "7-Segment-Anzeige", 270, 4, 188, 216, 8},
    {"gbDreh", "Drehregler", 270, 226, 188, 96, 8},
    {"gbLed", "Led", 270, 328, 188, 118, 8},
    {"gbSonst", "Sonstige Tasten/Led", 466, 4, 252, 258, 8},
    {"gbSignal", "", 466, 268, 252, 248, 8},
};

// The page needs no free captions, as the texts come from the boxes and from the fields' own
// labels. The empty span makes Build skip its caption loop.
constexpr std::span<const CaptionSpec> kCaptions{};

// In the order the page stores them. Buttons 0..2512, LEDs 0..2800, the desk LEDs and the
// numbers "Route" and "Fahrpl" 0..1512.
// Columns: widget, record entry, role, pattern, hint; then the place (box, x, y, width,
// label).
// clang-format off
constexpr FieldSpec kFields[] = {
    {"stDrehA",    Field<&P::DrehA>(),    Input,   "###0", TastEnter,
        {Dreh, 92, 20, 44, "A / B"}},
    {"stDrehB",    Field<&P::DrehB>(),    Input,   "###0", TastEnter,
        {Dreh, 140, 20, 44}},
    {"stDrehTast", Field<&P::DrehTast>(), Input,   "###0", TastEnter,
        {Dreh, 92, 43, 44, "Druckknopf"}},
    {"stVplus",    Field<&P::Vplus>(),    Input,   "###0", TastEnter,
        {Dreh, 92, 66, 44, "+/-"}},
    {"stVminus",   Field<&P::Vminus>(),   Input,   "###0", TastEnter,
        {Dreh, 140, 66, 44}},
    {"stRv",       Field<&P::Rv>(),       Input,   "###0", TastEnter,
        {G, 40, 20, 44, "->"}},
    {"stRr",       Field<&P::Rr>(),       Input,   "###0", TastEnter,
        {G, 40, 43, 44, "<-"}},
    {"stLRv",      Field<&P::LRv>(),      Input,   "###0", LedEnter,
        {G, 94, 20, 44}},
    {"stLRr",      Field<&P::LRr>(),      Input,   "###0", LedEnter,
        {G, 94, 43, 44}},
    {"stV00",      Entry<&P::V, 0>(),     Input,   "###0", TastEnter,
        {G, 40, 70, 44, "0"}},
    {"stV01",      Entry<&P::V, 1>(),     Input,   "###0", TastEnter,
        {G, 40, 93, 44, "1"}},
    {"stV02",      Entry<&P::V, 2>(),     Input,   "###0", TastEnter,
        {G, 40, 116, 44, "2"}},
    {"stV03",      Entry<&P::V, 3>(),     Input,   "###0", TastEnter,
        {G, 40, 139, 44, "3"}},
    {"stV04",      Entry<&P::V, 4>(),     Input,   "###0", TastEnter,
        {G, 40, 162, 44, "4"}},
    {"stV05",      Entry<&P::V, 5>(),     Input,   "###0", TastEnter,
        {G, 40, 185, 44, "5"}},
    {"stV06",      Entry<&P::V, 6>(),     Input,   "###0", TastEnter,
        {G, 40, 208, 44, "6"}},
    {"stV07",      Entry<&P::V, 7>(),     Input,   "###0", TastEnter,
        {G, 40, 231, 44, "7"}},
    {"stV08",      Entry<&P::V, 8>(),     Input,   "###0", TastEnter,
        {G, 40, 254, 44, "8"}},
    {"stV09",      Entry<&P::V, 9>(),     Input,   "###0", TastEnter,
        {G, 40, 277, 44, "9"}},
    {"stV10",      Entry<&P::V, 10>(),    Input,   "###0", TastEnter,
        {G, 40, 300, 44, "10"}},
    {"stV11",      Entry<&P::V, 11>(),    Input,   "###0", TastEnter,
        {G, 40, 323, 44, "11"}},
    {"stV12",      Entry<&P::V, 12>(),    Input,   "###0", TastEnter,
        {G, 40, 346, 44, "12"}},
    {"stV13",      Entry<&P::V, 13>(),    Input,   "###0", TastEnter,
        {G, 40, 369, 44, "13"}},
    {"stV14",      Entry<&P::V, 14>(),    Input,   "###0", TastEnter,
        {G, 40, 392, 44, "14"}},
    {"stV15",      Entry<&P::V, 15>(),    Input,   "###0", TastEnter,
        {G, 40, 415, 44, "15"}},
    {"stL00",      Entry<&P::L, 0>(),     Input,   "###0", LedEnter,
        {G, 94, 70, 44}},
    {"stL01",      Entry<&P::L, 1>(),     Input,   "###0", LedEnter,
        {G, 94, 93, 44}},
    {"stL02",      Entry<&P::L, 2>(),     Input,   "###0", LedEnter,
        {G, 94, 116, 44}},
    {"stL03",      Entry<&P::L, 3>(),     Input,   "###0", LedEnter,
        {G, 94, 139, 44}},
    {"stL04",      Entry<&P::L, 4>(),     Input,   "###0", LedEnter,
        {G, 94, 162, 44}},
    {"stL05",      Entry<&P::L, 5>(),     Input,   "###0", LedEnter,
        {G, 94, 185, 44}},
    {"stL06",      Entry<&P::L, 6>(),     Input,   "###0", LedEnter,
        {G, 94, 208, 44}},
    {"stL07",      Entry<&P::L, 7>(),     Input,   "###0", LedEnter,
        {G, 94, 231, 44}},
    {"stL08",      Entry<&P::L, 8>(),     Input,   "###0", LedEnter,
        {G, 94, 254, 44}},
    {"stL09",      Entry<&P::L, 9>(),     Input,   "###0", LedEnter,
        {G, 94, 277, 44}},
    {"stL10",      Entry<&P::L, 10>(),    Input,   "###0", LedEnter,
        {G, 94, 300, 44}},
    {"stL11",      Entry<&P::L, 11>(),    Input,   "###0", LedEnter,
        {G, 94, 323, 44}},
    {"stL12",      Entry<&P::L, 12>(),    Input,   "###0", LedEnter,
        {G, 94, 346, 44}},
    {"stL13",      Entry<&P::L, 13>(),    Input,   "###0", LedEnter,
        {G, 94, 369, 44}},
    {"stL14",      Entry<&P::L, 14>(),    Input,   "###0", LedEnter,
        {G, 94, 392, 44}},
    {"stL15",      Entry<&P::L, 15>(),    Input,   "###0", LedEnter,
        {G, 94, 415, 44}},
    {"stZB0",      Entry<&P::ZB, 0>(),    Input,   "###0", TastEnter,
        {Z, 36, 20, 44, "0"}},
    {"stZB1",      Entry<&P::ZB, 1>(),    Input,   "###0", TastEnter,
        {Z, 36, 43, 44, "1"}},
    {"stZB2",      Entry<&P::ZB, 2>(),    Input,   "###0", TastEnter,
        {Z, 36, 66, 44, "2"}},
    {"stZB3",      Entry<&P::ZB, 3>(),    Input,   "###0", TastEnter,
        {Z, 36, 89, 44, "3"}},
    {"stZB4",      Entry<&P::ZB, 4>(),    Input,   "###0", TastEnter,
        {Z, 36, 112, 44, "4"}},
    {"stZB5",      Entry<&P::ZB, 5>(),    Input,   "###0", TastEnter,
        {Z, 36, 135, 44, "5"}},
    {"stZB6",      Entry<&P::ZB, 6>(),    Input,   "###0", TastEnter,
        {Z, 36, 158, 44, "6"}},
    {"stZB7",      Entry<&P::ZB, 7>(),    Input,   "###0", TastEnter,
        {Z, 36, 181, 44, "7"}},
    {"stZB8",      Entry<&P::ZB, 8>(),    Input,   "###0", TastEnter,
        {Z, 36, 204, 44, "8"}},
    {"stZB9",      Entry<&P::ZB, 9>(),    Input,   "###0", TastEnter,
        {Z, 36, 227, 44, "9"}},
    {"stZBs",      Entry<&P::ZB, 10>(),   Input,   "###0", TastEnter,
        {Z, 36, 250, 44, "*"}},
    {"stZBk",      Entry<&P::ZB, 11>(),   Input,   "###0", TastEnter,
        {Z, 36, 273, 44, "#"}},
    {"stS11",      Segment<1, 1>(),       Input,   "###0", LedEnter,
        {Seg, 34, 20, 44, "a"}},
    {"stS12",      Segment<1, 2>(),       Input,   "###0", LedEnter,
        {Seg, 34, 43, 44, "f"}},
    {"stS13",      Segment<1, 3>(),       Input,   "###0", LedEnter,
        {Seg, 34, 66, 44, "b"}},
    {"stS14",      Segment<1, 4>(),       Input,   "###0", LedEnter,
        {Seg, 34, 89, 44, "g"}},
    {"stS15",      Segment<1, 5>(),       Input,   "###0", LedEnter,
        {Seg, 34, 112, 44, "e"}},
    {"stS16",      Segment<1, 6>(),       Input,   "###0", LedEnter,
        {Seg, 34, 135, 44, "c"}},
    {"stS17",      Segment<1, 7>(),       Input,   "###0", LedEnter,
        {Seg, 34, 158, 44, "d"}},
    {"stS18",      Segment<1, 8>(),       Input,   "###0", LedEnter,
        {Seg, 34, 181, 44, "dp"}},
    {"stS21",      Segment<2, 1>(),       Input,   "###0", LedEnter,
        {Seg, 82, 20, 44}},
    {"stS22",      Segment<2, 2>(),       Input,   "###0", LedEnter,
        {Seg, 82, 43, 44}},
    {"stS23",      Segment<2, 3>(),       Input,   "###0", LedEnter,
        {Seg, 82, 66, 44}},
    {"stS24",      Segment<2, 4>(),       Input,   "###0", LedEnter,
        {Seg, 82, 89, 44}},
    {"stS25",      Segment<2, 5>(),       Input,   "###0", LedEnter,
        {Seg, 82, 112, 44}},
    {"stS26",      Segment<2, 6>(),       Input,   "###0", LedEnter,
        {Seg, 82, 135, 44}},
    {"stS27",      Segment<2, 7>(),       Input,   "###0", LedEnter,
        {Seg, 82, 158, 44}},
    {"stS28",      Segment<2, 8>(),       Input,   "###0", LedEnter,
        {Seg, 82, 181, 44}},
    {"stS31",      Segment<3, 1>(),       Input,   "###0", LedEnter,
        {Seg, 130, 20, 44}},
    {"stS32",      Segment<3, 2>(),       Input,   "###0", LedEnter,
        {Seg, 130, 43, 44}},
    {"stS33",      Segment<3, 3>(),       Input,   "###0", LedEnter,
        {Seg, 130, 66, 44}},
    {"stS34",      Segment<3, 4>(),       Input,   "###0", LedEnter,
        {Seg, 130, 89, 44}},
    {"stS35",      Segment<3, 5>(),       Input,   "###0", LedEnter,
        {Seg, 130, 112, 44}},
    {"stS36",      Segment<3, 6>(),       Input,   "###0", LedEnter,
        {Seg, 130, 135, 44}},
    {"stS37",      Segment<3, 7>(),       Input,   "###0", LedEnter,
        {Seg, 130, 158, 44}},
    {"stS38",      Segment<3, 8>(),       Input,   "###0", LedEnter,
        {Seg, 130, 181, 44}},
    {"stGHalt",    Field<&P::GHalt>(),    Input,   "###0", TastEnter,
        {Son, 104, 20, 44, "Generalnothalt"}},
    {"stLGHalt",   Field<&P::LGHalt>(),   Input,   "###0", LedEnter,
        {Son, 152, 20, 44}},
    {"stEHalt",    Field<&P::EHalt>(),    Input,   "###0", TastEnter,
        {Son, 104, 43, 44, "Einzelnothalt"}},
    {"stLEHalt",   Field<&P::LEHalt>(),   Input,   "###0", LedEnter,
        {Son, 152, 43, 44}},
    {"stRangier",  Field<&P::Rangier>(),  Input,   "###0", TastEnter,
        {Son, 104, 66, 44, "Rangierfahrt"}},
    {"stLRangier", Field<&P::LRangier>(), Input,   "###0", LedEnter,
        {Son, 152, 66, 44}},
    {"stKU",       Field<&P::KU>(),       Input,   "###0", TastEnter,
        {Son, 104, 89, 44, "Kurzzug"}},
    {"stLKU",      Field<&P::LKU>(),      Input,   "###0", LedEnter,
        {Son, 152, 89, 44}},
    {"stVa",       Field<&P::Va>(),       Input,   "###0", TastEnter,
        {Son, 104, 158, 44, "a/b/c"}},
    {"stVb",       Field<&P::Vb>(),       Input,   "###0", TastEnter,
        {Son, 152, 158, 44}},
    {"stVc",       Field<&P::Vc>(),       Input,   "###0", TastEnter,
        {Son, 200, 158, 44}},
    {"stVs",       Field<&P::Vs>(),       Input,   "###0", TastEnter,
        {Son, 104, 181, 44, "s/FHA"}},
    {"stVmax",     Field<&P::Vmax>(),     Input,   "###0", TastEnter,
        {Son, 104, 204, 44, "max/min"}},
    {"stVmin",     Field<&P::Vmin>(),     Input,   "###0", TastEnter,
        {Son, 152, 204, 44}},
    {"stVhp2",     Field<&P::Vhp2>(),     Input,   "###0", TastEnter,
        {Son, 104, 227, 44, "hp2/hp3"}},
    {"stVhp3",     Field<&P::Vhp3>(),     Input,   "###0", TastEnter,
        {Son, 152, 227, 44}},
    {"stBfrei",    Field<&P::Bfrei>(),    Display, "#",    None,
        {Son, 152, 181, 44}},
    {"stGreen",    Field<&P::Green>(),    Input,   "###0", LedEnter,
        {Sig, 104, 34, 44, "grün"}},
    {"stRed1",     Field<&P::Red1>(),     Input,   "###0", LedEnter,
        {Sig, 104, 57, 44, "rot 1"}},
    {"stRed2",     Field<&P::Red2>(),     Input,   "###0", LedEnter,
        {Sig, 104, 80, 44, "rot 2"}},
    {"stWhite",    Field<&P::White>(),    Input,   "###0", LedEnter,
        {Sig, 104, 103, 44, "weiß"}},
    {"stYellow",   Field<&P::Yellow>(),   Input,   "###0", LedEnter,
        {Sig, 104, 126, 44, "gelb"}},
    {"stVyo",      Field<&P::Vyo>(),      Input,   "###0", LedEnter,
        {Sig, 104, 149, 44, "Vr gelb oben"}},
    {"stVgo",      Field<&P::Vgo>(),      Input,   "###0", LedEnter,
        {Sig, 104, 172, 44, "Vr grün oben"}},
    {"stVyu",      Field<&P::Vyu>(),      Input,   "###0", LedEnter,
        {Sig, 104, 195, 44, "Vr gelb unten"}},
    {"stVgu",      Field<&P::Vgu>(),      Input,   "###0", LedEnter,
        {Sig, 104, 218, 44, "Vr grün unten"}},
    {"stEin",      Field<&P::Ein>(),      Input,   "###0", LedEnter,
        {Led, 92, 20, 44, "Stell.-Ein"}},
    {"stAus",      Field<&P::Aus>(),      Input,   "###0", LedEnter,
        {Led, 92, 43, 44, "Stell.-Aus"}},
    {"stFstH",     Field<&P::FstH>(),     Input,   "###0", TastEnter,
        {Son, 104, 112, 44, "Fst. halten"}},
    {"stLFstH",    Field<&P::LFstH>(),    Input,   "###0", LedEnter,
        {Son, 152, 112, 44}},
    {"stInAct",    Field<&P::InAct>(),    Input,   "###0", TastEnter,
        {Son, 104, 135, 44, "Zug Inaktiv"}},
    {"stLInAct",   Field<&P::LInAct>(),   Input,   "###0", LedEnter,
        {Son, 152, 135, 44}},
    {"stRte",      Field<&P::Rte>(),      Input,   "###0", LedEnter,
        {Led, 92, 66, 44, "Route"}},
    {"stlRte",     Field<&P::lRte>(),     Input,   "###0", LedEnter,
        {Led, 140, 66, 44}},
    {"stFpl",      Field<&P::Fpl>(),      Input,   "###0", LedEnter,
        {Led, 92, 89, 44, "Fahrpl"}},
    {"stlFpl",     Field<&P::lFpl>(),     Input,   "###0", LedEnter,
        {Led, 140, 89, 44}},
    {"stSigAnz",   Field<&P::SigAnz>(),   Input,   "",     AnzeigeExith,
        {Sig, 8, 8, 100, "Signal:"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

} // namespace

// The base class has built the boxes and fields from kPage before this body runs, so the button
// can be added and the fields filled at once. An error in the table is thrown from the base
// constructor, and then no page exists.
TDeskPage::TDeskPage(TfVedit& editor, QWidget* sheet) : TElementPage(editor, sheet, kPage) {
    // The place is in sheet coordinates: the button starts at y 458, 8 pixels below the speed box,
    // which ends at 4 + 446 = 450. The result of the store is dropped here; it matters to callers
    // of StorePage.
    btnPult = AddButton(QString::fromUtf8("Übernehmen"), "btnPult", {8, 458, 150, 26},
                        [this] { btnPultClick(); });
    // Fills the page right away, so it shows the record and not empty fields even before the tab
    // is first opened.
    shPultShow();
}

// Runs at construction, whenever the tab is shown and when the name tables are shown. It asks no
// question itself: text typed but not stored is replaced by the record's values.
void TDeskPage::shPultShow() {
    // A local copy, so that the widgets can be filled from one consistent state of the record
    // after the lock has been released.
    TvarexPult shown;
    {
        // The inner block ends the lock before Fill. Filling changes widgets, whose handlers call
        // into the editor, and none of that needs to run while other users of the layout wait.
        LayoutGuard guard(LayoutLock());
        shown = Stellpult;
    }
    fields_.Fill(shown);
    // Cleared after Fill and not before it, since changes made by Fill can reach the editor's
    // DataChange through the fields' handlers. From here the page equals the record, so
    // ConfirmDiscard has nothing to ask about.
    EditGeaendert = 0;
}

// There is one desk record and it cannot be missing, so the existence test is a constant true and
// the refusal sound of StoreFlow cannot occur here. No value needs adjusting between check and
// store. What remains is the check of the fields: if one of them fails, its message is shown,
// Stellpult stays untouched and the result is false.
bool TDeskPage::btnPultClick() {
    // StoreFlow calls the last function with the layout lock held, so Stellpult is written
    // directly here; taking the values and the lock is its work. The display field stBfrei is not
    // marked for writing by the check, so its record member keeps its value.
    return StoreFlow([] { return true; }, [](TPageValues&) {},
                     [&](const TPageValues& values) { fields_.Store(Stellpult, values); });
}

} // namespace varex::vedit
