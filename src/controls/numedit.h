#pragma once
// TNumEdit: the one-line number field. It takes only the keys a number can contain, shows
// its text right-aligned (or centred) while it has no focus, reformats a set text with its
// display pattern and, when left, fills an empty text and keeps the value within its range.
// A value the user typed is never changed behind their back: one outside the range, or with a
// fraction under a pattern without decimals, is refused with a message when the field is left
// (the text stays as typed and the field keeps the focus) instead of being cut to the range.
// The windows read and write it through its text only.
#include "controls/events.h"

#include <QLineEdit>

#include <functional>
#include <string>

namespace varex {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// A key handler: sees every character key before the filter; setting key to 0 drops it.
using TKeyPressEvent = std::function<void(QObject* sender, char32_t& key)>;

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The text in UTF-8. Writing it reformats it with the pattern while the field has no
    // focus (a text that is no number is reported and stays as written).
    std::string Text() const;
    void SetText(const std::string& text);

    const std::string& MaskEdit() const { return mask_; }
    // Accepts a pattern of "0", "#", "." and "," (one decimal comma at most) longer than one
    // character that differs from the present one; anything else is ignored.
    void SetMaskEdit(const std::string& mask);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    double Min() const { return min_; }
    void SetMin(double v) { min_ = v; }
    double Max() const { return max_; }
    void SetMax(double v) { max_ = v; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    // True from entering the field until it is left successfully.
    bool Focused() const { return focused_; }

    // Why the text the user typed cannot be taken as it stands (German, for a message box);
    // "" when it can. Under a pattern longer than one character a typed text is refused when
    // it is no number, lies outside the range (Min .. Max, when either is not 0) or has a
    // fraction the pattern does not show. An empty text, and a text the program set, are
    // never refused: leaving the field fills and normalises them as before.
    std::string Refusal() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextChanged();
    void UpdateAlignment();
    // Leaving the field; false when the text did not convert (reported).
    bool Normalise();

    std::string mask_ = "#";
    TAlignment alignment_ = TAlignment::taRightJustify;
    double min_ = 0;
    double max_ = 0;
    bool autoSelect_ = true;
    bool focused_ = false;
};

} // namespace varex
