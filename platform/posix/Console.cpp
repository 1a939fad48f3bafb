/*
 * Asks isatty about standard error; a redirected stream gives false.
 */
#include "platform/Console.h"

#include <unistd.h>

namespace Quendo::Platform {

bool isStandardErrorTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace Quendo::Platform
