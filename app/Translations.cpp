#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Quendo::KuvoOnlineCheck::GUI::Translations {

bool installGermanQtTranslations() {
    // Beside the program first (the Windows build ships the catalogue there), then
    // the translations folder of the Qt the program runs on.
    for (const QString& folder : {QCoreApplication::applicationDirPath(),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QT_GERMAN, folder) &&
            QCoreApplication::installTranslator(translator)) {
            return true;
        }
        delete translator;
    }
    return false;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Translations
