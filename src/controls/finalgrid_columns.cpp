// The column grid: its columns, their titles and the column menus.
#include "controls/finalgrid.h"
#include "controls/finalgrid_view.h"
#include "controls/inplaceedit.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/prompter.h"
#include "platform/win1252.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace varex {

// --- column menus ---

bool MenuAutoPopup(const QMenu* menu) {
    const QVariant v = menu->property("AutoPopup");
    // A menu on which the property was never set returns an invalid QVariant, and that counts as
    // on.
    return !v.isValid() || v.toBool();
}

void SetMenuAutoPopup(QMenu* menu, bool on) {
    // Held as a dynamic property of the menu itself, so columns that share one menu share the
    // setting too.
    menu->setProperty("AutoPopup", on);
}

QObject* MenuPopupComponent(const QMenu* menu) {
    return menu->property("PopupComponent").value<QObject*>();
}

// --- columns and titles ---

void TColumnTitle::SetAlignment(TAlignment a) {
    // Only a repeat of a value already given is skipped. The first call goes through even when it
    // equals the default, since the flag it sets decides what Assign copies.
    if (alignmentGiven_ && a == alignment_) {
        return;
    }
    alignment_ = a;
    alignmentGiven_ = true;
    column_->Changed();
}

void TColumnTitle::SetCaption(const std::string& c) {
    if (captionGiven_ && c == caption_) {
        return;
    }
    caption_ = c;
    captionGiven_ = true;
    column_->Changed();
}

QFont TColumnTitle::Font() const {
    if (fontGiven_) {
        return font_;
    }
    // Looked up at each call rather than stored, so a title without its own font follows later
    // changes of the grid's font.
    const TFinalGrid* g = column_->Grid();
    return g != nullptr ? g->font() : column_->Font();
}

void TColumnTitle::SetFont(const QFont& f) {
    if (fontGiven_ && f == font_) {
        return;
    }
    font_ = f;
    fontGiven_ = true;
    column_->Changed();
}

// Copies only what the source was given and leaves the rest of this title as it was.
// TColumn::Assign restores the defaults first, so there nothing of the old title remains.
void TColumnTitle::Assign(const TColumnTitle& source) {
    if (source.alignmentGiven_) {
        SetAlignment(source.alignment_);
    }
    if (source.captionGiven_) {
        SetCaption(source.caption_);
    }
    if (source.fontGiven_) {
        SetFont(source.font_);
    }
}

void TColumnTitle::RestoreDefaults() {
    alignmentGiven_ = false;
    captionGiven_ = false;
    fontGiven_ = false;
    alignment_ = TAlignment::taLeftJustify;
    caption_.clear();
    column_->Changed();
}

// The title keeps a plain pointer to this column, so the column must stay at its address. The
// collection's unique_ptr items ensure that: a growing vector moves the pointers, not the columns.
TColumn::TColumn(TFinalGridColumns* owner, int internalCol)
    : owner_(owner), internalCol_(internalCol), title_(this) {}

TFinalGrid* TColumn::Grid() const {
    return owner_ != nullptr ? owner_->Grid() : nullptr;
}

void TColumn::Changed() {
    // Cells and titles are painted on separate viewports, so both need an update.
    if (TFinalGrid* g = Grid()) {
        g->viewport()->update();
        g->horizontalHeader()->viewport()->update();
    }
}

void TColumn::SetAlignment(TAlignment a) {
    if (alignmentGiven_ && a == alignment_) {
        return;
    }
    alignment_ = a;
    alignmentGiven_ = true;
    Changed();
}

void TColumn::SetButtonStyle(TColumnButtonStyle s) {
    if (s != buttonStyle_) {
        buttonStyle_ = s;
        Changed();
    }
}

void TColumn::SetFormat(TColumnFormat f) {
    if (f != format_) {
        format_ = f;
        // Set the format before the display pattern; a change of format afterwards loses the
        // pattern.
        displayMask_.clear();
        Changed();
    }
}

QColor TColumn::Color() const {
    if (colorGiven_) {
        return color_;
    }
    const TFinalGrid* g = Grid();
    return g != nullptr ? g->Color() : QColor(Qt::white);
}

