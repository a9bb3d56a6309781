// The switch page: its field table and its own rules (the number asked for and compared as a
// number, the switch's list entry with four digits, Toggle from the type).
#include "editor/page_switch.h"

#include "data/layout_tables.h"
#include "data/schalter_tab.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"

#include <QListWidget>
#include <QPalette>
#include <QPushButton>

namespace varex::vedit {

namespace {

using T = TvarexSchalter;
using enum FieldRole;
using enum Hint;

constexpr int Sch = 0; // "Schalter:"

constexpr GroupSpec kGroups[] = {
    {"gbSchalter", "Schalter:", 504, 4, 200, 204, 8},
};

constexpr std::span<const CaptionSpec> kCaptions{};

// In the order the page stores them.
// Columns: widget, record member, role, pattern, hint; then the place (box, x, y, width,
// label).
// clang-format off
constexpr FieldSpec kFields[] = {
    {"tLed",     Field<&T::Led>(),     Input,   "###0", LedEnter,
        {Sch, 80, 47, 56, "Led"}},
    {"tTyp",     Field<&T::Typ>(),     Display, "#",    None,
        {Sch, 80, 72, 56, "Typ"}},
    {"tTastA",   Field<&T::TastA>(),   Input,   "###0", TastEnter,
        {Sch, 80, 97, 56, "Taster"}},
    {"tTastEin", Field<&T::TastEin>(), Input,   "###0", TastEnter,
        {Sch, 80, 122, 56, "T-ein"}},
    {"tTastAus", Field<&T::TastAus>(), Input,   "###0", TastEnter,
        {Sch, 80, 147, 56, "T-aus"}},
    {"tbEin",    Field<&T::bEin>(),    RunTime, "",     AnzeigeExith,
        {Sch, 80, 172, 60, "Ein"}},
};
// clang-format on

constexpr PageSpec kPage{kGroups, kCaptions, kFields};

// A switch number of the table, in use.
bool SwitchExists(long long n) {
    return n >= 1 && IsElement(TLayoutTable::Schalter, n);
}

} // namespace

TSwitchPage::TSwitchPage(TfVedit& editor, QWidget* sheet) : TElementPage(editor, sheet, kPage) {
    QWidget* box = fields_.Group("gbSchalter");
    AddLabel(box, "Num", 8, 25);
    tNum = AddField(box, "tNum", 80, 22, 56, true);
    tNum->setEnabled(false);
    QPalette p = tNum->palette(); // shown only, and readable
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Base));
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    tNum->setPalette(p);

    QListWidget* list = editor_.liSchalter;
    list->setGeometry(424, 8, 72, 360);
    guard_ = new TListGuard(list, [this](int row) { liSchalterClick(row); });

    btnSchCreate =
        AddButton("Neu", "btnSchCreate", {504, 216, 96, 26}, [this] { btnSchCreateClick(); });
    btnSchEdit = PlaceButton(editor_.Button(EditorButton::btnSchEdit), {608, 216, 96, 26},
                             [this] { btnSchEditClick(); });

    Show(0);
}

void TSwitchPage::Show(int n) {
    try {
        if (n == 0) {
            fields_.Fill(TvarexSchalter{});
        } else {
            TvarexSchalter shown;
            {
                LayoutGuard guard(LayoutLock());
                shown = SchalterTab[n];
            }
            fields_.Fill(shown);
        }
        tNum->setText(Q(IntToStr(n)));
    } catch (const VarexError& e) {
        ShowFailure(e);
    }
    EditGeaendert = 0;
}

void TSwitchPage::liSchalterClick(int row) {
    const QListWidgetItem* item = editor_.liSchalter->item(row);
    Show(item == nullptr ? 0 : StrToIntDef(S(item->text()), 0));
}

void TSwitchPage::SheetShown() {
    QListWidget* list = editor_.liSchalter;
    if (list->count() > 0 && list->currentRow() < 0) {
        guard_->SelectQuietly(0);
    }
    liSchalterClick(list->currentRow());
}

void TSwitchPage::NameTablesShown() {
    QListWidget* list = editor_.liSchalter;
    if (list->count() > 0) {
        guard_->SelectQuietly(0);
    }
    liSchalterClick(list->count() > 0 ? 0 : -1);
}

void TSwitchPage::btnSchCreateClick() {
    std::string answer;
    if (!GetPrompter().InputQuery("Neuen Schalter einrichten",
                                  "Welche Nummer soll zugeordnet werden?", answer) ||
        answer.empty()) {
        return;
    }
    int n = 0;
    if (!TryStrToInt(answer, n) || n < 1 || n > MaxSchalter) {
        GetPrompter().ShowMessage("Falsche oder unzulässige Schalternummer");
        return;
    }
    // The number as the list writes it: "17", "0017" and "00017" are one switch.
    const std::string row = IntToStrZero(n, 4);
    bool exists = false;
    try {
        LayoutGuard guard(LayoutLock());
        exists = NameList(EditorList::liSchalter).Find(row) >= 0 || SchalterTab[n].InUse != 0;
        if (!exists) {
            TvarexSchalter& r = SchalterTab[n];
            r.Led = 0;
            r.Typ = 0;
            r.TastA = 0;
            r.TastEin = 0;
            r.TastAus = 0;
            r.InUse = 1;
            r.Toggle = 1;
            r.bEin = 0;
            NameList(EditorList::liSchalter).AddSorted(row);
        }
    } catch (const VarexError& e) {
        ShowFailure(e);
        return;
    }
    if (exists) {
        GetPrompter().ShowMessage("Schalter ist bereits vorhanden!");
        EditGeaendert = 0;
        return;
    }
    editor_.ShowNameList(EditorList::liSchalter);
    guard_->SelectQuietly(NameList(EditorList::liSchalter).Find(row));
    Show(n);
    btnSchEdit->setEnabled(true);
}

bool TSwitchPage::btnSchEditClick() {
    int n = 0;
    return StoreFlow(
        [&] {
            n = StrToIntDef(S(tNum->text()), 0);
            return SwitchExists(n);
        },
        [](TPageValues&) {},
        [&](const TPageValues& values) {
            TvarexSchalter& r = SchalterTab[n];
            fields_.Store(r, values);
            r.InUse = 1;
            r.Toggle = r.Typ == 0 || r.Typ == 1 ? 1 : 0;
            if (tTasterTab) {
                tTasterTab(n);
            }
        });
}

} // namespace varex::vedit
