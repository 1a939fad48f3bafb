// The URL table. The input is the table's payload; signed with this build's
// verification secret it lies beside a program as "url.fuzz.config" (in a new folder
// of the temporary folder). Loading it either gives a table in which every listed
// key has an address, or raises the bundle's own errors.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "framework/security/JWT.h"
#include "framework/security/Password.h"
#include "framework/security/ResourceBundleCommon.h"
#include "framework/security/URLResourceBundle.h"
#include "fuzz/FuzzCheck.h"

namespace {

using Quendo::Common::ResourceBundle::Common::EResourceBundleException;
using Quendo::Communication::Common::URLProvider::ResourceBundle::TURLResourceBundle;
using namespace Quendo::System::Utils::Encryption::JWT;

// A folder that stands for the program's, made once per run and removed at its end.
const std::string& programFolder() {
    struct TFolder {
        std::string path;
        TFolder() {
            // A name no other run holds: create_directory answers false for one that exists.
            const std::filesystem::path temporary = std::filesystem::temp_directory_path();
            std::random_device random;
            std::filesystem::path folder;
            do {
                folder = temporary / ("kuvo-fuzz-url-" + std::to_string(random()));
            } while (!std::filesystem::create_directory(folder));
            path = folder.string();
        }
        ~TFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const TFolder folder;
    return folder.path;
}

const std::string& secret() {
    static const std::string recovered =
        Quendo::Common::Utils::Encryption::Password::deobfuscatePassword(
            KUVO_URL_CONFIG_OBFUSCATED_SECRET, KUVO_URL_CONFIG_DERIVATION_TEXT_1,
            KUVO_URL_CONFIG_DERIVATION_TEXT_2);
    return recovered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string payload(Quendo::Fuzzing::asText(data, size));
    std::string token;
    try {
        token = TJSONWebToken().buildJWTFromJSON(payload, eJWT_ALGORITHM::JWT_ALGORITHM_HS256,
                                                 secret());
    } catch (const EJSONWebTokenException&) {
        return 0;  // an empty payload
    }
    {
        std::ofstream file(std::filesystem::path(programFolder()) / "url.fuzz.config",
                           std::ios::binary | std::ios::trunc);
        file << token;
        FUZZ_CHECK(file.good());
    }
    TURLResourceBundle bundle(programFolder());
    try {
        for (const std::string& key : bundle.getKeys()) {
            FUZZ_CHECK(bundle.containsKey(key));
            bundle.getString(key);
        }
    } catch (const EResourceBundleException&) {
    }
    return 0;
}
