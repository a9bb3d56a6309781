/*
 * Filters typed characters, formats number texts with a pattern and checks them when the input
 * loses the focus. Text changes arrive in TextChanged, which formats only while focused_ is false;
 * leaving the field runs Normalise, which asks Refusal first and then writes the final text. The
 * flag focused_ ties these steps together: it is set before OnEnter and cleared only after
 * Normalise has succeeded, just before OnExit.
 */
#include "controls/numedit.h"

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/prompter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <cmath>

namespace varex {

namespace {

// The separators of the German locale the program works in.
constexpr char kDecimalSep = ',';
constexpr char kThousandSep = '.';

// Drops each dot wherever it stands and keeps the comma, so "1.234,5" becomes "1234,5" before it
// is converted.
std::string WithoutThousands(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c != kThousandSep) {
            s += c;
        }
    }
    return s;
}

void ReportError(const std::string& message) {
    GetPrompter().MessageDlg(message, MsgKind::Error, MsgButtons::Ok);
}

void ReportError(const std::exception& e) {
    ReportError(std::string(e.what()));
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    resize(121, 25);
    setFocusPolicy(Qt::StrongFocus);
    UpdateAlignment();
    // Typing, pasting and SetText all raise this signal, so TextChanged sees each change of the
    // text.
    connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

std::string TNumEdit::Text() const {
    return text().toStdString();
}

void TNumEdit::SetText(const std::string& text) {
    setText(QString::fromStdString(text));
}

void TNumEdit::SetMaskEdit(const std::string& mask) {
    // A one-character pattern means no formatting. It can only be the initial one, since a later
    // call with one character is ignored here.
    if (mask == mask_ || mask.size() <= 1) {
        return;
    }
    int decimals = 0;
    for (char c : mask) {
        if (c == kDecimalSep) {
            ++decimals;
        } else if (c != '0' && c != '#' && c != kThousandSep) {
            return;
        }
    }
    // "#.##0,00" has one comma and is taken; "0,0,0" has two and leaves the old pattern. The
    // present text is not reformatted by the new pattern.
    if (decimals <= 1) {
        mask_ = mask;
    }
}

void TNumEdit::SetAlignment(TAlignment a) {
    if (a != alignment_) {
        alignment_ = a;
        UpdateAlignment();
    }
}

void TNumEdit::UpdateAlignment() {
    Qt::Alignment al = Qt::AlignLeft;
    // While the field is being edited the text stands left whatever alignment_ says, so focused_
    // must be updated before this is called.
    if (!focused_) {
        if (alignment_ == TAlignment::taRightJustify) {
            al = Qt::AlignRight;
        } else if (alignment_ == TAlignment::taCenter) {
            al = Qt::AlignHCenter;
        }
    }
    setAlignment(al | Qt::AlignVCenter);
}

void TNumEdit::TextChanged() {
    try {
        const std::string t = Text();
        if (mask_.size() > 1 && !t.empty() && !focused_) {
            const std::string formatted = FormatFloat(mask_, StrToFloat(WithoutThousands(t)));
            // Comparing with the present text ends the recursion: if "5" is formatted to "5,00",
            // the nested call finds "5,00" unchanged and goes on to OnChange, which thus fires
            // once.
            if (formatted != t) {
                // the nested change notification fires OnChange for the settled text
                SetText(formatted);
                return;
            }
        }
    } catch (const VarexError& e) {
        ReportError(e);
    }
    if (OnChange) {
        OnChange(this);
    }
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Keys without text, such as the arrow keys, reach neither OnKeyPress nor the filter.
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    char32_t key = typed.toUcs4().value(0);
    if (OnKeyPress) {
        OnKeyPress(this, key);
    }
    if (key == 0) {
        return;
    }
    // Control characters lie below 32 and pass, for example 8 for Backspace. The test follows
    // OnKeyPress, so a character put in by the handler is filtered too.
    if (key >= 32) {
        const bool allowed = (key >= U'0' && key <= U'9') || key == U'+' || key == U'-' ||
                             key == static_cast<char32_t>(kThousandSep) ||
                             key == static_cast<char32_t>(kDecimalSep);
        if (!allowed ||
            (key == static_cast<char32_t>(kDecimalSep) && text().contains(QChar(kDecimalSep)))) {
            Beep();
            return;
        }
    }
    if (key != typed.toUcs4().value(0)) {
        // the handler changed the key: type the new one
        QKeyEvent changed(event->type(), 0, event->modifiers(), QString::fromUcs4(&key, 1));
        QLineEdit::keyPressEvent(&changed);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // Set before the base class and OnEnter run, so that a text set by the OnEnter handler is not
    // reformatted.
    focused_ = true;
    UpdateAlignment();
    QLineEdit::focusInEvent(event);
    if (autoSelect_) {
        selectAll();
    }
    if (OnEnter) {
        OnEnter(this);
    }
}

std::string TNumEdit::Refusal() const {
    const std::string t = Text();
    // Qt sets the modified flag when the user edits and clears it in setText, which is how typed
    // texts are told from those set by the program.
    if (!isModified() || mask_.size() <= 1 || t.empty()) {
        return "";
    }
    double x = 0;
    try {
        x = StrToFloat(WithoutThousands(t));
    } catch (const VarexError& e) {
        return e.what();
    }
    // Both limits at 0 mean no range. With 0 and 100, a typed "120" is refused, while "100" is
    // still accepted.
    if ((min_ != 0 || max_ != 0) && (x < min_ || x > max_)) {
        return "'" + t + "' liegt nicht im zulässigen Bereich von " + FormatFloat(mask_, min_) +
               " bis " + FormatFloat(mask_, max_) + ".";
    }
    // Under "#0" a typed "2,5" gives 2.5, which differs from its truncated value 2, and is
    // refused; "2,0" passes.
    if (mask_.find(kDecimalSep) == std::string::npos && x != std::trunc(x)) {
        return "'" + t + "' ist keine ganze Zahl.";
    }
    return "";
}

bool TNumEdit::Normalise() {
    if (const std::string refusal = Refusal(); !refusal.empty()) {
        ReportError(refusal);
        return false;
    }
    try {
        const std::string t = Text();
        if (mask_.size() > 1 && !t.empty()) {
            double x = StrToFloat(WithoutThousands(t));
            // Only texts set by the program can still be out of range here, because Refusal has
            // stopped typed ones: with limits 0 and 100, a set "120" becomes "100".
            if (min_ != 0 || max_ != 0) {
                if (x < min_) {
                    x = min_;
                }
                if (x > max_) {
                    x = max_;
                }
            }
            SetText(FormatFloat(mask_, x));
        } else if (t.empty()) {
            SetText(min_ != 0 ? FormatFloat(mask_, min_) : "0");
        }
        return true;
    } catch (const VarexError& e) {
        ReportError(e);
        return false;
    }
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        // Another window (a message box, another program, a closing dialog) or a popup took
        // the focus: the field is not left, it stays the window's focus field.
        QLineEdit::focusOutEvent(event);
        return;
    }
    // while still marked focused, the texts set here are not reformatted a second time
    const bool ok = Normalise();
    QLineEdit::focusOutEvent(event);
    if (!ok) {
        // The field keeps its focused state and OnExit does not fire; the focus goes back to
        // it once the message is closed, so that the text can be put right.
        QTimer::singleShot(0, this, [this] {
            // The field may have been left successfully before the timer runs; then the focus must
            // not be pulled back.
            if (focused_) {
                setFocus(Qt::OtherFocusReason);
            }
        });
        return;
    }
    // Cleared before OnExit, so the handler sees Focused() as false and a text it sets is
    // formatted again.
    focused_ = false;
    UpdateAlignment();
    unsetCursor();
    if (OnExit) {
        OnExit(this);
    }
}

} // namespace varex
