#pragma once
// The colour dialog: the six panel colours.
// Caption "Farben definieren"; created once at start and kept for the whole run. Opened
// modally by the editor's button "Farben".
#include "data/config.h"

#include <QDialog>

#include <functional>

class QColor;
class QPushButton;
class QLabel;

namespace varex {

class TfFarbDef : public QDialog {
    Q_OBJECT

public:
    explicit TfFarbDef(QWidget* parent = nullptr);
    ~TfFarbDef() override;

    // Opening: the six panel colours become the working colours, which the panels show.
    void FormShow();
    // The four status colours (yellow, blue, green, red), the background and the text colour:
    // the colour dialog with the working colour; a chosen colour becomes the working colour
    // and its panel (for the background the window) shows it.
    void Panel1Click();
    void Panel2Click();
    void Panel3Click();
    void Panel4Click();
    void Panel5Click();
    void Panel6Click();
    // "Übernehmen": the working colours become the panel colours, the views are repainted in
    // them, the editor's "Config sichern" is enabled (OnApplied) and the dialog closes.
    void Button1Click();
    // "Reset": the working colours become black, yellow, blue, green, red and white; nothing
    // is applied before "Übernehmen".
    void Button2Click();

    // The working colours.
    TColor Hintergrund = kDefaultHintergrund;
    TColor Gelb = kDefaultGelb;
    TColor Blau = kDefaultBlau;
    TColor Gruen = kDefaultGruen;
    TColor Rot = kDefaultRot;
    TColor Text = kDefaultText;

    QLabel* Panel1 = nullptr; // yellow
    QLabel* Panel2 = nullptr; // blue
    QLabel* Panel3 = nullptr; // green
    QLabel* Panel4 = nullptr; // red
    QLabel* Panel5 = nullptr; // "Hintergrund"
    QLabel* Panel6 = nullptr; // "Texte"
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // The colour dialog: starts with the given colour; true and the chosen colour, or false
    // when it was cancelled. Tests answer it.
    std::function<bool(QColor& colour)> colDlg;
    // Run by "Übernehmen" once the colours are applied: the editor's "Config sichern".
    std::function<void()> OnApplied;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Picks a new working colour with the colour dialog; true when one was chosen.
    bool Choose(TColor& working);
    void ShowColours();
};

inline TfFarbDef* fFarbDef = nullptr;

} // namespace varex
