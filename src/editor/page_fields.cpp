// The element pages' common machinery: widgets from the field tables, fill, reset, check,
// store, the question before dropping input and the guarded lists and grids.
#include "editor/page_fields.h"
#include "data/program_events.h"

#include "controls/numedit.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "gui/window_links.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <utility>

namespace varex::vedit {

namespace {

constexpr int kFieldHeight = 22;

const QColor kSilver(192, 192, 192);
const QColor kSkyBlue(166, 202, 240);
const QColor kLightYellow(255, 255, 128);

// The field's background (a check box: its box) in the colour of its role.
void Colour(QWidget* w, FieldRole role) {
    // Gives display, run-time and placement fields their own background. An input field returns
    // early and keeps the palette of the style.
    QColor colour;
    switch (role) {
    case FieldRole::Input:
        return;
    case FieldRole::Placement:
        colour = kLightYellow;
        break;
    case FieldRole::RunTime:
        colour = kSkyBlue;
        break;
    case FieldRole::Display:
        colour = kSilver;
        break;
    }
    QPalette p = w->palette();
    // The colour is set for all three states; otherwise it would change when the window loses the
    // focus or the field is disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, colour);
    }
    // A display field stays readable while disabled.
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    w->setPalette(p);
}

// Roles whose edits report a data change and so can lead to the question before dropping input. A
// run-time field is left out, yet Check still stores it when its text was changed.
bool Marks(FieldRole role) {
    return role == FieldRole::Input || role == FieldRole::Placement;
}

// The name of the record a field shows ("TvarexBlock").
std::string RecordName(const FieldSpec& f) {
    // The type name is in the compiler's encoded form. __cxa_demangle returns a buffer from
    // malloc, hence std::free as the deleter. If decoding fails, the encoded name is used, so the
    // error text still names something.
    const char* mangled = f.field.record().name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string text = status == 0 && name != nullptr ? name.get() : mangled;
    // Drops the namespaces: "varex::TvarexBlock" becomes "TvarexBlock". A name without "::" stays
    // whole.
    if (const std::size_t colons = text.rfind("::"); colons != std::string::npos) {
        text.erase(0, colons + 2);
    }
    return text;
}

// The member's row of a field; a field without one, and a stored number field whose row does not
// say its range (Range or NoRange), is a fault of its tables, named.
const TRecordField& RowOf(const FieldSpec& f) {
    const TRecordField* row = f.field.row != nullptr ? f.field.row() : nullptr;
    if (row == nullptr) {
        throw std::logic_error(std::string("field table: ") + f.control + " shows a member of " +
                               RecordName(f) + " that has no row");
    }
    // Display fields are exempt because Check skips them, so their range is not needed to refuse
    // input.
    if (f.field.kind == FieldKind::Number && f.role != FieldRole::Display && !row->input.said) {
        throw std::logic_error(std::string("field table: ") + f.control + " shows " +
                               RecordName(f) + "." + row->name +
                               ", whose row says no range (Range or NoRange)");
    }
    return *row;
}

// A number of the row as the field shows it (divided by the field's scale).
int Shown(const FieldSpec& f, int number) {
    // With a scale of 10 the number 250 is shown as 25, while 255 throws, since rounding would
    // show a limit or default that the record does not have. The same conversion serves minimum,
    // maximum, reset value and default.
    if (number % f.field.scale != 0) {
        throw std::logic_error(std::string("field table: not shown whole: ") + f.control);
    }
    return number / f.field.scale;
}

// A value of the row as the field shows it, or nothing when the field keeps its text.
std::optional<std::string> ValueText(const FieldSpec& f, const TFieldValue& v) {
    switch (v.kind) {
    case TFieldValue::Kind::Keep:
        return std::nullopt;
    case TFieldValue::Kind::Number:
        return IntToStr(Shown(f, v.number));
    case TFieldValue::Kind::Text:
        return Win1252ToUtf8(v.text);
    default:
        // Build asks for the reset value of each field, so a row with a kind that cannot be shown
        // fails when the page is built and not at the first reset.
        throw std::logic_error(std::string("field table: a page cannot clear ") + f.control);
    }
}

} // namespace

