/*
 * Shows an error through the replaceable presenter or, when none is set, in a modal box.
 */
#include "app/MessageBox.h"

#include <QMessageBox>

namespace Quendo::KuvoOnlineCheck::GUI::MessageBox {

namespace {
TPresenter& presenter() {
    static TPresenter instance;
    return instance;
}
}  // namespace

void showError(const QString& text, const QString& caption) {
    // A set presenter takes the place of the box entirely, so no event loop is started here.
    if (presenter()) return presenter()(text, caption);
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.exec();
}

void setPresenter(TPresenter value) {
    presenter() = std::move(value);
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::MessageBox
