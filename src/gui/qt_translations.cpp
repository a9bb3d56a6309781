/*
 * Loads Qt's own German texts and keeps them installed in the application while the object lives.
 */
#include "gui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace varex {

GermanQtTranslations::GermanQtTranslations() {
    auto translator = std::make_unique<QTranslator>();
    // "qt_de" gathers the German catalogues of every Qt module (qtbase, qtmultimedia, ...).
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), "qt", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get())) {
        // Kept only when loading and installing both succeeded; otherwise translator_ stays null
        // and the destructor has nothing to remove.
        translator_ = std::move(translator);
    }
}

GermanQtTranslations::~GermanQtTranslations() {
    if (translator_ != nullptr) {
        QCoreApplication::removeTranslator(translator_.get());
    }
}

} // namespace varex
