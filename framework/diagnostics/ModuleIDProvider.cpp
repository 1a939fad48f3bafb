/*
 * Builds the identifiers from the platform layer and two process-wide singletons. The module id
 * and the pool of thread numbers are made once, through TConstructOnFirstUse and the static slots,
 * and each thread then keeps its own number in a thread-local variable. Names and the module
 * process id are worked out again at every call. Failures leave through fail, or through identify
 * where the singletons are involved.
 */
#include "framework/diagnostics/ModuleIDProvider.h"

#include <bit>
#include <exception>

#include "framework/diagnostics/ConstructOnFirstUse.h"
#include "framework/diagnostics/HandlePool.h"
#include "framework/lang/AsciiText.h"
#include "framework/lang/Utf8.h"
#include "platform/ErrorCodes.h"
#include "platform/PathText.h"
#include "platform/Process.h"
#include "platform/ProcessInfo.h"

namespace Quendo::System::Utils::ModuleIDProvider {
namespace {

using ConstructOnFirstUse::TConstructOnFirstUse;
using ConstructOnFirstUse::TStaticSlot;
using HandlePool::IHandlePool;
using HandlePool::TNaiveHandlePool;

// constinit makes the compiler refuse a slot that needs run-time initialisation, so both slots are
// ready before any start-up code can ask for an identifier.
constinit TStaticSlot<TGUID> moduleIDSlot;
constinit TStaticSlot<std::shared_ptr<IHandlePool>> moduleThreadIDPoolSlot;
// 0 until the thread has asked; the pool never hands out 0.
thread_local std::uint64_t moduleThreadID = 0;
// Its address lies in this module.
const char moduleAnchor = 0;

[[noreturn]] void fail(const std::string& text) {
    throw EModuleIdentifierException(text);
}

// Runs what; any other failure than its own becomes an EModuleIdentifierException
// carrying the cause's text, with the cause attached.
template <typename What>
auto identify(What&& what) {
    try {
        return what();
    } catch (const EModuleIdentifierException&) {
        // Comes before the wider handler so that an error raised through fail inside what goes out
        // as it is, not wrapped a second time.
        throw;
    } catch (const std::exception& e) {
        throw EModuleIdentifierException(e.what(), std::current_exception());
    }
}

std::string moduleNameOf(const std::string& path) {
    const std::string_view name = Quendo::Platform::nameOfPath(path);
    if (name.empty()) fail("Failed to extract module name: \r\nno file name in '" + path + "'");
    return AsciiText::lowerAsciiText(name);
}

// An empty path is the only sign of failure here. There is no error code to translate, hence the
// fixed text. The letter case is left alone; callers lower it themselves.
std::string hostExecutablePath() {
    std::string path = Platform::executablePath();
    if (path.empty()) {
        fail("Failed to query module file name: \r\nthe system does not tell the program's path");
    }
    return path;
}

// Calls unit for each UTF-16 code unit of the UTF-8 text.
template <typename Unit>
void forEachUTF16Unit(std::string_view text, Unit&& unit) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto decoded = Quendo::System::Utf8::decodeUtf8(text, i);
        // Length 0 marks a byte that does not decode. Stepping over just that byte keeps the loop
        // moving and lets decoding resume at the next one. The byte 0xFF becomes the unit 0xDCFF.
        if (decoded.length == 0) {
            unit(static_cast<std::uint16_t>(0xDC00 | static_cast<unsigned char>(text[i])));
            ++i;
            continue;
        }
        std::uint32_t code = decoded.codePoint;
        if (code >= 0x10000) {
            // Characters above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
            // whose upper bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
            code -= 0x10000;
            unit(static_cast<std::uint16_t>(0xD800 | code >> 10));
            unit(static_cast<std::uint16_t>(0xDC00 | (code & 0x3FF)));
        } else {
            unit(static_cast<std::uint16_t>(code));
        }
        i += decoded.length;
    }
}

}  // namespace

std::shared_ptr<IModuleIDProvider> TModuleIDProvider::Create() {
    return std::make_shared<TModuleIDProvider>();
}

