#pragma once
// Qt's own texts (buttons of message boxes and file dialogs, context menus of
// edits) in German, as the rest of the wizard.
//
// GUI thread only.

#include <QCoreApplication>

namespace Quendo::KuvoOnlineCheck::GUI::QtTranslations {

// Loads Qt's German catalogue "qtbase_de.qm" into application: the one beside the
// program (Windows ships it there), else Qt's translations folder. Answers
// whether one was found; without it Qt's texts stay English.
bool install(QCoreApplication& application);

}  // namespace Quendo::KuvoOnlineCheck::GUI::QtTranslations
