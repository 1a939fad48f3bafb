/*
 * Tries two folders in order and stops at the first catalogue that loads.
 */
#include "app/QtTranslations.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace Quendo::KuvoOnlineCheck::GUI::QtTranslations {

bool install(QCoreApplication& application) {
    const QString catalogue = QStringLiteral("qtbase_de");
    for (const QString& folder : {QCoreApplication::applicationDirPath(),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        // installTranslator does not take ownership; the application as parent keeps the
        // translator alive as long as its texts are needed.
        auto* translator = new QTranslator(&application);
        if (translator->load(catalogue, folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
        // Otherwise the empty translator would stay with the application until it ends.
        delete translator;
    }
    return false;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::QtTranslations
