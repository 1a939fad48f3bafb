/*
 * Swaps Qt's message handler for the lifetime of one object and turns a fatal message in that time
 * into a plain exit. The handler is a bare function without an object, so the previous handler and
 * the held messages live at file level.
 */
#include "app/GraphicalSession.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Quendo::KuvoOnlineCheck::GUI::GraphicalSession {

namespace {

struct THeldMessage {
    QtMsgType type;
    // Copied, because the context's pointer is only good during the handler call.
    std::string category;
    QString text;
};

QtMessageHandler gPrevious = nullptr;
std::vector<THeldMessage> gHeld;

bool isWindowSystemCategory(const char* category) {
    return category != nullptr && std::strncmp(category, "qt.qpa", 6) == 0;
}

void startHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(NO_SESSION_TEXT, stderr);
        // _Exit need not flush open streams, so the text is pushed out first.
        std::fflush(stderr);
        // Nothing of the program has run yet that would need to be ended.
        std::_Exit(EXIT_CODE_NO_SESSION);
    }
    if (isWindowSystemCategory(context.category)) {
        gHeld.push_back({type, context.category, text});
        return;
    }
    if (gPrevious != nullptr) gPrevious(type, context, text);
}

}  // namespace

TGraphicalSessionStart::TGraphicalSessionStart() {
    gHeld.clear();
    gPrevious = qInstallMessageHandler(startHandler);
}

TGraphicalSessionStart::~TGraphicalSessionStart() {
    // Restored before the replay: otherwise qt_message_output would call startHandler again, which
    // would append to gHeld while it is being walked.
    qInstallMessageHandler(gPrevious);
    for (const THeldMessage& message : gHeld) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    gHeld.clear();
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::GraphicalSession