void TColumn::SetColor(QColor c) {
    if (colorGiven_ && c == color_) {
        return;
    }
    color_ = c;
    colorGiven_ = true;
    Changed();
}

QFont TColumn::Font() const {
    if (fontGiven_) {
        return font_;
    }
    const TFinalGrid* g = Grid();
    return g != nullptr ? g->font() : font_;
}

void TColumn::SetFont(const QFont& f) {
    if (fontGiven_ && f == font_) {
        return;
    }
    font_ = f;
    fontGiven_ = true;
    Changed();
}

bool TColumn::ReadOnly() const {
    if (readOnlyGiven_) {
        return readOnly_;
    }
    const TFinalGrid* g = Grid();
    return g == nullptr || (g->Options() & goEditing) == 0;
}

void TColumn::SetReadOnly(bool r) {
    // Giving false to a fresh column is recorded as well; from then on this column answers false
    // even when the grid lacks goEditing.
    if (readOnlyGiven_ && r == readOnly_) {
        return;
    }
    readOnly_ = r;
    readOnlyGiven_ = true;
    Changed();
}

void TColumn::SetDisplayMask(const std::string& m) {
    displayMask_ = m;
    Changed();
}

void TColumn::Assign(const TColumn& source) {
    // Clearing the flags first lets a property the source was never given fall back to the grid
    // here too. The source must be another column, as this step would wipe it before it is read.
    RestoreDefaults();
    if (source.colorGiven_) {
        SetColor(source.color_);
    }
    if (source.alignmentGiven_) {
        SetAlignment(source.alignment_);
    }
    if (source.readOnlyGiven_) {
        SetReadOnly(source.readOnly_);
    }
    if (source.fontGiven_) {
        SetFont(source.font_);
    }
    title_.Assign(source.title_);
    DropDownRows = source.DropDownRows;
    SetButtonStyle(source.buttonStyle_);
    pickList_ = source.pickList_;
    // Only the pointer is copied: both columns then pop up the same menu, and neither deletes it.
    PopupMenu = source.PopupMenu;
}

void TColumn::RestoreDefaults() {
    title_.RestoreDefaults();
    alignmentGiven_ = false;
    colorGiven_ = false;
    readOnlyGiven_ = false;
    fontGiven_ = false;
    alignment_ = TAlignment::taLeftJustify;
    pickList_.clear();
    buttonStyle_ = TColumnButtonStyle::cbsAuto;
    Changed();
}

TColumn& TFinalGridColumns::Add() {
    // Count() is taken before the column is stored, so the first column gets internal number 0.
    items_.push_back(std::make_unique<TColumn>(this, Count()));
    // While updateCount_ is above zero, the grid's own column count is left alone.
    if (grid_ != nullptr && grid_->updateCount_ < 1) {
        grid_->SetColCountFromColumns(Count());
    }
    return *items_.back();
}

void TFinalGridColumns::Delete(int index) {
    if (index < 0 || index >= Count()) {
        throw RangeError();
    }
    // References to the deleted column end here. Later columns move down one index but keep their
    // InternalCol: after deleting index 0 of three fresh columns, the others still report 1 and 2.
    items_.erase(items_.begin() + index);
    if (grid_ != nullptr && grid_->updateCount_ == 0) {
        grid_->SetColCountFromColumns(grid_->ColCount() - 1);
    }
}

TColumn& TFinalGridColumns::operator[](int index) {
    if (index < 0 || index >= Count()) {
        throw RangeError();
    }
    return *items_[static_cast<std::size_t>(index)];
}

const TColumn& TFinalGridColumns::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        throw RangeError();
    }
    return *items_[static_cast<std::size_t>(index)];
}

void TFinalGridColumns::Assign(const TFinalGridColumns& source) {
    // Without this check each column would restore its own defaults before copying from itself and
    // lose what it was given.
    if (&source == this) {
        return;
    }
    // The counts are matched first so that the loop below can index both collections. Going from 5
    // columns to 3 deletes index 4, then 3, and columns 0 to 2 keep their objects.
    while (Count() > source.Count()) {
        Delete(Count() - 1);
    }
    while (Count() < source.Count()) {
        Add();
    }
    for (int i = 0; i < Count(); ++i) {
        (*this)[i].Assign(source[i]);
    }
}

} // namespace varex