// ---- TPageValues

int TPageValues::Row(std::string_view control) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (control == fields_[i].control) {
            return static_cast<int>(i);
        }
    }
    // An unknown name is an error here, unlike TFieldPage::Row, which returns -1 and leaves the
    // decision to its caller.
    throw RangeError();
}

long long TPageValues::Number(std::string_view control) const {
    return numbers_.at(static_cast<std::size_t>(Row(control)));
}

void TPageValues::SetNumber(std::string_view control, long long value) {
    // Changes the checked value alone. The widget keeps its text, and a field not marked for
    // writing stays unwritten; ForceFlag is the one that sets all three.
    numbers_.at(static_cast<std::size_t>(Row(control))) = value;
}

const std::string& TPageValues::Text(std::string_view control) const {
    return texts_.at(static_cast<std::size_t>(Row(control)));
}

// ---- TFieldPage

TFieldPage::TFieldPage(QWidget* sheet, const PageSpec& spec) : sheet_(sheet), spec_(spec) {
    // The callbacks OnDataChange and OnHint are still unset while Build runs, so nothing is
    // reported during construction.
    Build();
}

TFieldPage::~TFieldPage() = default;

void TFieldPage::Build() {
    // A table names each widget once, and all its fields belong to one record.
    for (std::size_t i = 0; i < spec_.fields.size(); ++i) {
        // Row returns the first field of a name. If field 5 repeats the name of field 2, Row gives
        // 2, which differs from 5, and the table is refused. The second test lets one record type
        // stand for the whole page.
        if (Row(spec_.fields[i].control) != static_cast<int>(i) ||
            spec_.fields[i].field.record() != spec_.fields[0].field.record()) {
            throw std::logic_error(std::string("field table: ") + spec_.fields[i].control);
        }
    }
    for (const GroupSpec& g : spec_.groups) {
        auto* box = new QGroupBox(QString::fromUtf8(g.caption), sheet_);
        box->setObjectName(g.name);
        box->setGeometry(g.x, g.y, g.w, g.h);
        groups_.push_back(box);
    }
    auto parentOf = [this](int group) -> QWidget* {
        // A negative group number means the sheet itself. A number past the last box throws here,
        // before the unchecked access for labelX further down uses it.
        return group < 0 ? sheet_ : groups_.at(static_cast<std::size_t>(group));
    };
    for (const CaptionSpec& c : spec_.captions) {
        QLabel* l = AddLabel(parentOf(c.group), QString::fromUtf8(c.text), c.x, c.y);
        if (c.bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            // Bold text is wider than the size the label had before, so it would be cut off
            // without a new size.
            l->adjustSize();
        }
    }
    for (const FieldSpec& f : spec_.fields) {
        const TRecordField& row = RowOf(f);
        // what the page reset writes into the field
        cleared_.push_back(ValueText(f, ClearedValue(row)));
        QWidget* parent = parentOf(f.place.group);
        const int labelX =
            f.place.group < 0 ? 8 : spec_.groups[static_cast<std::size_t>(f.place.group)].labelX;
        QWidget* w = nullptr;
        switch (f.field.kind) {
        case FieldKind::Number: {
            auto* e = new TNumEdit(parent);
            // A pattern of one character or none, such as "#" or "", sets no mask; "###0" does.
            if (std::string_view(f.pattern).size() > 1) {
                e->SetMaskEdit(f.pattern);
            }
            // The row gives its limits in record units, while the user types shown units, so both
            // are divided by the scale first.
            e->SetMin(Shown(f, row.input.min));
            e->SetMax(Shown(f, row.input.max));
            if (Marks(f.role)) {
                // OnDataChange is tested when the change happens, not now, because the owner sets
                // it after this constructor has finished.
                e->OnChange = [this](QObject*) {
                    if (OnDataChange) {
                        OnDataChange();
                    }
                };
            }
            w = e;
            break;
        }
        case FieldKind::Text: {
            auto* e = new QLineEdit(parent);
            // The record holds Windows-1252 text with one byte per character, so the capacity can
            // serve as the limit of typed characters.
            e->setMaxLength(f.field.capacity);
            if (Marks(f.role)) {
                // textChanged is also emitted when the program sets the text. Filling or resetting
                // a page therefore reports a change, and callers clear EditGeaendert afterwards.
                connect(e, &QLineEdit::textChanged, this, [this] {
                    if (OnDataChange) {
                        OnDataChange();
                    }
                });
            }
            w = e;
            break;
        }
        case FieldKind::Flag: {
            auto* c = new QCheckBox(QString::fromUtf8(f.place.label), parent);
            if (Marks(f.role)) {
                // clicked comes from the user and not from setChecked, so filling the page does
                // not mark a check box as changed.
                connect(c, &QCheckBox::clicked, this, [this] {
                    if (OnDataChange) {
                        OnDataChange();
                    }
                });
            }
            w = c;
            break;
        }
        }
        w->setObjectName(f.control);
        w->setGeometry(f.place.x, f.place.y, f.place.w, kFieldHeight);
        Colour(w, f.role);
        if (f.role == FieldRole::Display) {
            w->setEnabled(false);
        }
        // A check box carries its label as its own caption. The others get a separate label, 3
        // pixels lower than the field so that the text lines up with it.
        if (f.field.kind != FieldKind::Flag && *f.place.label != '\0') {
            AddLabel(parent, QString::fromUtf8(f.place.label), labelX, f.place.y + 3);
        }
        // Lets eventFilter see the field gain the focus, which is how its hint gets shown.
        w->installEventFilter(this);
        // widgets_, cleared_ and setTexts_ run parallel to spec_.fields: one index means the same
        // field in all of them. Each field must therefore add exactly one entry, in table order.
        widgets_.push_back(w);
    }
    // The size has to be set first, since TakeSetTexts assigns by index and does not append.
    setTexts_.resize(widgets_.size());
    TakeSetTexts();
}

