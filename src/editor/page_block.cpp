// The block page: its field table and its own rules ("Neu" with the block number asked for,
// the storage-yard question, the main block of a block above 200, NoZNr forced for shape 3).
#include "editor/page_block.h"

#include "data/block_tab.h"
#include "data/layoutdefaults.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <utility>

namespace varex::vedit {

namespace {

using B = TvarexBlock;
using enum FieldRole;
using enum Hint;

// V, E and A are positions in kGroups: the first value of a caption or of a field's place picks
// its box by them. Reordering kGroups without changing these three would move the widgets into the
// wrong box.
constexpr int V = 0; // "Varex-Daten "
constexpr int E = 1; // "ESTW "
constexpr int A = 2; // the automatic operation, headed "Automatik"

// The boxes stand side by side with gaps of 8: the first starts at 88 and is 236 wide, so it ends
// at 324 and the next starts at 332; that one ends at 554 and the third starts at 562. The third
// has an empty title because its heading is the caption "Automatik" in kCaptions.
constexpr GroupSpec kGroups[] = {
    {"gbBlockVarex", "Varex-Daten ", 88, 4, 236, 400, 8},
    {"gbBlockESTW", "ESTW ", 332, 4, 222, 400, 8},
    {"gbBlockAuto", "", 562, 4, 214, 446, 8},
};

// Positions count from the corner of the box, as in the field table, so a column heading shares
// its x with the fields below it: "vorw." at 170 stands over bvKorrV at 170, "rückw." at 112 over
// bvKorrR. Moving a column of fields means moving its caption too. The -1 of "Auswahl" names no
// box; that caption heads the list.
constexpr CaptionSpec kCaptions[] = {
    {-1, "Auswahl", 8, 6},       {V, "rückw.", 112, 172},       {V, "vorw.", 170, 172},
    {E, "ZFM v/r", 8, 348},      {A, "Automatik", 8, 12, true}, {A, "rückw.", 100, 36},
    {A, "vorw.", 154, 36},       {A, "Einfahrt:", 8, 55},       {A, "Ausfahrt:", 8, 123},
    {A, "Zugbelegung ", 8, 267},
};

// In the order the page stores them; the backward field of a pair stands left, the forward
// field right.
// Columns: widget, record member, role, pattern, hint; then the place (box, x, y, width,
// label) and the view a number names.
// clang-format off
constexpr FieldSpec kFields[] = {
    {"bNum",       Field<&B::Num>(),       Display,   "#",    None,
        {V, 112, 22, 52, "Block-Num"}},
    {"bIndex",     Field<&B::Index>(),     Display,   "#",    None,
        {E, 96, 22, 56, "Index"}},
    {"bHBlock",    Field<&B::HBlock>(),    Input,     "##0",  HBlockEnter,
        {V, 112, 47, 52, "Hauptbock"}},
    {"bTast",      Field<&B::Tast>(),      Input,     "###0", TastEnter,
        {V, 112, 72, 52, "Taster"}},
    {"bBLed",      Field<&B::BLed>(),      Input,     "###0", LedEnter,
        {V, 112, 97, 52, "Belegt-Led"}},
    {"bFLed",      Field<&B::FLed>(),      Input,     "###0", LedEnter,
        {V, 112, 122, 52, "Fahrstr.-Led"}},
    {"bvKorrV",    Field<&B::vKorrV>(),    Input,     "##0",  KorrEnter,
        {V, 170, 190, 52}},
    {"bvKorrR",    Field<&B::vKorrR>(),    Input,     "##0",  KorrEnter,
        {V, 112, 190, 52, "Korrektur"}},
    {"bGLen",      Field<&B::GLen>(),      Input,     "###0", SpezialEnter,
        {V, 112, 147, 52, "Gleislänge"}},
    {"bVmaxV",     Field<&B::VmaxV>(),     Input,     "##0",  bVmaxEnter,
        {V, 170, 215, 52}},
    {"bVmaxR",     Field<&B::VmaxR>(),     Input,     "##0",  bVmaxEnter,
        {V, 112, 215, 52, "Vmax"}},
    {"bHPv",       Field<&B::HPv>(),       Input,     "##0",  MelderEnter,
        {V, 170, 240, 52}},
    {"bHPr",       Field<&B::HPr>(),       Input,     "##0",  MelderEnter,
        {V, 112, 240, 52, "HPr / HPv"}},
    {"bBPv",       Field<&B::BPv>(),       Input,     "##0",  MelderEnter,
        {V, 170, 265, 52}},
    {"bBPr",       Field<&B::BPr>(),       Input,     "##0",  MelderEnter,
        {V, 112, 265, 52, "BPr / BPv"}},
    {"bHPvK",      Field<&B::HPvK>(),      Input,     "##0",  MelderEnter,
        {V, 170, 317, 52}},
    {"bHPrK",      Field<&B::HPrK>(),      Input,     "##0",  MelderEnter,
        {V, 112, 317, 52, "HPr / HPv"}},
    {"bBPvK",      Field<&B::BPvK>(),      Input,     "##0",  MelderEnter,
        {V, 170, 342, 52}},
    {"bBPrK",      Field<&B::BPrK>(),      Input,     "##0",  MelderEnter,
        {V, 112, 342, 52, "BPr / BPv"}},
    {"bFaFstV",    Field<&B::FaFstV>(),    Input,     "##0",  FstEnter,
        {A, 154, 140, 50}},
    {"bFaFstR",    Field<&B::FaFstR>(),    Input,     "##0",  FstEnter,
        {A, 100, 140, 50, "Ausf.-Fst."}},
    {"bSFaFstV",   Field<&B::SFaFstV>(),   Input,     "###0", TastSEnter,
        {A, 154, 165, 50}},
    {"bSFaFstR",   Field<&B::SFaFstR>(),   Input,     "###0", TastSEnter,
        {A, 100, 165, 50, "Schalter"}},
    {"bFaPause",   Field<&B::FaPause>(),   Input,     "#0",   VerzoegEnter,
        {A, 100, 190, 50, "Verzöger."}},
    {"bAltBlk",    Field<&B::AltBlk>(),    Input,     "##0",  BlockAlleEnter,
        {A, 100, 215, 50, "Alt.-Block"}},
    {"bZug",       Field<&B::Zug>(),       RunTime,   "#",    Basis0Enter,
        {A, 100, 283, 50, "aktuell"}},
    {"bLupe",      Field<&B::Lupe>(),      Placement, "#0",   LupeEnter,
        {E, 96, 47, 56, "Lupe / Berü"}, ViewKind::Lupe},
    {"bBeru",      Field<&B::Beru>(),      Placement, "#0",   BeruEnter,
        {E, 156, 47, 56}, ViewKind::Beru},
    {"bXpos",      Field<&B::Xpos>(),      Placement, "###0", PixelEnter,
        {E, 96, 72, 56, "Position X"}},
    {"bYpos",      Field<&B::Ypos>(),      Placement, "###0", PixelEnter,
        {E, 96, 97, 56, "Position Y"}},
    {"bLen",       Field<&B::Len>(),       Placement, "###0", PixelEnter,
        {E, 96, 122, 56, "Länge"}},
    {"bXposB",     Field<&B::XposB>(),     Placement, "###0", PixelEnter,
        {E, 156, 72, 56}},
    {"bYposB",     Field<&B::YposB>(),     Placement, "###0", PixelEnter,
        {E, 156, 97, 56}},
    {"bLenB",      Field<&B::LenB>(),      Placement, "###0", PixelEnter,
        {E, 156, 122, 56}},
    {"bTyp",       Field<&B::Typ>(),       Input,     "#0",   bTypEnter,
        {E, 96, 147, 56, "Typ"}},
    {"bStat",      Field<&B::Stat>(),      RunTime,   "#",    Basis0Enter,
        {E, 96, 172, 56, "Status"}},
    {"bZugStat",   Field<&B::ZugStat>(),   RunTime,   "#",    Basis0Enter,
        {E, 96, 197, 56, "Zughalt"}},
    {"bSigV",      Field<&B::SigV>(),      Input,     "##0",  SignalEnter,
        {V, 170, 367, 52}},
    {"bSigR",      Field<&B::SigR>(),      Input,     "##0",  SignalEnter,
        {V, 112, 367, 52, "Signal Idx"}},
    {"bRiSig",     Field<&B::RiSig>(),     RunTime,   "#",    Basis0Enter,
        {A, 100, 383, 50, "Ri.Sig.bel."}},
    {"bFstStart",  Field<&B::FstStart>(),  RunTime,   "#",    Basis1Enter,
        {E, 96, 370, 56, "Fahrstr. S/Z"}},
    {"bFstZiel",   Field<&B::FstZiel>(),   RunTime,   "#",    Basis1Enter,
        {E, 156, 370, 56}},
    {"bAusFstV",   Field<&B::AusFstV>(),   Input,     "##0",  FstEnter,
        {A, 154, 72, 50}},
    {"bAusFstR",   Field<&B::AusFstR>(),   Input,     "##0",  FstEnter,
        {A, 100, 72, 50, "Aw.-Fst."}},
    {"bSAwFstV",   Field<&B::SAwFstV>(),   Input,     "###0", TastSEnter,
        {A, 154, 97, 50}},
    {"bSAwFstR",   Field<&B::SAwFstR>(),   Input,     "###0", TastSEnter,
        {A, 100, 97, 50, "Schalter"}},
    {"bHBzug",     Field<&B::HBzug>(),     RunTime,   "#",    Basis0Enter,
        {A, 100, 333, 50, "Hauptblo."}},
    {"bZugRi",     Field<&B::ZugRi>(),     RunTime,   "#",    Basis0Enter,
        {A, 100, 358, 50, "Richtung"}},
    {"bZugVor",    Field<&B::ZugVor>(),    RunTime,   "#",    Basis0Enter,
        {A, 100, 308, 50, "vorgem."}},
    {"bBereich",   Field<&B::Bereich>(),   Input,     "",     Text0Enter,
        {E, 96, 222, 56, "Bereich"}},
    {"bGleis",     Field<&B::Gleis>(),     Input,     "",     Text0Enter,
        {E, 96, 247, 72, "Gleis-Bez."}},
    {"bZugNr",     Field<&B::ZugNr>(),     Input,     "",     Text1Enter,
        {E, 96, 272, 72, "Zug-Nummer"}},
    {"bVsM",       Field<&B::VsM>(),       RunTime,   "",     AnzeigeExith,
        {E, 110, 322, 80, "VsM"}},
    {"bInvert",    Field<&B::Invert>(),    Input,     "",     AnzeigeExith,
        {E, 8, 299, 90, "Invert"}},
    {"bZFMvo",     Field<&B::ZFMvo>(),     RunTime,   "",     AnzeigeExith,
        {E, 96, 345, 40}},
    {"bZFMru",     Field<&B::ZFMru>(),     RunTime,   "",     AnzeigeExith,
        {E, 156, 345, 40}},
    {"bSimple",    Field<&B::Simple>(),    Input,     "",     AnzeigeExith,
        {E, 110, 299, 100, "Gleis"}},
    {"bNoZNr",     Field<&B::NoZNr>(),     Input,     "",     AnzeigeExith,
        {E, 8, 322, 100, "Zug-Nr. n.a."}},
    {"bKUvs",      Field<&B::KUvs>(),      Input,     "",     AnzeigeExith,
        {V, 8, 292, 210, "Kurzzugeinstellungen"}},
    {"bZielFrei",  Field<&B::ZielFrei>(),  Input,     "",     AnzeigeExith,
        {A, 8, 240, 196, "Ziel muss frei sein"}},
    {"bZugParken", Field<&B::ZugParken>(), RunTime,   "#",    Basis0Enter,
        {A, 100, 410, 50}},
    {"bZPark",     Field<&B::ZPark>(),     Input,     "",     AnzeigeExith,
        {A, 8, 410, 90, "ZugParken"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

} // namespace

// The base class gets the whole field table through kPage; what is left here is the list, the two
// buttons and the start state. The list and the store button come from the editor and are only
// placed and connected here, while "Neu" is made by the page itself.
TBlockPage::TBlockPage(TfVedit& editor, QWidget* sheet) : TElementPage(editor, sheet, kPage) {
    QListWidget* list = editor_.liBlock;
    list->setGeometry(8, 24, 72, 412);
    // The guard stands between the list and the page: a row chosen by the operator reaches
    // liBlockClick through it, and code that selects a row itself goes through SelectQuietly.
    guard_ = new TListGuard(list, [this](int row) { liBlockClick(row); });

    // The buttons fit under the first two boxes, which end at 404; the third box reaches down to
    // 450 and starts at 562, to the right of both buttons.
    btnBlockCreate =
        AddButton("Neu", "btnBlockCreate", {88, 412, 112, 26}, [this] { btnBlockCreateClick(); });
    btnBlockEdit = PlaceButton(editor_.Button(EditorButton::btnBlockEdit), {212, 412, 112, 26},
                               [this] { btnBlockEditClick(); });

    // The state at start, as after "Alles schliessen".
    bLeerSet();
    // The reset leaves the number and the index as they are, so both need a value of their own
    // here. From then on bNum holds a usable number, which showing the tab relies on.
    fields_.SetText("bNum", "1");
    fields_.SetText("bIndex", "1");
}

// Which fields survive is settled in the field set, not here. btnBlockCreateClick depends on it:
// the index and the two views chosen for a new block must still be on the page after the reset.
void TBlockPage::bLeerSet() {
    fields_.Reset();
}

// The text in bNum alone decides which record is shown; the selected row of the list plays no
// part. A caller therefore sets bNum first, as liBlockClick does.
void TBlockPage::bNumExit() {
    ShowNumbered("bNum", BlockTab, &TvarexBlock::Num);
}

// The block number is taken from the row's text, not from its position, because the list has gaps:
// if the lowest existing block is 5, row 0 reads "005". A row without an item, such as -1 when
// nothing is selected, leaves the page untouched.
void TBlockPage::liBlockClick(int row) {
    QListWidgetItem* item = editor_.liBlock->item(row);
    if (item == nullptr) {
        return;
    }
    fields_.SetText("bNum", S(item->text()));
    bNumExit();
    // Cleared after the fill, so that the page counts as unedited whatever writing the fields did
    // to the flag.
    EditGeaendert = 0;
}

// The first callback shows the block in row 0; the second needs no row and puts the page back to
// the state the constructor gives it, block 1 with index 1.
void TBlockPage::NameTablesShown() {
    ShowFirstRow(
        editor_.liBlock, *guard_, [this] { liBlockClick(0); },
        [this] {
            bLeerSet();
            fields_.SetText("bNum", "1");
            fields_.SetText("bIndex", "1");
        });
}

// Everything that can refuse the number comes first and leaves the tables unchanged. Then the
// symbols, the record's index and the list row are made under one lock, and last the page is
// prepared. The other fields of the record are not written here; they follow when the operator
// stores the page.
void TBlockPage::btnBlockCreateClick() {
    // The range and the error text go into AskNumber, so an empty result needs no further message
    // and simply ends the action.
    const std::optional<int> asked =
        AskNumber("Neues Gleis anlegen", "Welche Block-Nummer soll zugeordnet werden?", 1,
                  MaxBloecke, "Falsche oder unzulässige Blocknummer");
    if (!asked) {
        return;
    }
    const int b = *asked;
    // The question comes only from ErsterPaternosterBlock upwards; below it the second condition
    // is not evaluated. Any answer other than Yes stops the creation.
    if (b >= ErsterPaternosterBlock &&
        GetPrompter().MessageDlg("Diese Nummer ist ein Paternosterblock - OK?", MsgKind::Warning,
                                 MsgButtons::YesNo) != MsgResult::Yes) {
        return;
    }
    // The list holds three-digit texts, so block 7 is "007". With equal lengths the order of the
    // texts is the order of the numbers, and Find needs exactly this form.
    const std::string row = IntToStrZero(b, 3);
    bool exists = false;
    {
        // A number counts as taken if either the list or the block data knows it. The lock covers
        // just this lookup and is released before the message, so nobody waits for it while the
        // message box is open.
        LayoutGuard guard(LayoutLock());
        exists = NameList(EditorList::liBlock).Find(row) >= 0 || BlockInUse(b);
    }
    if (exists) {
        GetPrompter().ShowMessage("Fehler: Block existiert bereits ...");
        return;
    }
    long long lupe = 0;
    long long beru = 0;
    // Both view numbers are needed for the parents of the new symbols, so they are fetched before
    // anything is appended.
    if (!CheckViews("bLupe", lupe, "bBeru", beru)) {
        return;
    }

    // Declared outside the try block because the page shows it after the lock is released.
    int index = 0;
    try {
        // Held until the list row exists, so that other code taking this lock finds the symbols,
        // the record's index and the row either all absent or all present after a successful
        // creation.
        LayoutGuard guard(LayoutLock());
        // One slot serves both symbol arrays. The count is read after the append, so it includes
        // the new element, and it is this count that the record keeps as its index.
        const int slot = Append(SymHGleise, AnzHGleise, SymHGleiseB);
        const std::int16_t count = AnzHGleise;
        index = count;

        // What the new block's symbols show until the block is stored.
        const auto startValues = [](auto& symbol) {
            // Only position and width are fixed; the symbol's own height is handed back unchanged.
            // The lambda is generic because the two symbols are of different classes.
            symbol.SetBounds(10, 4, 100, symbol.Height());
            symbol.Bereich = "10";
            symbol.Bezeichnung = "1";
            symbol.ZugNrText = "1";
            symbol.Typ = 0;
            symbol.Status = 0;
            symbol.ZugNrFarbe = 0;
        };
        THauptgleis& d = SymHGleise.Emplace(slot);
        d.SetParent(LupeView(lupe));
        // Index means two things: in the symbol it is the block number, in the record the running
        // count. If block 250 is the 31st to be built, the symbol gets 250 and BlockTab[250].Index
        // gets 31.
        d.Index = b;
        startValues(d);
        // These four exist only in the start values of the first symbol; the second one gets just
        // the shared values of the lambda.
        d.VsM = 0;
        d.ZFMvo = 0;
        d.ZFMru = 0;
        d.Simple = 0;
        d.Show();

        BlockTab[b].Index = count;

        // The same slot as the first symbol, since btnBlockEditClick later reaches both through a
        // single SymbolPlace result.
        THauptgleisB& o = SymHGleiseB.Emplace(slot);
        o.SetParent(BeruView(beru));
        startValues(o);
        o.Show();

        // The row comes last, so a failure in an earlier step leaves no row behind. It is sorted
        // in, which means its position is not the slot; the selection below has to look it up.
        NameList(EditorList::liBlock).AddSorted(row);
    } catch (const VarexError& e) {
        // The guard was destroyed when the exception left the try block, so the message is shown
        // without the lock.
        ShowFailure(e);
        return;
    }

    fields_.SetText("bIndex", IntToStr(index));
    bLeerSet();
    fields_.SetText("bNum", IntToStr(b));
    // Set after the reset, which would clear it again. Block 200 keeps the reset value, block 201
    // starts with main block 1.
    if (b > 200) {
        fields_.SetText("bHBlock", "1");
    }
    editor_.ShowNameList(EditorList::liBlock);
    btnBlockEdit->setEnabled(true);
    // Selected quietly, so that liBlockClick does not run and replace the prepared page with the
    // record, which holds little more than its index so far.
    guard_->SelectQuietly(NameList(EditorList::liBlock).Find(row));
}

// The three callbacks share n: the first reads it from the page and accepts or refuses it, the
// second may still change the page's values, and the third writes them into record and symbols.
// The result is that of StoreFlow.
bool TBlockPage::btnBlockEditClick() {
    int n = 0;
    return StoreFlow(
        [&] {
            // Text that is not a number becomes 0, and SymbolsBuilt then has the decision.
            n = StrToIntDef(fields_.Text("bNum"), 0);
            return SymbolsBuilt(TLayoutTable::Bloecke, n);
        },
        [&](TPageValues& values) {
            // A vertical block never shows a train number.
            if (values.Number("bTyp") == 3) {
                // Forced in the values as well as in the field, before the record is written, so
                // that page and record agree even if the operator left the box unticked.
                fields_.ForceFlag("bNoZNr", true, values);
            }
        },
        [&](const TPageValues& values) {
            TvarexBlock& r = BlockTab[n];
            // The block number is an index into BlockTab but not into the symbol arrays; the slot
            // has to be found first and then holds for both.
            const int slot = SymbolPlace(TLayoutTable::Bloecke, n);
            SymHGleise.At(slot).SetParent(LupeView(values.Number("bLupe")));
            SymHGleiseB.At(slot).SetParent(BeruView(values.Number("bBeru")));
            // The record must be written before the next two calls: they are handed only the block
            // number, so the new values reach them through the table and not from the page.
            fields_.Store(r, values);
            ArToBlock(n);
            // The hook is set from outside and may be empty; calling an empty std::function would
            // throw.
            if (bTasterTab) {
                bTasterTab(n);
            }
        });
}

} // namespace varex::vedit
