#pragma once
// The wizard's modal error boxes: error icon, one OK button, no owner window.
// Tests replace the presenter to see the boxes instead of waiting on them.
//
// GUI thread only.

#include <QString>
#include <functional>

namespace Quendo::KuvoOnlineCheck::GUI::MessageBox {

using TPresenter = std::function<void(const QString& text, const QString& caption)>;

// Shows the box and returns when the user has closed it.
void showError(const QString& text, const QString& caption);
// Replaces the presenter; an empty one restores the system's message box.
void setPresenter(TPresenter presenter);

}  // namespace Quendo::KuvoOnlineCheck::GUI::MessageBox
