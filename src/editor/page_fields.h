#pragma once
// The element pages' common machinery.
//
// A page is described once by tables (PageSpec): its boxes (GroupSpec), its free captions
// (CaptionSpec) and its fields (FieldSpec). A field row names the widget, the record member it
// shows and stores, its role (colour, marking, storing), the number field's pattern, its input
// hint and where it stands; the member's row in the record's field table
// (data/record_fields.h) says the range the field takes and what the page reset writes.
// TFieldPage builds the widgets from the tables and fills, resets, checks and stores any page
// from them; a page's own file holds its tables and what is special to it (its list or grid,
// "Neu", the symbols).
//
// Rules that hold for every page:
// - Fill sets every field from the record; the texts the program set (by a fill or a reset)
//   are remembered.
// - Marking fields (input and placement) run OnDataChange on every change of their text (check
//   boxes on a click); run-time and display fields never do.
// - Check reads every stored field before anything is written: a number field whose text is
//   not a whole number, or does not fit its record member, and a view field naming a view that
//   does not exist, make the first bad field (in table order) the result, with the platform's
//   message ("'x' ist kein gültiger ganzzahliger Wert", "Fehler bei Bereichsprüfung"); so does
//   a typed value that its field refuses (outside the field's range, TNumEdit::Refusal).
// - Store writes the checked values in table order; a run-time field only when its text
//   differs from the one the program last set, so that storing while operation runs keeps
//   what the control thread wrote in between. Display fields are never stored.
// Texts in the widgets are UTF-8; the records hold Windows-1252 bytes.
//
// A page adds itself with a file pair page_<kind>.h/.cpp: a class derived from TElementPage
// that holds its tables (the fields in the order the page stores them) and what is special to
// it: its list or grid behind a TListGuard or TGridGuard, its fill from the record (Fill under
// the layout lock on a copy), "Neu" (CheckNumber for the views first), and StorePage through
// StoreFlow (exists, the page's own rules, then the symbol moves, Store and the kind's
// placement routine). A page whose elements stand in a name grid derives from TGridPage
// (page_grid.h), which holds the grid, its sort buttons, the fill and the steps of "Neu" once.
// TfVedit creates it on its tab, which brings it the tab's show event and the name tables of a
// load or "Alles schliessen".
#include "data/name_tables.h"
#include "data/record_fields.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/graphic_control.h"
#include "platform/layout_lock.h"
#include "platform/pstring.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QListWidget;
class QTableWidget;
class QWidget;

namespace varex {
class TNumEdit;
class TfVedit;
} // namespace varex

