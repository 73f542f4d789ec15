/*
 * Loads Qt's Dutch base translation from Qt's translations directory and installs it on the
 * application.
 */
#include "ui/shell/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool loadDutchTranslations(QCoreApplication& application) {
    // Parented to the application so it lives as long as it; deleted again when loading fails.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_nl"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
