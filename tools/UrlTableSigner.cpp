// kuvo-url-sign: prepares URL tables for kuvo-online-check and the wizard.
//
//   kuvo-url-sign --out FILE TABLE.json
//       Signs the table (a JSON array of objects, each with one member: table key
//       and address) with the verification secret of this build and writes the
//       token to FILE. The build makes the embedded table this way; an
//       administrator makes a deployment's url.<name>.config the same way.
//   kuvo-url-sign --obfuscate
//       Reads a new verification secret from standard input (one line) and prints
//       its obfuscated form under this build's derivation texts, for the build
//       setting KUVO_URL_CONFIG_OBFUSCATED_SECRET.
//
// The secret is recovered from its obfuscated form in memory only; it is never
// printed or written. Exit codes: 0 done, 1 failed, 2 wrong call.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/security/JWT.h"
#include "framework/security/Password.h"
#include "framework/security/Wipe.h"

namespace {

using Quendo::Common::Utils::Encryption::Password::deobfuscatePassword;
using Quendo::Common::Utils::Encryption::Password::obfuscatePassword;
using Quendo::System::Utils::Encryption::JWT::eJWT_ALGORITHM;
using Quendo::System::Utils::Encryption::JWT::TJSONWebToken;
using Quendo::System::Utils::Encryption::Wipe::TWipeOnExit;

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

const char* const USAGE =
    "usage: kuvo-url-sign --out FILE TABLE.json\n"
    "       kuvo-url-sign --obfuscate    (reads the new secret from standard input)\n";

struct TFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TFailure("cannot open " + path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw TFailure("cannot read " + path);
    return content;
}

// The table in the compact form that goes into the token, after the checks the
// program makes when it reads one.
std::string compactTable(const std::string& source, const std::string& path) {
    nlohmann::ordered_json table;
    try {
        table = nlohmann::ordered_json::parse(source);
    } catch (const nlohmann::json::exception& e) {
        throw TFailure(path + " is not valid JSON: " + e.what());
    }
    if (!table.is_array()) throw TFailure(path + ": the table must be a JSON array");
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& element = table[i];
        const std::string where = path + ": element " + std::to_string(i + 1);
        if (!element.is_object() || element.size() != 1) {
            throw TFailure(where + " must be an object with one member (key and address)");
        }
        if (element.begin().key().empty()) throw TFailure(where + " has an empty key");
        if (!element.begin().value().is_string())
            throw TFailure(where + ": the address must be a text");
    }
    return table.dump();
}

// Written beside the target and renamed, so that no half-written table is left.
void writeFile(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            throw TFailure("cannot write " + temporary);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw TFailure("cannot write " + path);
    }
}

int sign(const std::string& out, const std::string& tablePath) {
    const std::string payload = compactTable(readFile(tablePath), tablePath);
    std::string secret =
        deobfuscatePassword(KUVO_URL_CONFIG_OBFUSCATED_SECRET, KUVO_URL_CONFIG_DERIVATION_TEXT_1,
                            KUVO_URL_CONFIG_DERIVATION_TEXT_2);
    const TWipeOnExit wipeSecret(secret);
    writeFile(out, TJSONWebToken().buildJWTFromJSON(payload, eJWT_ALGORITHM::JWT_ALGORITHM_HS256,
                                                    secret));
    return 0;
}

int obfuscate() {
    std::string secret;
    const TWipeOnExit wipeSecret(secret);
    std::getline(std::cin, secret);
    if (!secret.empty() && secret.back() == '\r') secret.pop_back();
    if (secret.empty()) throw TFailure("no secret on standard input");
    std::cout << obfuscatePassword(secret, KUVO_URL_CONFIG_DERIVATION_TEXT_1,
                                   KUVO_URL_CONFIG_DERIVATION_TEXT_2)
              << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 1 && args[0] == "--obfuscate") return obfuscate();
        if (args.size() == 3 && args[0] == "--out") return sign(args[1], args[2]);
    } catch (const std::exception& e) {
        std::cerr << "kuvo-url-sign: " << e.what() << "\n";
        return EXIT_FAILED;
    }
    std::cerr << USAGE;
    return EXIT_USAGE;
}