namespace varex::vedit {

// The widget of a field: a number field (TNumEdit), a one-line text field or a check box.
enum class FieldKind { Number, Text, Flag };

// What a field is for; it decides its colour, whether typing marks the page and how it is
// stored.
enum class FieldRole {
    Input,     // white; marks; stored
    Placement, // light yellow: places a symbol (view, position, size); marks; stored
    RunTime,   // sky blue: state the control thread keeps; does not mark; stored when changed
    Display,   // silver and disabled (number, index); never stored
};

// The views a field names: a detail view ("Lupe") or an area overview ("Berü"). Check refuses
// a number that names no view of the main window.
enum class ViewKind { None, Lupe, Beru };

// The input hint routine that entering a field runs (shown in status panel 0).
enum class Hint {
    None,
    AnzeigeExith,
    HBlockEnter,
    HiBlockEnter,
    BlockLinkEnter,
    wBlockDEnter,
    BlockAlleEnter,
    TastEnter,
    TastSEnter,
    LedEnter,
    MelderEnter,
    MelderMEnter,
    wMelderDEnter,
    FormSigEnter,
    WeicheEnter,
    SignalEnter,
    FstEnter,
    uMasterEnter,
    TrennEnter,
    StreckeEnter,
    LupeEnter,
    BeruEnter,
    PixelEnter,
    SpezialEnter,
    Basis0Enter,
    Basis1Enter,
    Basis02Enter,
    Text0Enter,
    Text1Enter,
    bVmaxEnter,
    KorrEnter,
    VerzoegEnter,
    bTypEnter,
    gTypEnter,
    wTypEnter,
    mtTypEnter,
    sTypEnter,
    oTypEnter,
    uTypEnter,
    RichtungEnter,
    RichtVarexEnter,
    FstHpEnter,
    zNumEnter,
    wImpulsEnter,
    wPauseEnter,
};

// How a field reaches its record member. Made by Field<&Record::Member>().
struct FieldAccess {
    FieldKind kind = FieldKind::Number;
    int capacity = 0; // Text: the characters the record holds
    const std::type_info& (*record)() = nullptr;
    // Number and Flag.
    long long (*number)(const void* record) = nullptr;
    bool (*fits)(long long value) = nullptr;
    void (*setNumber)(void* record, long long value) = nullptr;
    // Text: Windows-1252 bytes; the store cuts them to the capacity.
    std::string_view (*text)(const void* record) = nullptr;
    void (*setText)(void* record, std::string_view bytes) = nullptr;
    // The member's row in its record's field table (data/record_fields.h): what the page's
    // clear shows and the range it lets the operator type come from it. A number shows the
    // member divided by scale (the row's values are the record's).
    const TRecordField* (*row)() = nullptr;
    int scale = 1;
};

namespace detail {
template <auto M> struct MemberOf;
template <class R, class T, T R::*M> struct MemberOf<M> {
    using Record = R;
    using Type = T;
};
template <class T> struct IsPString : std::false_type {};
template <std::size_t N> struct IsPString<PString<N>> : std::true_type {};
// A record of type R, only to measure where its members lie.
template <class R> const R& Probe() {
    static const R probe{};
    return probe;
}
} // namespace detail

// The row of member M in its record's field table; nullptr when no row begins at it.
template <auto M> const TRecordField* RowOf() {
    using R = typename detail::MemberOf<M>::Record;
    const R& r = detail::Probe<R>();
    const auto at = reinterpret_cast<const char*>(&(r.*M)) - reinterpret_cast<const char*>(&r);
    return FieldAt<R>(static_cast<std::size_t>(at));
}

// The access to a record member: a PString is a text field, a byte a check box (0/1), any
// other integer a number field. kind overrides the widget of an integer member (a byte shown
// as a number).
template <auto M> constexpr FieldAccess Field(std::optional<FieldKind> kind = std::nullopt) {
    using R = typename detail::MemberOf<M>::Record;
    using T = typename detail::MemberOf<M>::Type;
    FieldAccess a;
    a.record = []() -> const std::type_info& { return typeid(R); };
    a.row = &RowOf<M>;
    if constexpr (detail::IsPString<T>::value) {
        a.kind = FieldKind::Text;
        a.capacity = static_cast<int>(T::capacity);
        a.text = [](const void* r) { return (static_cast<const R*>(r)->*M).view(); };
        a.setText = [](void* r, std::string_view s) { (static_cast<R*>(r)->*M).assign(s); };
    } else {
        static_assert(std::is_integral_v<T>, "a field is an integer or a short string");
        a.kind =
            kind.value_or(std::is_same_v<T, std::uint8_t> ? FieldKind::Flag : FieldKind::Number);
        a.number = [](const void* r) -> long long { return static_cast<const R*>(r)->*M; };
        a.fits = [](long long v) { return std::in_range<T>(v); };
        a.setNumber = [](void* r, long long v) { static_cast<R*>(r)->*M = Narrow<T>(v); };
    }
    return a;
}

// Where a widget stands: in box `group` of the page's GroupSpec (-1: on the page itself), at
// x, y with width w (height: one line). A number or text field's label stands left of it at the
// box's label column; a check box shows it as its own text.
struct FieldPlace {
    int group = -1;
    int x = 0;
    int y = 0;
    int w = 0;
    const char* label = "";
};

// One row of a page's field table. Rows are checked and stored in table order. The member's row
// in its record's field table gives the rest: the number field's range (Range: checked on
// leaving the field and by Check; none: any value the member holds) and what the page reset
// writes (Cleared, else the default: a number, a text, or kept).
struct FieldSpec {
    const char* control; // widget name (bHBlock)
    FieldAccess field;   // record member
    FieldRole role;
    const char* pattern; // number field pattern ("##0"); "" for text fields and check boxes
    Hint hint;
    FieldPlace place;
    ViewKind view = ViewKind::None;
};

// A box of fields ("Varex-Daten ", "ESTW "; an empty caption draws a plain box).
struct GroupSpec {
    const char* name;
    const char* caption;
    int x;
    int y;
    int w;
    int h;
    int labelX; // left edge of the field labels inside the box
};

// A free caption (column headings, sub-headings); bold for headings.
struct CaptionSpec {
    int group; // -1: on the page
    const char* text;
    int x;
    int y;
    bool bold = false;
};

struct PageSpec {
    std::span<const GroupSpec> groups;
    std::span<const CaptionSpec> captions;
    std::span<const FieldSpec> fields;
};

// The values a check read from the page, one per field row, ready to be stored.
class TPageValues {
public:
    int Count() const { return static_cast<int>(numbers_.size()); }
    // By control name; RangeError for a name that is not a row of the page.
    long long Number(std::string_view control) const;
    void SetNumber(std::string_view control, long long value);
    // Windows-1252 bytes, cut to the member's capacity.
    const std::string& Text(std::string_view control) const;

private:
    friend class TFieldPage;
    int Row(std::string_view control) const;
    std::span<const FieldSpec> fields_;
    std::vector<long long> numbers_;
    std::vector<std::string> texts_;
    std::vector<bool> write_; // stored by Store
};

// A field that a check refused: its row and the message to show.
struct FieldError {
    int row;
    std::string message;
};

// The widgets of one page, built from its tables.
class TFieldPage : public QObject {
public:
    TFieldPage(QWidget* sheet, const PageSpec& spec);
    ~TFieldPage() override;

