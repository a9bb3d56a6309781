// The signal page: its field table and its own rules (the grid instead of a list, "Neu" from the
// page's name and views, the placement variants of types 0 and 1, the grid rebuilt after a
// rename, the aspect labels).
#include "editor/page_signal.h"

#include "data/layoutdefaults.h"
#include "data/signal_tab.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "engine/command_list.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/create.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"

#include <QPushButton>
#include <QTableWidget>
#include <utility>

namespace varex::vedit {

namespace {

using R = TvarexSignal;
using enum FieldRole;
using enum Hint;

constexpr int V = 0; // "Varex-Daten "
constexpr int E = 1; // "ESTW "

constexpr GroupSpec kGroups[] = {
    {"gbSignalVarex", "Varex-Daten ", 216, 4, 236, 484, 8},
    {"gbSignalESTW", "ESTW ", 460, 4, 316, 484, 8},
};

// The columns of the lamps, desk LEDs and coils.
constexpr int kLicht = 66;
constexpr int kPult = 120;
constexpr int kForm = 174;
constexpr int kW = 50;
// The rows "Hp0" .. "Sh1" and "Vr li ob" .. "Vr re un".
constexpr int kHpRow = 38;
constexpr int kVrRow = 176;
constexpr int kStep = 24;
constexpr int Hp(int k) {
    return kHpRow + k * kStep;
}
constexpr int Vr(int k) {
    return kVrRow + k * kStep;
}
// The columns of the fields below them.
constexpr int kL1 = 126;
constexpr int kL2 = 178;
// The columns of the group "ESTW ".
constexpr int kC1 = 110;
constexpr int kC2 = 166;

constexpr CaptionSpec kCaptions[] = {
    {V, "Licht", kLicht, 20, true},
    {V, "Pult", kPult, 20, true},
    {V, "Form", kForm, 20, true},
    {V, "Vr0,1,2", kForm, Vr(0) - 16, true},
    {E, "HB", 88, 457},
    {E, "M", 168, 457},
};

// In the order the page stores them.
// Columns: widget, record member, role, pattern, hint; then the place (box, x, y, width,
// label) and the view a number names. The rows of the lamps have their own labels (the aspect
// labels).
// clang-format off
constexpr FieldSpec kFields[] = {
    {"sLHp0",     Field<&R::LHp0>(),     Input,     "###0", LedEnter,
        {V, kLicht, Hp(0), kW}},
    {"sLHp1",     Field<&R::LHp1>(),     Input,     "###0", LedEnter,
        {V, kLicht, Hp(1), kW}},
    {"sLHp2",     Field<&R::LHp2>(),     Input,     "###0", LedEnter,
        {V, kLicht, Hp(2), kW}},
    {"sLSh0",     Field<&R::LSh0>(),     Input,     "###0", LedEnter,
        {V, kLicht, Hp(3), kW}},
    {"sLSh1",     Field<&R::LSh1>(),     Input,     "###0", LedEnter,
        {V, kLicht, Hp(4), kW}},
    {"sLVrLO",    Field<&R::LVrLO>(),    Input,     "###0", LedEnter,
        {V, kLicht, Vr(0), kW}},
    {"sLVrRO",    Field<&R::LVrRO>(),    Input,     "###0", LedEnter,
        {V, kLicht, Vr(1), kW}},
    {"sLVrLU",    Field<&R::LVrLU>(),    Input,     "###0", LedEnter,
        {V, kLicht, Vr(2), kW}},
    {"sLVrRU",    Field<&R::LVrRU>(),    Input,     "###0", LedEnter,
        {V, kLicht, Vr(3), kW}},
    {"sPHp0",     Field<&R::PHp0>(),     Input,     "###0", LedEnter,
        {V, kPult, Hp(0), kW}},
    {"sPHp1",     Field<&R::PHp1>(),     Input,     "###0", LedEnter,
        {V, kPult, Hp(1), kW}},
    {"sPHp2",     Field<&R::PHp2>(),     Input,     "###0", LedEnter,
        {V, kPult, Hp(2), kW}},
    {"sPSh0",     Field<&R::PSh0>(),     Input,     "###0", LedEnter,
        {V, kPult, Hp(3), kW}},
    {"sPSh1",     Field<&R::PSh1>(),     Input,     "###0", LedEnter,
        {V, kPult, Hp(4), kW}},
    {"sPVr0",     Field<&R::PVr0>(),     Input,     "###0", LedEnter,
        {V, kPult, Vr(0), kW}},
    {"sPVr1",     Field<&R::PVr1>(),     Input,     "###0", LedEnter,
        {V, kPult, Vr(1), kW}},
    {"sFHp0",     Field<&R::FHp0>(),     Input,     "##0",  FormSigEnter,
        {V, kForm, Hp(0), kW}},
    {"sFHp1",     Field<&R::FHp1>(),     Input,     "##0",  FormSigEnter,
        {V, kForm, Hp(1), kW}},
    {"sFHp2",     Field<&R::FHp2>(),     Input,     "##0",  FormSigEnter,
        {V, kForm, Hp(2), kW}},
    {"sFSh0",     Field<&R::FSh0>(),     Input,     "##0",  FormSigEnter,
        {V, kForm, Hp(3), kW}},
    {"sFSh1",     Field<&R::FSh1>(),     Input,     "##0",  FormSigEnter,
        {V, kForm, Hp(4), kW}},
    {"sFVr0",     Field<&R::FVr0>(),     Input,     "##0",  FormSigEnter,
        {V, kForm, Vr(0), kW}},
    {"sFVr1",     Field<&R::FVr1>(),     Input,     "##0",  FormSigEnter,
        {V, kForm, Vr(1), kW}},
    {"sFVr2",     Field<&R::FVr2>(),     Input,     "##0",  FormSigEnter,
        {V, kForm, Vr(2), kW}},
    {"sBlock",    Field<&R::Block>(),    Input,     "##0",  BlockAlleEnter,
        {V, kL1, 280, kW, "Block"}},
    {"sTaster",   Field<&R::Taster>(),   Input,     "###0", TastEnter,
        {V, kL1, 304, kW, "Taster"}},
    {"sVLink",    Field<&R::VLink>(),    Input,     "##0",  SignalEnter,
        {V, kL1, 328, kW, "Link"}},
    {"sVsHp",     Field<&R::VsHp>(),     Input,     "",     AnzeigeExith,
        {V, 8, 352, 210, "Vors. mit Hp. gekoppelt"}},
    {"sSBET",     Field<&R::SBET>(),     Input,     "###0", TastEnter,
        {V, kL1, 376, kW, "SBET / SBRT"}},
    {"sSBRT",     Field<&R::SBRT>(),     Input,     "###0", TastEnter,
        {V, kL2, 376, kW}},
    {"sPFuM",     Field<&R::PFuM>(),     Input,     "###0", LedEnter,
        {V, kL1, 400, kW, "FüM"}},
    // Whether the route-monitoring lamp blinks is the control thread's.
    {"sFuMb",     Field<&R::FuMb>(),     RunTime,   "",     AnzeigeExith,
        {V, kL2, 400, 56, "Blk"}},
    {"sPAuto",    Field<&R::PAuto>(),    Input,     "###0", LedEnter,
        {V, kL1, 424, kW, "SB-Auto"}},
    {"sPsSpM",    Field<&R::PsSpM>(),    Input,     "###0", LedEnter,
        {V, kL1, 448, kW, "Signalsperrmelder"}},

    {"sBereich",  Field<&R::Bereich>(),  Input,     "",     Text0Enter,
        {E, kC1, 22, kW, "Bereich"}},
    {"sSignal",   Field<&R::Bez>(),      Input,     "",     Text0Enter,
        {E, kC1, 46, 72, "Signal-Bez."}},
    {"sIndex",    Field<&R::Index>(),    Display,   "#",    None,
        {E, kC1, 70, kW, "Index"}},
    {"sLupe",     Field<&R::Lupe>(),     Placement, "#0",   LupeEnter,
        {E, kC1, 94, kW, "Lupe / Berü"}, ViewKind::Lupe},
    {"sBeru",     Field<&R::Beru>(),     Placement, "#0",   BeruEnter,
        {E, kC2, 94, kW}, ViewKind::Beru},
    {"sPosX",     Field<&R::PosX>(),     Placement, "###0", PixelEnter,
        {E, kC1, 118, kW, "Position X"}},
    {"sPosY",     Field<&R::PosY>(),     Placement, "###0", PixelEnter,
        {E, kC1, 142, kW, "Position Y"}},
    {"sLen",      Field<&R::Len>(),      Placement, "###0", PixelEnter,
        {E, kC1, 166, kW, "Länge"}},
    {"sPosXB",    Field<&R::PosXB>(),    Placement, "###0", PixelEnter,
        {E, kC2, 118, kW}},
    {"sPosYB",    Field<&R::PosYB>(),    Placement, "###0", PixelEnter,
        {E, kC2, 142, kW}},
    {"sLenB",     Field<&R::LenB>(),     Placement, "###0", PixelEnter,
        {E, kC2, 166, kW}},
    {"sPosGl",    Field<&R::PosGl>(),    Placement, "#0",   SpezialEnter,
        {E, kC1, 190, kW, "Richt./ Typ"}},
    {"sTyp",      Field<&R::Typ>(),      Input,     "#0",   sTypEnter,
        {E, kC2, 190, kW}},
    {"sStatus",   Field<&R::Status>(),   RunTime,   "#",    Basis0Enter,
        {E, kC1, 214, kW, "Status"}},
    {"sWert",     Field<&R::Wert>(),     RunTime,   "#",    Basis0Enter,
        {E, kC1, 238, kW, "Stellung"}},
    {"sWertV",    Field<&R::WertV>(),    RunTime,   "#",    Basis0Enter,
        {E, kC2, 238, kW}},
    {"sFarbe",    Field<&R::Farbe>(),    Input,     "#",    SpezialEnter,
        {E, kC1, 262, kW, "VrAH"}},
    {"sAuto",     Field<&R::Auto>(),     RunTime,   "#",    Basis02Enter,
        {E, kC1, 286, kW, "SB-Akt."}},
    {"sZs1M",     Field<&R::Zs1M>(),     RunTime,   "#",    Basis02Enter,
        {E, kC1, 310, kW}},
    {"sZs7M",     Field<&R::Zs7M>(),     RunTime,   "#",    Basis02Enter,
        {E, kC1, 334, kW}},
    {"sFuM",      Field<&R::FuM>(),      RunTime,   "",     AnzeigeExith,
        {E, 8, 358, 80, "FüM"}},
    {"sSpM",      Field<&R::SpM>(),      RunTime,   "",     AnzeigeExith,
        {E, 96, 358, 80, "SSpM"}},
    {"sMarke",    Field<&R::Marke>(),    RunTime,   "",     AnzeigeExith,
        {E, 184, 358, 100, "markiert"}},
    {"sFstZiel",  Field<&R::FstZiel>(),  RunTime,   "#",    Basis1Enter,
        {E, kC1, 382, kW, "FstZiel"}},
    {"sFstStart", Field<&R::FstStart>(), RunTime,   "#",    Basis1Enter,
        {E, kC1, 406, kW, "FstStart"}},
    {"sFstAuto",  Field<&R::FstAuto>(),  Input,     "##0",  FstEnter,
        {E, kC1, 430, kW, "FstAuto"}},
    {"sFstAuB",   Field<&R::FstAuB>(),   Input,     "##0",  HBlockEnter,
        {E, 30, 454, kW, "B"}},
    {"sFstAuHB",  Field<&R::FstAuHB>(),  Input,     "##0",  HiBlockEnter,
        {E, kC1, 454, kW}},
    {"sFstAuM",   Field<&R::FstAuM>(),   Input,     "##0",  MelderEnter,
        {E, 186, 454, kW}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

// The row labels of the lamps: the aspect labels in the order of their codes, then "Vr re un".
constexpr const char* kAspectLabels[] = {"lbHp0", "lbHp1", "lbHp2", "lbSh0",
                                         "lbSh1", "lbVr0", "lbVr1", "lbVr2"};
constexpr const char* kAspectTexts[] = {"Hp0", "Hp1",      "Hp2",      "Sh0",
                                        "Sh1", "Vr li ob", "Vr re ob", "Vr li un"};

// The name of a signal in its grid: area and designation, as the record holds them.
std::string SignalName(std::string_view bereich, std::string_view bez) {
    std::string name(bereich);
    name += bez;
    return Win1252ToUtf8(name);
}

// A signal in the table, with both its symbols.
} // namespace

TSignalPage::TSignalPage(TfVedit& editor, QWidget* sheet)
    : TGridPage(editor, sheet, kPage, {EditorGrid::xSignal, "sIndex", 424, 110, 60}) {
    QWidget* varex = fields_.Group("gbSignalVarex");
    const std::function<void()> clicks[] = {
        [this] { lbHp0Click(); }, [this] { lbHp1Click(); }, [this] { lbHp2Click(); },
        [this] { lbSh0Click(); }, [this] { lbSh1Click(); }, [this] { lbVr0Click(); },
        [this] { lbVr1Click(); }, [this] { lbVr2Click(); },
    };
    for (std::size_t k = 0; k < aspectLabels.size(); ++k) {
        QLabel* l = NewClickLabel(QString::fromUtf8(kAspectTexts[k]), varex, clicks[k]);
        l->setObjectName(kAspectLabels[k]);
        l->move(8, (k < 5 ? Hp(static_cast<int>(k)) : Vr(static_cast<int>(k) - 5)) + 3);
        l->adjustSize();
        aspectLabels[k] = l;
    }
    lbVr3 = AddLabel(varex, "Vr re un", 8, Vr(3) + 3);
    lbVr3->setObjectName("lbVr3");
    // The substitute-signal states are shown with their labels greyed.
    QWidget* estw = fields_.Group("gbSignalESTW");
    AddLabel(estw, "Zs1M", 8, 313)->setEnabled(false);
    AddLabel(estw, "Zs7M", 8, 337)->setEnabled(false);

    const TButtons buttons = AddButtons(
        {"btnSSig", "Signal", "btnSIdx", "btnSignalCreate", EditorButton::btnSignalEdit, 8, 112,
         466, 96},
        [this] { btnSignalCreateClick(); }, [this] { btnSignalEditClick(); });
    btnSSig = buttons.byName;
    btnSIdx = buttons.byIndex;
    btnSignalCreate = buttons.create;
    btnSignalEdit = buttons.store;

    // The state at start, as after "Alles schliessen", but for the form's own texts at start:
    // the block, the lengths, the route blocks and the designation.
    sLeerSet();
    for (const auto& [control, text] : {std::pair{"sBlock", "1"},
                                        {"sLen", "20"},
                                        {"sLenB", "20"},
                                        {"sFstAuB", "0"},
                                        {"sFstAuHB", "0"},
                                        {"sFstAuM", "0"},
                                        {"sSignal", "A"}}) {
        fields_.SetText(control, text);
    }
    EditGeaendert = 0;
}

void TSignalPage::sLeerSet() {
    fields_.Reset();
}

void TSignalPage::xSignalClick() {
    FillFromGrid([this](int i) { ShowRecord(SignalTab, i); });
}

void TSignalPage::btnSignalCreateClick() {
    const std::string bereichText = fields_.Text("sBereich");
    const std::string bezText = fields_.Text("sSignal");
    if (bereichText.empty() || bezText.empty()) {
        GetPrompter().ShowMessage("Bitte erst eine gültige Bezeichnung für den Bereich und das "
                                  "Signal eingeben!");
        return;
    }
    // The texts as the record holds them, so that the grid names what the command processor
    // finds.
    const std::string bereich = Copy(Utf8ToWin1252(bereichText), 1, 3);
    const std::string bez = Copy(Utf8ToWin1252(bezText), 1, 6);
    const std::string name = SignalName(bereich, bez);
    if (NameTaken(name)) {
        GetPrompter().ShowMessage("Fehler: Signal existiert bereits ...");
        return;
    }
    // A signal of type 9 goes on overview 0.
    if (StrToIntDef(fields_.Text("sTyp"), -1) == 9) {
        fields_.SetText("sBeru", "0");
    }
    long long lupe = 0;
    long long beru = 0;
    if (!CheckViews("sLupe", lupe, "sBeru", beru)) {
        return;
    }

    int i = 0;
    try {
        LayoutGuard guard(LayoutLock());
        i = Append(SignalTab, AnzSignale, SymSignale, SymSignaleB);

        TvarexSignal& r = SignalTab[i];
        InitSignalNew(r, static_cast<std::int16_t>(i));
        r.Lupe = static_cast<std::int16_t>(lupe);
        r.Beru = static_cast<std::int16_t>(beru);
        r.Bereich = bereich;
        r.Bez = bez;

        CreateElementSymbols(TLayoutTable::Signale, i, LupeView(lupe), BeruView(beru));

        AddGridRow(i, name);
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }

    fields_.SetText("sIndex", IntToStr(i));
    btnSignalEdit->setEnabled(true);
    EditGeaendert = 0;
    // The new row is the last; the grid is not sorted again.
    ShowGrid();
    xSignalClick();
}

bool TSignalPage::btnSignalEditClick() {
    long long i = -1;
    bool renamed = false;
    const bool stored = StoreFlow(
        [&] {
            i = StrToIntDef(fields_.Text("sIndex"), -1);
            return SymbolsBuilt(TLayoutTable::Signale, i);
        },
        [](TPageValues&) {},
        [&](const TPageValues& values) {
            TvarexSignal& r = SignalTab[i];
            SymSignale.At(i).SetParent(LupeView(values.Number("sLupe")));
            SymSignaleB.At(i).SetParent(BeruView(values.Number("sBeru")));
            renamed = r.Bereich.view() != values.Text("sBereich") ||
                      r.Bez.view() != values.Text("sSignal");
            fields_.Store(r, values);
            // Types 0 and 1 know the placement variants 0 and 1 only; the page keeps what it
            // shows.
            if ((r.Typ == 0 || r.Typ == 1) && r.PosGl > 1) {
                r.PosGl = 0;
            }
            ArToSignal(static_cast<int>(i));
            if (sTasterTab) {
                sTasterTab(static_cast<int>(i));
            }
            if (renamed) {
                // The grid again from the table, in index order.
                RebuildGrid(AnzSignale, [](int n) {
                    const TvarexSignal& s = std::as_const(SignalTab)[n];
                    return TNameRow{SignalName(s.Bereich.view(), s.Bez.view()), IntToStrZero(n, 3)};
                });
            }
        });
    if (stored && renamed) {
        ShowRenamed();
        // Routes name their signals and keep the old names.
        editor_.SetStatusPanel(0, "ACHTUNG - Abhängige Fst. anpassen !!!");
    }
    return stored;
}

void TSignalPage::Aspect(int code) {
    const long long i = StrToIntDef(fields_.Text("sIndex"), -1);
    bool there = false;
    {
        LayoutGuard guard(LayoutLock());
        // The control thread works from the stored record of a signal that exists.
        there = SymbolsBuilt(TLayoutTable::Signale, i);
        if (there) {
            QueueSignal(code, static_cast<int>(i));
        }
    }
    if (!there) {
        GetSoundPlayer().Play("abgw.wav");
    }
}

} // namespace varex::vedit
