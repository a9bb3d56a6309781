// The turnout page: its field table and its own rules ("Neu" storing at once, the throw labels,
// the coil pulse times and their ini section).
#include "editor/page_turnout.h"

#include "controls/numedit.h"
#include "data/config.h"
#include "data/layoutdefaults.h"
#include "data/weichen_tab.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "engine/command_list.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"
#include "symbols/weichen.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace varex::vedit {

namespace {

using W = TvarexWeiche;
using enum FieldRole;
using enum Hint;

// V and E are positions in kGroups and place each caption and field in its box, so they must
// change together with the order of the groups.
constexpr int V = 0; // "Varex-Daten "
constexpr int E = 1; // "ESTW "

constexpr GroupSpec kGroups[] = {
    {"gbWeicheVarex", "Varex-Daten ", 88, 4, 240, 425, 8},
    {"gbWeicheESTW", "ESTW ", 336, 4, 222, 425, 8},
};

constexpr CaptionSpec kCaptions[] = {
    {-1, "Auswahl", 8, 6},     {V, "Kreuz.", 180, 25},  {V, "LED's", 8, 100, true},
    {V, "Fahrstr.", 120, 100}, {V, "Belegt", 180, 100},
};

// In the order the page stores them (the number and the index are shown only).
// Columns: widget, record member, role, pattern, hint; then the place (box, x, y, width,
// label) and the view a number names. The rows "Lage rechts" and "Lage links" have their own
// labels, which throw the turnout.
// clang-format off
constexpr FieldSpec kFields[] = {
    {"wNum",     Field<&W::Num>(),     Display,   "#",    None,
        {V, 120, 22, 52, "Weiche-Num."}},
    {"wIndex",   Field<&W::Index>(),   Display,   "#",    None,
        {E, 100, 22, 52, "Index"}},
    {"wBlock",   Field<&W::Block>(),   Input,     "##0",  BlockLinkEnter,
        {V, 120, 47, 52, "Block"}},
    {"wMelder",  Field<&W::Melder>(),  Input,     "##0",  MelderEnter,
        {V, 120, 72, 52, "Melder"}},
    {"wBlockD",  Field<&W::BlockD>(),  Input,     "##0",  wBlockDEnter,
        {V, 178, 47, 52}},
    {"wMelderD", Field<&W::MelderD>(), Input,     "##0",  wMelderDEnter,
        {V, 178, 72, 52}},
    {"wfLedR",   Field<&W::fLedR>(),   Input,     "###0", LedEnter,
        {V, 120, 118, 52}},
    {"wfLedL",   Field<&W::fLedL>(),   Input,     "###0", LedEnter,
        {V, 120, 143, 52}},
    {"wbLedR",   Field<&W::bLedR>(),   Input,     "###0", LedEnter,
        {V, 178, 118, 52}},
    {"wbLedL",   Field<&W::bLedL>(),   Input,     "###0", LedEnter,
        {V, 178, 143, 52}},
    {"wfgLedR",  Field<&W::fgLedR>(),  Input,     "###0", LedEnter,
        {V, 120, 168, 52, "Gleis rechts"}},
    {"wfgLedL",  Field<&W::fgLedL>(),  Input,     "###0", LedEnter,
        {V, 120, 193, 52, "Gleis links"}},
    {"wbgLedR",  Field<&W::bgLedR>(),  Input,     "###0", LedEnter,
        {V, 178, 168, 52}},
    {"wbgLedL",  Field<&W::bgLedL>(),  Input,     "###0", LedEnter,
        {V, 178, 193, 52}},
    {"wfLedS",   Field<&W::fLedS>(),   Input,     "###0", LedEnter,
        {V, 120, 218, 52, "Spitze"}},
    {"wbLedS",   Field<&W::bLedS>(),   Input,     "###0", LedEnter,
        {V, 178, 218, 52}},
    {"WGT",      Field<&W::WGT>(),     Input,     "###0", TastEnter,
        {V, 120, 268, 52, "WGT"}},
    {"WTr",      Field<&W::WTr>(),     Input,     "###0", TastEnter,
        {V, 120, 293, 52, "WT  re / li"}},
    {"WTl",      Field<&W::WTl>(),     Input,     "###0", TastEnter,
        {V, 178, 293, 52}},
    {"WSpM",     Field<&W::WSpM>(),    Input,     "###0", LedEnter,
        {V, 120, 243, 52, "WSpM/WVsM"}},
    {"WVrM",     Field<&W::WVrM>(),    Input,     "###0", LedEnter,
        {V, 178, 243, 52}},
    {"wbSpM",    Field<&W::bSpM>(),    RunTime,   "",     AnzeigeExith,
        {E, 8, 347, 100, "Weiche gesp."}},
    {"wbShM",    Field<&W::bShM>(),    RunTime,   "",     AnzeigeExith,
        {E, 110, 347, 100, "FSchutz"}},
    {"wVrMa",    Field<&W::VrMa>(),    RunTime,   "#",    Basis0Enter,
        {V, 120, 368, 52, "Weiche verriegelt"}},
    {"wShMa",    Field<&W::ShMa>(),    RunTime,   "#",    Basis0Enter,
        {V, 120, 393, 52, "Flankenschutz"}},
    {"wLupe",    Field<&W::Lupe>(),    Placement, "#0",   LupeEnter,
        {E, 100, 47, 52, "Lupe / Berü"}, ViewKind::Lupe},
    {"wBeru",    Field<&W::Beru>(),    Placement, "#0",   BeruEnter,
        {E, 158, 47, 52}, ViewKind::Beru},
    {"wPosX",    Field<&W::PosX>(),    Placement, "###0", PixelEnter,
        {E, 100, 72, 52, "Position X"}},
    {"wPosY",    Field<&W::PosY>(),    Placement, "###0", PixelEnter,
        {E, 100, 97, 52, "Position Y"}},
    {"wPosH",    Field<&W::PosH>(),    Placement, "###0", SpezialEnter,
        {E, 100, 122, 52, "Abstand"}},
    {"wLenM",    Field<&W::LenM>(),    Placement, "###0", PixelEnter,
        {E, 100, 147, 52, "Länge Spitze"}},
    {"wLenG",    Field<&W::LenG>(),    Placement, "###0", PixelEnter,
        {E, 100, 172, 52, "Länge Gerade"}},
    {"wLenA",    Field<&W::LenA>(),    Placement, "###0", PixelEnter,
        {E, 100, 197, 52, "Länge Abzw."}},
    {"wPosXB",   Field<&W::PosXB>(),   Placement, "###0", PixelEnter,
        {E, 158, 72, 52}},
    {"wPosYB",   Field<&W::PosYB>(),   Placement, "###0", PixelEnter,
        {E, 158, 97, 52}},
    {"wPosHB",   Field<&W::PosHB>(),   Placement, "###0", SpezialEnter,
        {E, 158, 122, 52}},
    {"wLenMB",   Field<&W::LenMB>(),   Placement, "###0", PixelEnter,
        {E, 158, 147, 52}},
    {"wLenGB",   Field<&W::LenGB>(),   Placement, "###0", PixelEnter,
        {E, 158, 172, 52}},
    {"wLenAB",   Field<&W::LenAB>(),   Placement, "###0", PixelEnter,
        {E, 158, 197, 52}},
    {"wTyp",     Field<&W::Typ>(),     Input,     "#0",   wTypEnter,
        {E, 100, 222, 52, "Typ"}},
    {"wStat",    Field<&W::Stat>(),    RunTime,   "#",    Basis0Enter,
        {E, 100, 247, 52, "Status"}},
    {"wFst",     Field<&W::Fst>(),     RunTime,   "#",    Basis1Enter,
        {E, 100, 372, 52, "Fst aktiv"}},
    {"wInvert",  Field<&W::Invert>(),  Input,     "",     AnzeigeExith,
        {V, 8, 320, 200, "Anschlüsse vertauscht"}},
    {"wMittel",  Field<&W::Mittel>(),  Input,     "",     AnzeigeExith,
        {V, 8, 343, 200, "Mittelweiche"}},
    {"wLinks",   Field<&W::Links>(),   RunTime,   "",     AnzeigeExith,
        {E, 8, 324, 100, "Lage Links"}},
    {"wBereich", Field<&W::Bereich>(), Input,     "",     Text0Enter,
        {E, 100, 272, 52, "Bereich"}},
    {"wWeiche",  Field<&W::Weiche>(),  Input,     "",     Text0Enter,
        {E, 100, 297, 72, "Weichen-Bez."}},
    {"wLiegt",   Field<&W::Liegt>(),   RunTime,   "",     AnzeigeExith,
        {E, 110, 324, 100, "Liegt"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

// The group "Zeit (ms)" and the panel of card pulse times.
constexpr int kZeitX = 566;
// The panel lies over the "ESTW" group and begins just below the time group, which ends at 4 + 112
// = 116. Its right edge, 336 + 436 = 772, meets that of the time group at 566 + 206.
constexpr int kPanelX = 336;
constexpr int kPanelY = 124;
constexpr int kPanelW = 436;
constexpr int kPanelH = 262;

// A time field read as a whole number. A value typed outside the field's range is refused with
// the field's message; one the program set is kept within the range, as leaving the field keeps
// it; EConvertError when it is no number.
std::int32_t TimeOf(const TNumEdit& field, int lo) {
    // Asked before the text is converted, so a typed value out of range is reported in the field's
    // own words and is not silently changed by the clamp below.
    if (const std::string refusal = field.Refusal(); !refusal.empty()) {
        throw VarexError(refusal);
    }
    // Only texts without a refusal get here. The clamp returns a value within lo and kImpulsMax,
    // but does not write it back; btnWzeitClick shows the result in the fields itself.
    return std::clamp(StrToInt(field.Text()), lo, kImpulsMax);
}

} // namespace

// Adds to the table-built page what the table cannot describe: the two labels that throw the
// turnout, the buttons and the pulse times. The list and btnWeicheEdit belong to the editor and
// are only placed and connected here.
TTurnoutPage::TTurnoutPage(TfVedit& editor, QWidget* sheet) : TElementPage(editor, sheet, kPage) {
    QListWidget* list = editor_.liWeiche;
    list->setGeometry(8, 24, 72, 412);
    guard_ = new TListGuard(list, [this](int row) { liWeicheClick(row); });

    QWidget* varex = fields_.Group("gbWeicheVarex");
    lbWre = NewClickLabel("Lage rechts", varex, [this] { lbWreClick(); });
    lbWre->setObjectName("lbWre");
    lbWre->move(8, 121);
    // A label placed with move alone keeps its default size; this fits it to its text, and with it
    // the area that takes the click.
    lbWre->adjustSize();
    lbWli = NewClickLabel("Lage links", varex, [this] { lbWliClick(); });
    lbWli->setObjectName("lbWli");
    lbWli->move(8, 146);
    lbWli->adjustSize();

    btnWeicheCreate =
        AddButton("Neu", "btnWeicheCreate", {88, 436, 112, 26}, [this] { btnWeicheCreateClick(); });
    btnWeicheEdit = PlaceButton(editor_.Button(EditorButton::btnWeicheEdit), {216, 436, 112, 26},
                                [this] { btnWeicheEditClick(); });

    BuildPulseTimes(sheet);

    // The state at start, as after "Alles schliessen".
    wLeerSet();
    fields_.SetText("wNum", "1");
    fields_.SetText("wIndex", "1");
}

// Creates the two standard times and the 32 card times, none of which are in kFields: they belong
// to the whole layout and not to one turnout, so they have their own store, btnWzeitClick, instead
// of "Übernehmen".
void TTurnoutPage::BuildPulseTimes(QWidget* sheet) {
    auto* box = new QGroupBox("Zeit (ms)", sheet);
    box->setObjectName("gbWeicheZeit");
    box->setGeometry(kZeitX, 4, 206, 112);
    // One maker for all 34 time fields. They share the upper limit and the change handler and
    // differ in place, hint and lower limit, the pause having its own.
    auto timeField = [this](QWidget* parent, const char* name, int x, int y, int lo, Hint hint) {
        auto* e = new TNumEdit(parent);
        fields_.AddHint(e, hint);
        e->setObjectName(name);
        e->setGeometry(x, y, 46, 22);
        e->SetMaskEdit("###0");
        e->SetMin(lo);
        e->SetMax(kImpulsMax);
        e->OnChange = [this](QObject*) { wImpulsChange(); };
        return e;
    };
    AddLabel(box, "Impuls", 8, 25);
    wImpuls = timeField(box, "wImpuls", 80, 22, kImpulsMin, wImpulsEnter);
    AddLabel(box, "Pause", 8, 50);
    wPause = timeField(box, "wPause", 80, 47, kPauseMin, wPauseEnter);

    btnWeiImp = new QToolButton(box);
    btnWeiImp->setObjectName("btnWeiImp");
    btnWeiImp->setText("Details");
    // Checkable, so the button stays down while the panel is open; its state is what
    // btnWeiImpClick reads to show or hide the panel.
    btnWeiImp->setCheckable(true);
    btnWeiImp->setGeometry(8, 78, 90, 26);
    QObject::connect(btnWeiImp, &QToolButton::clicked, &fields_, [this] { btnWeiImpClick(); });
    btnWzeit = new QPushButton(QString::fromUtf8("Übernehmen"), box);
    btnWzeit->setObjectName("btnWzeit");
    btnWzeit->setGeometry(106, 78, 92, 26);
    // Stays disabled until wImpulsChange reports a change in one of the time fields.
    btnWzeit->setEnabled(false);
    QObject::connect(btnWzeit, &QPushButton::clicked, &fields_, [this] { btnWzeitClick(); });

    auto* panel = new QFrame(sheet);
    pnlWeiImp = panel;
    panel->setObjectName("pnlWeiImp");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The panel is created later than the groups and so lies above them. Without a filled
    // background they would show through it.
    panel->setAutoFillBackground(true);
    panel->setGeometry(kPanelX, kPanelY, kPanelW, kPanelH);
    // Its heading only heads the panel: a stray click on it throws nothing.
    lbWeiImp = AddLabel(panel,
                        QString::fromUtf8("Impulsdauer für die Weichenkarten einzeln "
                                          "einstellen"),
                        8, 8);
    lbWeiImp->setObjectName("lbWeiImp");
    btnWeiImpU = new QToolButton(panel);
    btnWeiImpU->setObjectName("btnWeiImpU");
    btnWeiImpU->setText(QString::fromUtf8("Impuls übernehmen"));
    btnWeiImpU->setCheckable(true);
    btnWeiImpU->setGeometry(kPanelW - 8 - 124, 30, 124, 24);
    QPalette red = btnWeiImpU->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    btnWeiImpU->setPalette(red);
    QObject::connect(btnWeiImpU, &QToolButton::clicked, &fields_, [this] { btnWeiImpUClick(); });
    // Four columns of eight cards: card k holds the turnouts 8k-7 to 8k.
    for (int k = 1; k <= 32; ++k) {
        // Cards run down each column first. Card 10 is in column 1, row 1, at x = 8 + 106 = 114
        // and y = 60 + 25 = 85, and its label reads 073-080. The last card ends at y = 257, within
        // the panel's 262.
        const int column = (k - 1) / 8;
        const int row = (k - 1) % 8;
        const int x = 8 + column * 106;
        const int y = 60 + row * 25;
        AddLabel(panel, Q(IntToStrZero(8 * k - 7, 3) + "-" + IntToStrZero(8 * k, 3)), x, y + 3);
        // The temporary name string lives until the call returns, and setObjectName copies it, so
        // passing its c_str is enough.
        wWeiImp[k] = timeField(panel, ("wWeiImp" + IntToStr(k)).c_str(), x + 54, y, kImpulsMin,
                               wImpulsEnter);
    }
    panel->hide();

    // The editor gets the same pointers, not fields of its own, so both work on one set of
    // widgets. Cards count from 1 to 32 here and in wWeiImp; entry 0 is not set.
    editor_.wImpuls = wImpuls;
    editor_.wPause = wPause;
    for (int k = 1; k <= 32; ++k) {
        editor_.wWeiImp[k] = wWeiImp[k];
    }
}

void TTurnoutPage::wLeerSet() {
    fields_.Reset();
}

void TTurnoutPage::wNumExit() {
    ShowNumbered("wNum", WeichenTab, &TvarexWeiche::Num);
}

// An entry's text is the turnout's number, so choosing a row puts it into wNum and then takes the
// same path as leaving that field. The modified flag is cleared last, after the page has been
// filled.
void TTurnoutPage::liWeicheClick(int row) {
    QListWidgetItem* item = editor_.liWeiche->item(row);
    if (item == nullptr) {
        return;
    }
    fields_.SetText("wNum", S(item->text()));
    wNumExit();
    EditGeaendert = 0;
}

void TTurnoutPage::NameTablesShown() {
    // Unlike the train page this goes through the full row handler, as choosing a turnout has no
    // effect outside the page. An empty list gives the same state as the constructor.
    ShowFirstRow(
        editor_.liWeiche, *guard_, [this] { liWeicheClick(0); },
        [this] {
            wLeerSet();
            fields_.SetText("wNum", "1");
            fields_.SetText("wIndex", "1");
        });
}

// Asks and tests everything first, then creates both symbols, the record's first values and the
// list entry under one lock, and finally stores the page through btnWeicheEditClick. An early
// return before the lock block leaves the layout unchanged.
void TTurnoutPage::btnWeicheCreateClick() {
    std::string answer;
    const std::optional<int> asked =
        AskNumber("Neue Weiche anlegen", "Welche Weichen-Nummer soll zugeordnet werden?", 1,
                  MaxWeichen, "Falsche oder unzulässige Weichen-Nummer", &answer);
    if (!asked) {
        return;
    }
    const int a = *asked;
    const std::string row = IntToStrZero(a, 3);
    bool exists = false;
    {
        LayoutGuard guard(LayoutLock());
        // Two tests, because a turnout can be in use without being in the list. The list is
        // searched by the padded number, the form in which entries are added below.
        exists = NameList(EditorList::liWeiche).Find(row) >= 0 || WeicheInUse(a);
    }
    if (exists) {
        GetPrompter().ShowMessage("Fehler: Weiche existiert bereits ...");
        return;
    }
    long long lupe = 0;
    long long beru = 0;
    // The two views are checked before anything is created and come back as numbers, so that both
    // symbols can be given a parent straight away.
    if (!CheckViews("wLupe", lupe, "wBeru", beru)) {
        return;
    }

    // The designation is the answer as typed, as far as the record holds it.
    const std::string name = Win1252ToUtf8(Copy(Utf8ToWin1252(answer), 1, 6));
    int index = 0;
    try {
        LayoutGuard guard(LayoutLock());
        // Both symbol arrays are extended together and use the same slot, so that a turnout's two
        // symbols can later be found by the one place that btnWeicheEditClick looks up.
        const int slot = Append(SymWeichen, AnzWeichen, SymWeichenB);
        // Read after Append and stored as the record's index below.
        const std::int16_t count = AnzWeichen;
        index = count;

        TWeiche& d = SymWeichen.Emplace(slot);
        d.SetParent(LupeView(lupe));
        d.Index = a;
        d.Bezeichnung = name;
        d.Show();

        TvarexWeiche& r = WeichenTab[a];
        r.Index = count;
        // The record keeps the designation in Windows-1252, while the two symbols above and below
        // take it in UTF-8.
        r.Weiche = Utf8ToWin1252(name);

        TWeicheB& o = SymWeichenB.Emplace(slot);
        o.SetParent(BeruView(beru));
        o.Index = a;
        o.Bezeichnung = name;
        o.Show();

        // Added last, so an exception while the symbols are being made leaves no list entry for
        // them. The zero-padded text makes the sorted order the order of the numbers.
        NameList(EditorList::liWeiche).AddSorted(row);
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }

    fields_.SetText("wIndex", IntToStr(index));
    wLeerSet();
    fields_.SetText("wWeiche", name);
    // Has to be set after the reset and before the store, because btnWeicheEditClick takes the
    // turnout to store from this field.
    fields_.SetText("wNum", IntToStr(a));
    editor_.ShowNameList(EditorList::liWeiche);
    btnWeicheEdit->setEnabled(true);
    // The new turnout is stored at once; the page then shows its record.
    if (btnWeicheEditClick()) {
        wNumExit();
    }
    // The new entry may stand anywhere in the sorted list, so its row is looked up by text.
    guard_->SelectQuietly(NameList(EditorList::liWeiche).Find(row));
}

bool TTurnoutPage::btnWeicheEditClick() {
    int a = 0;
    return StoreFlow(
        [&] {
            a = StrToIntDef(fields_.Text("wNum"), 0);
            // A number whose symbols are not built is refused here, before the write step below
            // goes on to use them. A text that is no number arrives as 0.
            return SymbolsBuilt(TLayoutTable::Weichen, a);
        },
        [](TPageValues&) {},
        [&](const TPageValues& values) {
            TvarexWeiche& r = WeichenTab[a];
            const int slot = SymbolPlace(TLayoutTable::Weichen, a);
            // Both symbols are moved to the views named on the page before the record is stored
            // and the turnout brought up to date, so ArToWeiche already finds them under their new
            // parents.
            SymWeichen.At(slot).SetParent(LupeView(values.Number("wLupe")));
            SymWeichenB.At(slot).SetParent(BeruView(values.Number("wBeru")));
            fields_.Store(r, values);
            // Has to follow the store, since it carries the record's new values over to the
            // turnout's symbols. Throw calls it after its change for the same reason.
            ArToWeiche(a);
            // An optional hook: it is called only when one has been set, and after the record
            // holds the new values.
            if (wTasterTab) {
                wTasterTab(a);
            }
        });
}

void TTurnoutPage::lbWreClick() {
    Throw(1);
}

void TTurnoutPage::lbWliClick() {
    Throw(2);
}

// lage is 1 for right and 2 for left, as the two labels pass it. The turnout is the one whose
// number the page shows. Queueing, the change of the record and the redrawing happen under one
// lock, so the control thread sees no state in between.
void TTurnoutPage::Throw(int lage) {
    const int a = StrToIntDef(fields_.Text("wNum"), 0);
    bool there = false;
    try {
        LayoutGuard guard(LayoutLock());
        // A turnout that does not exist (any longer) is neither thrown nor drawn.
        there = SymbolsBuilt(TLayoutTable::Weichen, a);
        if (there) {
            // Queued only while operation runs and the turnout may be thrown; the coils of a
            // turnout with swapped connections are exchanged there.
            QueueTurnout(lage, a);
            TvarexWeiche& r = WeichenTab[a];
            const bool invert = r.Invert != 0;
            // Links is 1 when exactly one of "thrown left" and "connections swapped" holds.
            // Without swapping, right gives 0 and left gives 1; with swapping, right gives 1 and
            // left gives 0. The result of queueing is not consulted, so the recorded position
            // follows the click outside operation too.
            r.Links = (lage == 1) == invert ? 1 : 0;
            ArToWeiche(a);
        }
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }
    // The sound is played after the lock has been released and only for a missing turnout; an
    // exception has already returned above with its own message.
    if (!there) {
        GetSoundPlayer().Play("abgw.wav");
    }
}

// ---- Coil pulse times

void TTurnoutPage::wImpulsChange() {
    // The time fields get this handler before btnWzeit is created in BuildPulseTimes, so a change
    // arriving that early has no button to enable.
    if (btnWzeit != nullptr) {
        btnWzeit->setEnabled(true);
    }
}

void TTurnoutPage::btnWeiImpClick() {
    // One group of two speed buttons that may both be up: pressing one releases the other.
    if (btnWeiImp->isChecked()) {
        btnWeiImpU->setChecked(false);
    }
    pnlWeiImp->setVisible(btnWeiImp->isChecked());
}

void TTurnoutPage::btnWeiImpUClick() {
    // Pressing this button closes the panel. The copying below runs on every click, whether the
    // button goes down or comes up.
    if (btnWeiImpU->isChecked()) {
        btnWeiImp->setChecked(false);
        pnlWeiImp->setVisible(false);
    }
    std::int32_t impuls = 0;
    try {
        // Read and checked before the first card is touched, so a refused value leaves all 32
        // cards as they were.
        impuls = TimeOf(*wImpuls, kImpulsMin);
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }
    for (int k = 1; k <= 32; ++k) {
        // Takes effect at once for the cards, without "Übernehmen". The ini file is not written
        // here; that is left to btnWzeitClick.
        KartenImpulse[k] = impuls;
    }
    for (int k = 1; k <= 32; ++k) {
        // Shows what is now in effect, read back from the shared values and not from the text of
        // wImpuls, which may have been clamped.
        wWeiImp[k]->SetText(IntToStr(KartenImpulse[k].load()));
    }
}

void TTurnoutPage::btnWzeitClick() {
    // Every field read before any value changes.
    ConfigValues v;
    // All 34 fields are collected in v first. If the last card holds a bad value, neither the
    // running times nor the ini file have been changed.
    try {
        v.impulsStandard = TimeOf(*wImpuls, kImpulsMin);
        v.impulsPause = TimeOf(*wPause, kPauseMin);
        for (int k = 1; k <= 32; ++k) {
            v.impulse[static_cast<std::size_t>(k)] = TimeOf(*wWeiImp[k], kImpulsMin);
        }
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }
    // The values in effect, as the fields show them.
    wImpuls->SetText(IntToStr(v.impulsStandard));
    wPause->SetText(IntToStr(v.impulsPause));
    for (int k = 1; k <= 32; ++k) {
        wWeiImp[k]->SetText(IntToStr(v.impulse[static_cast<std::size_t>(k)]));
    }
    // The control thread takes them at its next pulse.
    ApplyCoilPulses(v);
    // The times are already in effect when the file is written. If writing fails, the message
    // appears and the new values still hold for the running program, but are not in the file.
    try {
        TIniFile ini(IniPath());
        WriteCoilPulses(ini, v);
        // Inside the try as well, so that a failure while writing the file out is reported like
        // one in the steps before it.
        ini.UpdateFile();
    } catch (const VarexError& e) {
        ShowFailure(e);
    }
}

} // namespace varex::vedit