    QWidget* Sheet() const { return sheet_; }
    std::span<const FieldSpec> Fields() const { return spec_.fields; }
    QWidget* Widget(std::string_view control) const;
    TNumEdit* Number(std::string_view control) const; // null unless a number field
    QLineEdit* TextField(std::string_view control) const;
    QCheckBox* Flag(std::string_view control) const;
    QWidget* Group(std::string_view name) const;

    // A field's text as it stands (UTF-8; a check box "1" or "0"), and setting it (marking
    // as a typed change does).
    std::string Text(std::string_view control) const;
    void SetText(std::string_view control, const std::string& text);

    // Every field from the record, then the texts taken as the ones the program set.
    template <class Rec> void Fill(const Rec& record) { FillFrom(&record, typeid(Rec)); }
    // The page reset: every field whose row has a cleared value shows it, the others keep
    // theirs; then the texts are taken as the ones the program set.
    void Reset();
    // Each field named shows its member's value in a new element (its row's default), as a text
    // set by SetText; a field whose row gives none keeps its text.
    void ShowNew(std::initializer_list<std::string_view> controls);
    // Every stored field read and checked; the first bad one (table order), or nothing.
    std::optional<FieldError> Check(TPageValues& values) const;
    // Shows a check's message and puts the focus on the bad field.
    void ShowError(const FieldError& error) const;
    // Writes the checked values into the record (run-time fields only when changed).
    template <class Rec> void Store(Rec& record, const TPageValues& values) const {
        StoreInto(&record, typeid(Rec), values);
    }
    // The check of one number field (a page's "Neu" reading a view before it creates
    // anything): its value, or the error.
    std::optional<FieldError> CheckNumber(std::string_view control, long long& value) const;
    // Sets a check box and the value a check read for it (a page's own rule before storing).
    void ForceFlag(std::string_view control, bool checked, TPageValues& values);