int TFieldPage::Row(std::string_view control) const {
    for (std::size_t i = 0; i < spec_.fields.size(); ++i) {
        if (control == spec_.fields[i].control) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QWidget* TFieldPage::Widget(std::string_view control) const {
    const int row = Row(control);
    return row < 0 ? nullptr : widgets_[static_cast<std::size_t>(row)];
}

TNumEdit* TFieldPage::Number(std::string_view control) const {
    // Null both for an unknown name and for a field of another kind, as the cast of a null pointer
    // is null.
    return dynamic_cast<TNumEdit*>(Widget(control));
}

QLineEdit* TFieldPage::TextField(std::string_view control) const {
    QWidget* w = Widget(control);
    // Number fields are ruled out first, so one cannot pass for a plain text field.
    return dynamic_cast<TNumEdit*>(w) != nullptr ? nullptr : dynamic_cast<QLineEdit*>(w);
}

QCheckBox* TFieldPage::Flag(std::string_view control) const {
    return dynamic_cast<QCheckBox*>(Widget(control));
}

QWidget* TFieldPage::Group(std::string_view name) const {
    for (QWidget* g : groups_) {
        if (g->objectName() ==
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))) {
            return g;
        }
    }
    return nullptr;
}

// Gives each kind of field as text, with a check box as "1" or "0", so that fill, comparison and
// check can share one form.
std::string TFieldPage::FieldText(int row) const {
    QWidget* w = widgets_.at(static_cast<std::size_t>(row));
    switch (spec_.fields[static_cast<std::size_t>(row)].field.kind) {
    case FieldKind::Number:
        return static_cast<TNumEdit*>(w)->Text();
    case FieldKind::Text:
        return S(static_cast<QLineEdit*>(w)->text());
    case FieldKind::Flag:
        return static_cast<QCheckBox*>(w)->isChecked() ? "1" : "0";
    }
    return {};
}

void TFieldPage::SetFieldText(int row, const std::string& text) {
    QWidget* w = widgets_.at(static_cast<std::size_t>(row));
    switch (spec_.fields[static_cast<std::size_t>(row)].field.kind) {
    case FieldKind::Number:
        static_cast<TNumEdit*>(w)->SetText(text);
        break;
    case FieldKind::Text:
        static_cast<QLineEdit*>(w)->setText(Q(text));
        break;
    case FieldKind::Flag:
        // Any text other than "" and "0" ticks the box. A record value of 2 therefore shows as
        // ticked and reads back as "1".
        static_cast<QCheckBox*>(w)->setChecked(!text.empty() && text != "0");
        break;
    }
}

