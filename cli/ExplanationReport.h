#pragma once
// The texts of kuvo-online-check --why: for each path whether the calculation backs
// it up, and why, in German lines or as JSON. Stateless.

#include <string>
#include <vector>

#include "calculation/PathExplanation.h"

namespace Quendo::KuvoOnlineCheck::CLI::ExplanationReport {

using PathExplanation::TPathExplanation;

// One block per explanation, each ending with an empty line:
//   /srv/quendo/Daten/Fibu/setup.exe
//     Ergebnis: von der Sicherung ausgenommen
//     Quelle: Quendo Ordner (/srv/quendo)
//     Regel: Programm- und Arbeitsdateien (Dateiregel, endet mit), Muster »*.exe«
//     Größe: 976,6 KB (1000000 Bytes)
// given: the paths as the command line named them, one per explanation; the walk's
// path follows in parentheses where it differs. A path that is missing gets the
// line "Ergebnis: nicht gefunden".
std::string formatExplanationsText(const std::vector<std::string>& given,
                                   const std::vector<TPathExplanation>& explanations);

// A JSON object {"schemaVersion", "explanations"}, ending with a line break
// (cli/kuvo-online-check.schema.json); "explanations" holds one object per
// explanation:
//   {"path", "checkedAs", "result" ("counted", "excluded", "notReached", "outside"
//    or "missing"), "folder", "source", "quendo", "rule": {"name", "kind",
//    "patternType", "appliesTo", "pattern"}, "inclusionRule": {...},
//    "notFollowed", "originalBytes", "rate", "rateFactor", "compressedBytes"}
// Members that do not apply are null. Bytes that are not valid UTF-8 are written
// as U+FFFD.
std::string formatExplanationsJson(const std::vector<std::string>& given,
                                   const std::vector<TPathExplanation>& explanations);

}  // namespace Quendo::KuvoOnlineCheck::CLI::ExplanationReport