    // A marking field changed.
    std::function<void()> OnDataChange;
    // A field was entered: its hint routine.
    std::function<void(Hint)> OnHint;
    // A widget of the page's own (no row of the table) whose entering runs a hint routine.
    void AddHint(QWidget* widget, Hint hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Row(std::string_view control) const;
    std::optional<FieldError> CheckRow(int row, long long& value) const;
    void Build();
    void SetFieldText(int row, const std::string& text);
    std::string FieldText(int row) const;
    void TakeSetTexts();
    void FillFrom(const void* record, const std::type_info& type);
    void StoreInto(void* record, const std::type_info& type, const TPageValues& values) const;

    QWidget* sheet_;
    PageSpec spec_;
    std::vector<QWidget*> groups_;
    std::vector<QWidget*> widgets_;
    std::vector<std::string> setTexts_;               // as the program last set them
    std::vector<std::optional<std::string>> cleared_; // the reset's texts, from the rows
    std::vector<std::pair<QWidget*, Hint>> ownHints_;
};

// A display number field that is no record member (a page's own element number), silver and
// disabled like a table's display fields, at place.x/y/w in parent, labelled at labelX.
TNumEdit* AddDisplayNumber(QWidget* parent, const char* name, int labelX, const FieldPlace& place);

// The main window's detail view i and area overview i, or null where there is none (no main
// window, or a number outside its views).
TControlHost* LupeView(long long i);
TControlHost* BeruView(long long i);

// The question before input that was not stored is dropped: true when EditGeaendert is clear,
// or when the operator answers Yes ("Daten wurden noch nicht übernommen und gehen verloren!
// Weiter?", warning, Yes/No, No the default), which clears EditGeaendert.
bool ConfirmDiscard();

// The guarded selection of a list: when the current row changes (click or keys), the question
// of ConfirmDiscard is asked; on No the row of the element shown is selected again and nothing
// else happens; otherwise show(row) runs. The program's own selections go through
// SelectQuietly; a list shown again from its name table blocks its signals meanwhile.
class TListGuard : public QObject {
public:
    TListGuard(QListWidget* list, std::function<void(int row)> show);
    // Selects a row without asking and without showing.
    void SelectQuietly(int row);

private:
    QListWidget* list_;
    std::function<void(int)> show_;
    bool quiet_ = false;
    int shown_ = -1; // the row of the element the page shows
};

// The same for the rows of a grid (a change of column within a row asks nothing).
class TGridGuard : public QObject {
public:
    TGridGuard(QTableWidget* grid, std::function<void(int row)> show);
    void SelectQuietly(int row);

private:
    QTableWidget* grid_;
    std::function<void(int)> show_;
    bool quiet_ = false;
};

// One element page: its field widgets and the routines every page has. A page class adds its
// tables, its list or grid, "Neu" and its symbols.
class TElementPage {
public:
    TElementPage(TfVedit& editor, QWidget* sheet, const PageSpec& spec);
    virtual ~TElementPage();
    TElementPage(const TElementPage&) = delete;
    TElementPage& operator=(const TElementPage&) = delete;

    QWidget* Sheet() const { return fields_.Sheet(); }
    TFieldPage& Fields() { return fields_; }
    const TFieldPage& Fields() const { return fields_; }

