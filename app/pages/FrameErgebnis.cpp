/*
 * Shows the stored calculation result as sizes and a recommended package, and sets the wizard's
 * buttons for the end of the walk. The constructor wires the two links and hides the one for
 * details; init() then fills the labels from the info container and shows that link once a result
 * is there. The rows for the other sources follow the user's choice of additional folders, and
 * showOtherSources() names those folders below them. Nothing is calculated here: both the page and
 * the details dialog are handed the same info container.
 */
#include "app/pages/FrameErgebnis.h"

#include "app/ExceptionHandlerBase.h"
#include "app/HelpLinks.h"
#include "app/details/DetailsDialog.h"
#include "app/pages/TextFlow.h"
#include "calculation/SizeDisplayHelper.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Ergebnis {

namespace {

using Common::eButtonAction;
using Quendo::KuvoOnlineCheck::Common::TSizeDisplayHelper;
using Quendo::System::Application::ExceptionHandlerBase::guarded;

QString sizeText(double bytes, const std::string& smallestUnit) {
    return QString::fromStdString(
        TSizeDisplayHelper::getBeautifiedSizeString(bytes, 0, smallestUnit));
}

}  // namespace

TFrameErgebnis::TFrameErgebnis(std::shared_ptr<IModel> model,
                               std::shared_ptr<IInfoContainer> infoContainer, TLoggerRef logger)
    : TDesignedFrame(std::move(model), std::move(infoContainer), std::move(logger)) {
    connect(FUi.faqLink, &Quendo::Controls::TAIconLinkLabel::clicked, this,
            guarded(this, [this] { faqLinkClick(); }));
    connect(FUi.detailsLink, &Quendo::Controls::TAIconLinkLabel::clicked, this,
            guarded(this, [this] { detailsLinkClick(); }));
    // Hidden until init() has found a result, so that the details dialog cannot be opened from
    // here before there is something to detail.
    FUi.detailsLink->hide();
}

void TFrameErgebnis::init() {
    // The reset comes before the single settings so that it cannot undo them.
    FModel->resetDefault();
    FModel->setButtonZurueckVisible(false);
    FModel->setButtonWeiterAction(eButtonAction::KundenBereichOeffnen);
    FModel->setButtonWeiterVisible(true);
    FModel->setButtonWeiterZulaessig(true);
    FModel->setButtonAbbrechenVisible(true);
    FModel->setButtonAbbrechenZulaessig(true);
    FModel->setButtonAbbrechenAction(eButtonAction::Beenden);
    FModel->setIsLastPage(true);

    // Without a stored result the size labels keep the texts they have, and the details link is
    // not shown.
    if (const auto result = FInfoContainer->getCalculationResults(); result.isPresent()) {
        const auto& results = *result.get();
        FUi.lbQuendoTotalSize->setText(sizeText(results.getQuendoDirSize(), "  "));
        FUi.lbQuendoOrgSize->setText(sizeText(results.getQuendoOrgDirSize(), "  "));
        // The further sources' labels are filled even when they are hidden; only their visibility
        // depends on the choice.
        const bool others = FInfoContainer->getUserInfo()->getSelectAdditionalDirs();
        FUi.lbOtherSource->setVisible(others);
        FUi.lbOtherSourceTotalSize->setVisible(others);
        FUi.lbOtherSourceOrgSize->setVisible(others);
        FUi.lbOtherSourceTotalSize->setText(sizeText(results.getAdditionalDirsSize(), "KB"));
        FUi.lbOtherSourceOrgSize->setText(sizeText(results.getAdditionalOrgDirsSize(), "KB"));
        showOtherSources(others);
        FUi.lbKuvoOnlinePackage->setText(QString::fromStdString(
            Quendo::KuvoOnlineCheck::Common::getUnitDisplayText(results.getRecommendedUnit())));
        FUi.detailsLink->show();
    }
    TextFlow::placeAfter(*FUi.ALabel4, *FUi.faqLink, *FUi.ALabel5);
    updateFrame();
}

// Builds one sorted list and uses it twice: joined with commas and shortened for the label, and
// one folder a line for the tooltip. The label disappears when the user wanted no further sources
// or when none is left after the filtering.
void TFrameErgebnis::showOtherSources(bool others) {
    const auto userInfo = FInfoContainer->getUserInfo();
    QStringList sources;
    for (const std::string& dir : userInfo->getKuvoOnlineDirs()) {
        // The Quendo folder has its own row of sizes above, so it is not named among the others.
        // The comparison is by exact text.
        if (dir != userInfo->getQuendoDir()) sources << QString::fromStdString(dir);
    }
    sources.sort(Qt::CaseInsensitive);
    const QString all = sources.join(QStringLiteral(", "));
    auto* label = FUi.lbOtherSourceList;
    // The text is cut in the middle to the width the label has at this moment; the tooltip keeps
    // the full paths.
    label->setText(label->fontMetrics().elidedText(all, Qt::ElideMiddle, label->width()));
    label->setToolTip(sources.join(QLatin1Char('\n')));
    label->setVisible(others && !sources.isEmpty());
}

void TFrameErgebnis::detailsLinkClick() {
    auto* dialog = new Details::TDetailsDialog(FInfoContainer, FLogger, window());
    // open() returns at once, so no code here can delete the dialog later; the attribute makes it
    // delete itself when it is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void TFrameErgebnis::faqLinkClick() {
    HelpLinks::openKundenURL(HelpLinks::eKundenURL::FAQKuvoOnline);
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Ergebnis