TGUID TModuleIDProvider::getCurrentModuleID() const {
    const auto id = identify([] {
        return TConstructOnFirstUse::getInstance(moduleIDSlot, [] { return TGUID::newGUID(); });
    });
    // The singleton can also come back absent without an exception, so presence is tested before
    // get.
    if (!id.isPresent()) fail("Module identifier could not be created");
    return id.get();
}

std::uint64_t TModuleIDProvider::getCurrentModuleThreadID() const {
    // Only the calling thread touches its variable, so no lock is needed. If identify raises, the
    // variable stays 0 and the next call tries again.
    if (moduleThreadID == 0) {
        moduleThreadID = identify([] {
            const auto pool = TConstructOnFirstUse::getInstance(moduleThreadIDPoolSlot, [] {
                                  // The start value must stay 0: the first number is then 1, and 0
                                  // keeps its meaning of "not asked yet".
                                  return TNaiveHandlePool::Create(0);
                              }).orElse(nullptr);
            if (!pool) fail("Module thread identifier pool could not be created");
            return pool->getHandle();
        });
    }
    return moduleThreadID;
}

std::uint32_t TModuleIDProvider::getMainThreadID() const {
    return Platform::mainThreadId();
}

std::uint32_t TModuleIDProvider::getCurrentThreadID() const {
    return Platform::currentThreadId();
}

std::uint32_t TModuleIDProvider::getCurrentProcessID() const {
    return Platform::currentProcessId();
}

std::uint64_t TModuleIDProvider::getCurrentModuleProcessID() const {
    std::uint64_t creationTime = 0;
    std::uint32_t error = 0;
    if (!Platform::processCreationTime(creationTime, error)) {
        fail("Failed to query process's timing information: \r\n" +
             Platform::systemErrorMessage(error));
    }
    return composeModuleProcessID(hostExecutablePath(), Platform::currentProcessId(), creationTime);
}

std::string TModuleIDProvider::getCurrentModuleName() const {
    std::string path;
    std::uint32_t error = 0;
    // The address tells the platform which loaded module is meant. In a shared object that is the
    // object's own file, not the host program.
    if (!Platform::moduleFilePath(&moduleAnchor, path, error)) {
        fail("Failed to query module file name: \r\n" + Platform::systemErrorMessage(error));
    }
    return moduleNameOf(path);
}

std::string TModuleIDProvider::getCurrentHostModuleName() const {
    return moduleNameOf(hostExecutablePath());
}

std::uint64_t TModuleIDProvider::composeModuleProcessID(std::string_view hostPath,
                                                        std::uint32_t processID,
                                                        std::uint64_t creationTime) {
    // For the path "Ab" the units are 0x61 and 0x62: the hash goes from 0 to 0x61, then to 0xC20
    // XOR 0x62 = 0xC42.
    std::uint32_t hash = 0;
    forEachUTF16Unit(hostPath, [&hash](std::uint16_t unit) {
        // Paths that differ only in the case of ASCII letters therefore give the same hash.
        if (unit >= 'A' && unit <= 'Z') unit = static_cast<std::uint16_t>(unit - 'A' + 'a');
        hash = std::rotl(hash, 5) ^ unit;
    });
    // Reverses the four bytes, so 0x12345678 becomes 0x78563412.
    const auto swapped =
        static_cast<std::uint32_t>((processID & 0xFFU) << 24 | (processID & 0xFF00U) << 8 |
                                   (processID & 0xFF0000U) >> 8 | processID >> 24);
    const auto high = hash ^ swapped ^ static_cast<std::uint32_t>(creationTime >> 32);
    // high is widened before the shift, since shifting a 32-bit value by 32 is undefined. Path
    // "A", process 1 and creation time 2 give 0x0100006100000002.
    return static_cast<std::uint64_t>(high) << 32 | (creationTime & 0xFFFFFFFFULL);
}

}  // namespace Quendo::System::Utils::ModuleIDProvider