std::string TFieldPage::Text(std::string_view control) const {
    const int row = Row(control);
    if (row < 0) {
        throw RangeError();
    }
    return FieldText(row);
}

void TFieldPage::SetText(std::string_view control, const std::string& text) {
    const int row = Row(control);
    if (row < 0) {
        throw RangeError();
    }
    SetFieldText(row, text);
}

// Remembers what the program put into the fields. Check compares run-time fields with these texts
// to tell a user's edit from a value that was merely shown.
void TFieldPage::TakeSetTexts() {
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        setTexts_[i] = FieldText(static_cast<int>(i));
    }
}

void TFieldPage::FillFrom(const void* record, const std::type_info& type) {
    for (std::size_t i = 0; i < spec_.fields.size(); ++i) {
        const FieldAccess& a = spec_.fields[i].field;
        // The record arrives as a void pointer, so its type is compared before any accessor casts
        // it. As Build admits one record type per table, a wrong record fails at the first field,
        // before a widget has changed.
        if (a.record() != type) {
            throw std::logic_error("field of another record");
        }
        // An accessor with a text function is a text field, converted from Windows-1252; numbers
        // and flags both go through number().
        if (a.text != nullptr) {
            SetFieldText(static_cast<int>(i), Win1252ToUtf8(a.text(record)));
        } else {
            SetFieldText(static_cast<int>(i), IntToStr(a.number(record)));
        }
    }
    TakeSetTexts();
}

void TFieldPage::Reset() {
    for (std::size_t i = 0; i < spec_.fields.size(); ++i) {
        // An empty entry means that the field keeps its text through a reset.
        if (cleared_[i]) {
            SetFieldText(static_cast<int>(i), *cleared_[i]);
        }
    }
    TakeSetTexts();
}

// Puts the defaults into the named fields and leaves the others alone. The texts are not
// remembered as set ones, so a run-time field whose text changes here counts as edited and is
// written by the next store.
void TFieldPage::ShowNew(std::initializer_list<std::string_view> controls) {
    for (std::string_view control : controls) {
        const int row = Row(control);
        if (row < 0) {
            throw RangeError();
        }
        const FieldSpec& f = spec_.fields[static_cast<std::size_t>(row)];
        if (const std::optional<std::string> text = ValueText(f, RowOf(f).deflt)) {
            SetFieldText(row, *text);
        }
    }
}

// Tests in turn that the text is a number, that the field accepts it and that the record and its
// view can take it. The first failure gives the message. value is assigned at the very end, so
// after an error it still holds what it held before.
std::optional<FieldError> TFieldPage::CheckRow(int row, long long& value) const {
    const FieldSpec& f = spec_.fields[static_cast<std::size_t>(row)];
    long long v = 0;
    try {
        v = StrToInt(FieldText(row));
    } catch (const EConvertError& e) {
        return FieldError{row, e.what()};
    }
    // A typed value outside the field's range is refused as leaving the field refuses it (the
    // field may not have been left yet).
    if (const auto* e = dynamic_cast<const TNumEdit*>(widgets_.at(static_cast<std::size_t>(row)));
        e != nullptr) {
        if (std::string refusal = e->Refusal(); !refusal.empty()) {
            return FieldError{row, std::move(refusal)};
        }
    }
    // Fitting the record is not enough for a view number: it also has to name an existing view.
    // With LupeView accepting 0 to 8, a 9 fits 16 bits and is still refused.
    if (!f.field.fits(v) || (f.view == ViewKind::Lupe && LupeView(v) == nullptr) ||
        (f.view == ViewKind::Beru && BeruView(v) == nullptr)) {
        return FieldError{row, RangeError().what()};
    }
    value = v;
    return std::nullopt;
}

