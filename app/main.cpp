// KuvoOnlineCheck: the wizard (see FormMain.h).

#include "app/FormMain.h"

int main(int argc, char** argv) {
    return Quendo::KuvoOnlineCheck::GUI::Form::Main::TAFMain::run(argc, argv);
}
