#pragma once
// The installation-folder page: the user confirms or chooses the Quendo folder.
// Every change of the text is checked (a drive root and a folder without the
// marker files are refused, with their messages, and "Weiter" is not allowed) and
// stored as the user's Quendo folder. "Weiter" loads the filter rules.

#include "app/FrameBase.h"
#include "ui_FrameOrdnerAuswahl.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::OrdnerAuswahl {

using Base::IInfoContainer;
using Base::IModel;
using Base::TLoggerRef;

class TFrameOrdnerAuswahl final : public Base::TDesignedFrame<Ui::FrameOrdnerAuswahl> {
    Q_OBJECT
public:
    TFrameOrdnerAuswahl(std::shared_ptr<IModel> model,
                        std::shared_ptr<IInfoContainer> infoContainer, TLoggerRef logger);

    void init() override;
    // Loads the filter rules for the Quendo folder into the user's selection. Errors
    // of the filter document pass through.
    void beforeNext() override;

    // Asks the user for a folder; tests replace it. Answers the chosen folder, or an
    // empty text when the user cancelled.
    using TFolderDialog =
        std::function<QString(QWidget* parent, const QString& title, const QString& startFolder)>;
    // The system's folder dialog by default; an empty dialog restores it.
    static void setFolderDialog(TFolderDialog dialog);

private:
    void edtQuendoInstallDirChange();
    void btnVerzeichnisSuchenClick();
    void validateInstallDir();
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::OrdnerAuswahl