std::optional<FieldError> TFieldPage::CheckNumber(std::string_view control,
                                                  long long& value) const {
    const int row = Row(control);
    // Asking for an unknown or non-number field is a mistake of the calling code and throws. Wrong
    // input by the user comes back as a FieldError.
    if (row < 0 || spec_.fields[static_cast<std::size_t>(row)].field.kind != FieldKind::Number) {
        throw RangeError();
    }
    return CheckRow(row, value);
}

std::optional<FieldError> TFieldPage::Check(TPageValues& values) const {
    const std::size_t n = spec_.fields.size();
    // Ties the values to this table, which StoreInto verifies. The assignments after it clear
    // whatever an earlier check left in the same object.
    values.fields_ = spec_.fields;
    values.numbers_.assign(n, 0);
    values.texts_.assign(n, {});
    values.write_.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        const FieldSpec& f = spec_.fields[i];
        const int row = static_cast<int>(i);
        // The write mark stays false and the number 0, so a display field does not reach the
        // record.
        if (f.role == FieldRole::Display) {
            continue;
        }
        const std::string text = FieldText(row);
        // Suppose the page was filled with "1" and the control thread has since set the member to
        // 0. The text still equals the remembered one, so the field is not written and the 0
        // survives. If the user unticks the box, the texts differ and the 0 typed is stored.
        if (f.role == FieldRole::RunTime && text == setTexts_[i]) {
            // left as the control thread keeps it
            values.numbers_[i] = f.field.kind == FieldKind::Flag     ? (text == "1" ? 1 : 0)
                                 : f.field.kind == FieldKind::Number ? StrToIntDef(text, 0)
                                                                     : 0;
            continue;
        }
        values.write_[i] = true;
        switch (f.field.kind) {
        case FieldKind::Text:
            // Converted first and cut afterwards, so the capacity counts characters of the
            // record's encoding and not UTF-8 bytes, where "ü" would take two.
            values.texts_[i] = Copy(Utf8ToWin1252(text), 1, f.field.capacity);
            break;
        case FieldKind::Flag:
            values.numbers_[i] = text == "1" ? 1 : 0;
            break;
        case FieldKind::Number:
            // The first bad field ends the check. The values are then incomplete and must not be
            // stored; callers stop on an error.
            if (std::optional<FieldError> error = CheckRow(row, values.numbers_[i])) {
                return error;
            }
            break;
        }
    }
    return std::nullopt;
}

void TFieldPage::ShowError(const FieldError& error) const {
    GetPrompter().ShowMessage(error.message);
    // The focus is set after the message has been closed, so the user can correct the field at
    // once. A disabled field cannot take the focus and is passed over.
    if (QWidget* w = widgets_.at(static_cast<std::size_t>(error.row)); w->isEnabled()) {
        w->setFocus(Qt::OtherFocusReason);
    }
}

void TFieldPage::StoreInto(void* record, const std::type_info& type,
                           const TPageValues& values) const {
    // Compares the address of the field table, not just its length, because two pages with equally
    // many fields would otherwise exchange values unnoticed.
    if (values.fields_.data() != spec_.fields.data() ||
        values.numbers_.size() != spec_.fields.size()) {
        throw std::logic_error("values of another page");
    }
    for (std::size_t i = 0; i < spec_.fields.size(); ++i) {
        const FieldAccess& a = spec_.fields[i].field;
        if (a.record() != type) {
            throw std::logic_error("field of another record");
        }
        // Skips display fields and unedited run-time fields, whose members keep what the record
        // holds now.
        if (!values.write_[i]) {
            continue;
        }
        if (a.setText != nullptr) {
            a.setText(record, values.texts_[i]);
        } else {
            a.setNumber(record, values.numbers_[i]);
        }
    }
}

void TFieldPage::ForceFlag(std::string_view control, bool checked, TPageValues& values) {
    const int row = Row(control);
    if (row < 0) {
        throw RangeError();
    }
    // Box, value and write mark are set together, so the page shows what the store will write,
    // even for a field the check had left out.
    SetFieldText(row, checked ? "1" : "0");
    values.numbers_.at(static_cast<std::size_t>(row)) = checked ? 1 : 0;
    values.write_.at(static_cast<std::size_t>(row)) = true;
}