    // The page's tab was shown.
    virtual void SheetShown() = 0;
    // The name tables were shown again (a load, "Alles schliessen"): the page shows its first
    // element, or its reset state when its kind has none.
    virtual void NameTablesShown() = 0;
    // "Übernehmen" (also the keyboard nudging of symbols); false when nothing was stored.
    virtual bool StorePage() = 0;

protected:
    // The common store: status panel 0 cleared; refused with "abgw.wav" when exists() is false
    // (the element shown is gone); every field checked, a bad one shown with nothing stored;
    // adjust(values) for the page's own rules; write(values) under the layout lock (symbol
    // moves, record, placement routine); EditGeaendert cleared. Errors raised by write are
    // shown; write must check before it changes anything.
    bool StoreFlow(const std::function<bool()>& exists,
                   const std::function<void(TPageValues&)>& adjust,
                   const std::function<void(const TPageValues&)>& write);
    // Shows an error of a handler, as the application's handler would.
    static void ShowFailure(const std::exception& e);
    // The element shown, for the journal's "Element übernommen": the page's tab and the number
    // (or index) and name its fields show ("Strasse 7 (10N1.20N1)").
    std::string StoredElement() const;
    // Asks for the number of an element to create or renumber to: nothing when the box is
    // cancelled or left empty, or (after showing the conversion error) when the answer is no
    // whole number, or (after showing badNumber) when it lies outside first..last. The answer
    // as typed goes to `typed` when one is given.
    static std::optional<int> AskNumber(const char* caption, const char* prompt, int first,
                                        int last, const char* badNumber,
                                        std::string* typed = nullptr);
    // The view fields checked (the views the symbols go on must exist before anything is
    // created): false after showing the first bad one.
    bool CheckViews(const char* lupeField, long long& lupe, const char* beruField, long long& beru);
    // A new last element under the layout lock: the table and each symbol array (or the symbol
    // arrays alone) one longer, count raised; its index. RangeError, with nothing changed, when the
    // count would not fit.
    template <class Table, class... Symbols>
    static int Append(Table& table, std::int16_t& count, Symbols&... symbols) {
        const int n = count;
        const auto next = Narrow<std::int16_t>(n + 1);
        table.SetLength(next);
        (symbols.SetLength(next), ...);
        count = next;
        return n;
    }
    // The number field numField left: element n of table (its number member num set to n
    // where it differs) shown, the page unmodified; a text that is no whole number, or a
    // number outside the table, is shown as the error it raises.
    template <class Table, class Record>
    void ShowNumbered(const char* numField, Table& table, std::int16_t Record::*num) {
        try {
            const int n = StrToInt(fields_.Text(numField));
            Record shown;
            {
                LayoutGuard guard(LayoutLock());
                SetIfDifferent(table, n, num, Narrow<std::int16_t>(n));
                shown = std::as_const(table)[n];
            }
            fields_.Fill(shown);
            EditGeaendert = 0;
        } catch (const VarexError& e) {
            ShowFailure(e);
        }
    }
    // A push button on the page's sheet with its caption, object name and place; a click runs
    // onClick.
    QPushButton* AddButton(const QString& caption, const char* name, QRect place,
                           std::function<void()> onClick);
    // One of the editor's buttons put in its place on the page; a click runs onClick.
    QPushButton* PlaceButton(QPushButton* button, QRect place, std::function<void()> onClick);
    // The page's name grid shown again, the element whose index the field indexField holds
    // selected without asking.
    void ShowGridAt(EditorGrid grid, const char* indexField, TGridGuard& guard);
    // A sort button of the page's name grid: sorted by its names or by its indices.
    static void SortGrid(EditorGrid grid, bool byName);
    // The name tables shown again: the grid's first row selected and shown (showFirst), or the
    // page reset (reset) when the grid is empty; the page unmodified either way.
    static void ShowFirstRow(QTableWidget* grid, TGridGuard& guard,
                             const std::function<void()>& showFirst,
                             const std::function<void()>& reset);
    // The same for a page's name list: the list's first row selected and shown (showFirst),
    // or the page reset (reset) and unmodified when the list is empty.
    static void ShowFirstRow(QListWidget* list, TListGuard& guard,
                             const std::function<void()>& showFirst,
                             const std::function<void()>& reset);

    TfVedit& editor_;
    TFieldPage fields_;
};

} // namespace varex::vedit
