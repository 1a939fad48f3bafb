#pragma once
// Qt's own texts (the standard dialogs, the edit's context menu) in German, as the
// wizard's are: Qt's German catalogue beside the program (Windows ships it there),
// else from the translations folder of the Qt the program runs on. Answers false
// when neither is there; Qt's texts stay English then and nothing else changes.
//
// Main thread only; needs the application object.

#include <QString>

namespace Quendo::KuvoOnlineCheck::GUI::Translations {

// The file's base name in Qt's translations folder.
inline const QString QT_GERMAN = QStringLiteral("qtbase_de");

bool installGermanQtTranslations();

}  // namespace Quendo::KuvoOnlineCheck::GUI::Translations