bool TFieldPage::eventFilter(QObject* watched, QEvent* event) {
    // Watches for the focus and lets the event pass on to the widget in every case; swallowing it
    // would keep the field from reacting to the focus.
    if (event->type() == QEvent::FocusIn && OnHint) {
        for (std::size_t i = 0; i < widgets_.size(); ++i) {
            if (widgets_[i] == watched) {
                OnHint(spec_.fields[i].hint);
                return QObject::eventFilter(watched, event);
            }
        }
        // Widgets outside the field table, registered through AddHint, are looked up after the
        // table's own.
        for (const auto& [widget, hint] : ownHints_) {
            if (widget == watched) {
                OnHint(hint);
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void TFieldPage::AddHint(QWidget* widget, Hint hint) {
    ownHints_.emplace_back(widget, hint);
    widget->installEventFilter(this);
}

// Builds a number field in display style outside any table, so its owner has to set and read the
// text; fill, reset, check and store do not know it.
TNumEdit* AddDisplayNumber(QWidget* parent, const char* name, int labelX, const FieldPlace& place) {
    auto* e = new TNumEdit(parent);
    e->setObjectName(name);
    e->setGeometry(place.x, place.y, place.w, kFieldHeight);
    Colour(e, FieldRole::Display);
    e->setEnabled(false);
    if (*place.label != '\0') {
        AddLabel(parent, QString::fromUtf8(place.label), labelX, place.y + 3);
    }
    return e;
}

// ---- Views

TControlHost* LupeView(long long i) {
    // Null stands for each way in which there is no view: no main window link yet, a number
    // outside 0 to 8, or a range error from the link. CheckRow refuses the input in all of these
    // cases.
    if (MainLink == nullptr || i < 0 || i > 8) {
        return nullptr;
    }
    try {
        return MainLink->LupenFlaeche(static_cast<int>(i));
    } catch (const RangeError&) {
        return nullptr;
    }
}

TControlHost* BeruView(long long i) {
    // As for LupeView, with the numbers 0 to 5.
    if (MainLink == nullptr || i < 0 || i > 5) {
        return nullptr;
    }
    try {
        return MainLink->BeruFlaeche(static_cast<int>(i));
    } catch (const RangeError&) {
        return nullptr;
    }
}

// ---- The question and the guarded selections

bool ConfirmDiscard() {
    if (EditGeaendert == 0) {
        return true;
    }
    // "No" is the default, so confirming without reading keeps the input. Any answer other than
    // "Yes" counts as a refusal.
    if (GetPrompter().MessageDlgDefault(
            "Daten wurden noch nicht übernommen und gehen verloren! Weiter?", MsgKind::Warning,
            MsgButtons::YesNo, MsgResult::No) != MsgResult::Yes) {
        return false;
    }
    // The input is given up from here, so the same change raises no second question. The caller is
    // expected to load other content into the page.
    EditGeaendert = 0;
    return true;
}

TListGuard::TListGuard(QListWidget* list, std::function<void(int)> show)
    : QObject(list), list_(list), show_(std::move(show)) {
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 is reported when the list loses its current row, for instance when it is emptied;
        // there is no element to show then.
        if (quiet_ || row < 0) {
            return;
        }
        if (!ConfirmDiscard()) {
            // back to the row of the element the page still shows
            SelectQuietly(shown_);
            return;
        }
        // Recorded before show_ runs, so that a later refusal returns to this row.
        shown_ = row;
        show_(row);
    });
}

void TListGuard::SelectQuietly(int row) {
    // setCurrentRow emits currentRowChanged before it returns. The flag keeps the handler above
    // from asking the question or filling the page for a selection made by the program.
    quiet_ = true;
    list_->setCurrentRow(row);
    quiet_ = false;
    // Read back and not copied from row, since the list may not have that row. In a list of 3,
    // selecting row 7 leaves no current row, and shown_ becomes -1.
    shown_ = list_->currentRow();
}

TGridGuard::TGridGuard(QTableWidget* grid, std::function<void(int)> show)
    : QObject(grid), grid_(grid), show_(std::move(show)) {
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int previousColumn) {
                // Moving to another column of the same row stays with the same element, so it
                // neither asks nor fills.
                if (quiet_ || row < 0 || row == previousRow) {
                    return;
                }
                if (!ConfirmDiscard()) {
                    // Going back changes the current cell and triggers this handler again; the
                    // flag makes that inner call return at once. The previous column can be -1
                    // when no cell was current, hence the lower limit of 0.
                    quiet_ = true;
                    grid_->setCurrentCell(previousRow, std::max(previousColumn, 0));
                    quiet_ = false;
                    return;
                }
                show_(row);
            });
}

