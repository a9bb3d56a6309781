#pragma once
// Qt's own texts in German (file dialogs, standard buttons, context menus of edit fields), from
// the Qt translations that the system installs (Debian: qt6-translations-l10n).
#include <memory>

class QTranslator;

namespace varex {

// Loads and installs the German translations of Qt for as long as the object lives; without
// them installed on the system, Qt's texts stay English and the program works all the same.
class GermanQtTranslations {
public:
    GermanQtTranslations();
    ~GermanQtTranslations();
    GermanQtTranslations(const GermanQtTranslations&) = delete;
    GermanQtTranslations& operator=(const GermanQtTranslations&) = delete;

    // The translations were found and are installed.
    bool Loaded() const { return translator_ != nullptr; }

private:
    std::unique_ptr<QTranslator> translator_;
};

} // namespace varex
