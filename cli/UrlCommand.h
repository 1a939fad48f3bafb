#pragma once
// kuvo-online-check --url: what support staff need to check a deployment's URL
// table.
//
//   --url KEY  prints the address that the wizard's link for KEY opens. KEY is a
//              member of the customer-area group (FAQKuvoOnline, in any letter
//              case) or a raw table key (KundenFAQKuvoOnline, URL.Stage.Name).
//   --url      lists the table in use: where it comes from (the file beside the
//              program, the installation folder's file or the built-in table),
//              then each key with its address.
// The address comes from the URL provider exactly as the wizard asks for it.
//
// Standard output receives the address or the list, as text (addresses escaped as
// names are, DisplayText.h) or with --json as one JSON object:
//   --url KEY:  {"key", "url"}
//   --url:      {"source": {"kind": "programFolder" | "installationFolder" |
//                "builtIn", "path" (null for the built-in table)},
//                "entries": [{"key", "url"}]}
// An error prints on standard error, each line after "kuvo-online-check: ", a
// German line naming what failed and why, then each distinct cause of the error's
// chain once after "Ursache: " (the provider's English texts), and gives
// EXIT_CODE_URL_FAILED.
//
// Runs on the calling thread.

#include <ostream>
#include <string>

namespace Quendo::KuvoOnlineCheck::CLI::UrlCommand {

inline constexpr int EXIT_CODE_URL_OK = 0;
inline constexpr int EXIT_CODE_URL_FAILED = 1;

// key: the argument of --url; empty for the list. json: --json was given.
int runUrlCommand(const std::string& key, bool json, std::ostream& out, std::ostream& err);

}  // namespace Quendo::KuvoOnlineCheck::CLI::UrlCommand