void TGridGuard::SelectQuietly(int row) {
    quiet_ = true;
    if (row < 0) {
        // Row and column -1 leave the grid without a current cell.
        grid_->setCurrentCell(-1, -1);
    } else {
        grid_->setCurrentCell(row, 0);
    }
    quiet_ = false;
}

// ---- TElementPage

TElementPage::TElementPage(TfVedit& editor, QWidget* sheet, const PageSpec& spec)
    : editor_(editor), fields_(sheet, spec) {
    // Set after fields_ has been built. Both functions hold this page's address, so the page has
    // to stay where it was created.
    fields_.OnDataChange = [this] { editor_.DataChange(); };
    fields_.OnHint = [this](Hint hint) { editor_.ShowHint(hint); };
}

TElementPage::~TElementPage() = default;

bool TElementPage::CheckViews(const char* lupeField, long long& lupe, const char* beruField,
                              long long& beru) {
    // Checks the two numbers in turn and stops at the first error, so a single message appears.
    // Both results are filled in only when true is returned.
    for (auto [control, value] : {std::pair{lupeField, &lupe}, std::pair{beruField, &beru}}) {
        if (std::optional<FieldError> error = fields_.CheckNumber(control, *value)) {
            fields_.ShowError(*error);
            return false;
        }
    }
    return true;
}

void TElementPage::ShowGridAt(EditorGrid grid, const char* indexField, TGridGuard& guard) {
    // An index field without a number gives -1. The row is looked up after the grid has been
    // shown, under the lock, and selected once the lock is released. The quiet selection neither
    // asks nor refills the page.
    const int shown = StrToIntDef(fields_.Text(indexField), -1);
    editor_.ShowNameGrid(grid);
    int row = -1;
    {
        LayoutGuard lock(LayoutLock());
        row = NameGrid(grid).RowOfIndex(shown);
    }
    guard.SelectQuietly(row);
}

void TElementPage::SortGrid(EditorGrid grid, bool byName) {
    // Orders the name table under the lock and does not redraw anything.
    LayoutGuard lock(LayoutLock());
    if (byName) {
        NameGrid(grid).SortByName();
    } else {
        NameGrid(grid).SortByIndex();
    }
}

void TElementPage::ShowFirstRow(QTableWidget* grid, TGridGuard& guard,
                                const std::function<void()>& showFirst,
                                const std::function<void()>& reset) {
    if (grid->rowCount() > 0) {
        // A quiet selection does not call the guard's show function, so showFirst has to fill the
        // page itself.
        guard.SelectQuietly(0);
        EditGeaendert = 0;
        showFirst();
        return;
    }
    reset();
    // Comes after the reset, because clearing text fields reports changes too.
    EditGeaendert = 0;
}

void TElementPage::ShowFirstRow(QListWidget* list, TListGuard& guard,
                                const std::function<void()>& showFirst,
                                const std::function<void()>& reset) {
    if (list->count() > 0) {
        guard.SelectQuietly(0);
        showFirst();
        return;
    }
    reset();
    EditGeaendert = 0;
}

QPushButton* TElementPage::AddButton(const QString& caption, const char* name, QRect place,
                                     std::function<void()> onClick) {
    auto* button = new QPushButton(caption, Sheet());
    button->setObjectName(name);
    return PlaceButton(button, place, std::move(onClick));
}

QPushButton* TElementPage::PlaceButton(QPushButton* button, QRect place,
                                       std::function<void()> onClick) {
    button->setGeometry(place);
    // The fields object is the context of the connection. The button belongs to the sheet and may
    // outlive the page; Qt drops the connection when the fields are destroyed, so no click reaches
    // a page that is gone.
    QObject::connect(button, &QPushButton::clicked, &fields_, std::move(onClick));
    return button;
}

void TElementPage::ShowFailure(const std::exception& e) {
    GetPrompter().ShowMessage(e.what());
}

std::optional<int> TElementPage::AskNumber(const char* caption, const char* prompt, int first,
                                           int last, const char* badNumber, std::string* typed) {
    std::string answer;
    // Cancelling and confirming an empty text both end without a message.
    if (!GetPrompter().InputQuery(caption, prompt, answer) || answer.empty()) {
        return std::nullopt;
    }
    // Handed out before the number is tested, so the caller gets the typed text even when the
    // answer is refused.
    if (typed != nullptr) {
        *typed = answer;
    }
    int n = 0;
    try {
        n = StrToInt(answer);
    } catch (const EConvertError& e) {
        ShowFailure(e);
        return std::nullopt;
    }
    // Both limits belong to the range: with 1 and 512, the answers 1 and 512 pass, while 0 and 513
    // bring the badNumber message.
    if (n < first || n > last) {
        GetPrompter().ShowMessage(badNumber);
        return std::nullopt;
    }
    return n;
}

// Describes the stored element for the event from the names of the sheet's fields: tab title,
// number, then name in brackets. A new page gets this without code of its own if its fields follow
// the name patterns. The desk page has none that match, so its text is the tab title alone.
std::string TElementPage::StoredElement() const {
    // Returns the trimmed text of the first matching field that is not blank. The pattern covers
    // the whole name: "mNum" matches one or two small letters and "Num", while a longer prefix
    // does not.
    const auto field = [this](const char* pattern) {
        const QRegularExpression name(pattern);
        for (const QLineEdit* edit : Sheet()->findChildren<QLineEdit*>()) {
            if (name.match(edit->objectName()).hasMatch() && !edit->text().trimmed().isEmpty()) {
                return edit->text().trimmed();
            }
        }
        return QString();
    };
    QString text = editor_.cPage->tabText(editor_.cPage->indexOf(Sheet()));
    QString number = field("^[a-z]{1,2}Num$");
    if (number.isEmpty()) {
        number = field("^[a-z]{1,2}Index$");
    }
    const QString name = field("^[a-z]{1,2}(Kennung|Bez|Name)$");
    if (!number.isEmpty()) {
        text += " " + number;
    }
    // Skips a name equal to the number, which would say the same thing twice.
    if (!name.isEmpty() && name != number) {
        text += " (" + name + ")";
    }
    return text.toStdString();
}

bool TElementPage::StoreFlow(const std::function<bool()>& exists,
                             const std::function<void(TPageValues&)>& adjust,
                             const std::function<void(const TPageValues&)>& write) {
    editor_.SetStatusPanel(0, "");
    try {
        bool there = false;
        {
            // The lock is held for the test alone. Reading the widgets and showing a message must
            // not happen under it, as a message box can stay open for any length of time.
            LayoutGuard guard(LayoutLock());
            there = exists();
        }
        if (!there) {
            GetSoundPlayer().Play("abgw.wav");
            return false;
        }
        TPageValues values;
        if (std::optional<FieldError> error = fields_.Check(values)) {
            fields_.ShowError(*error);
            return false;
        }
        // The page may change checked values here, before the lock is taken again. Nothing has
        // been written yet.
        adjust(values);
        {
            LayoutGuard guard(LayoutLock());
            // Tested again because the element can disappear while the lock is free. This second
            // test and the write share one lock, so nothing can come between them.
            if (!exists()) {
                GetSoundPlayer().Play("abgw.wav");
                return false;
            }
            write(values);
        }
        // Reached after a completed write. On each earlier return the flag stays as it was, and
        // the input still counts as not stored.
        EditGeaendert = 0;
        NoteProgramEvent(ProgramEvent::ElementStored, StoredElement());
        return true;
    } catch (const VarexError& e) {
        // The lock has already been released when this runs, since leaving the block by an
        // exception destroys the guard first.
        ShowFailure(e);
        return false;
    }
}

} // namespace varex::vedit
