#pragma once
// One filter rule, built from its values or from a rule object of a filter document.
//
// A rule tests the file or folder name (the last path component), or the whole path
// when FFullPathMatchOnly is set, after the path has been moved from the installation
// folder (topDirBase) to "C:\Quendo\" (CanonicalPath.h). A name test answers true only
// when ApplyToDir or ApplyToFile is set; the flags do not look at what the path is.
// Wildcard rules (START_WITH, END_WITH, CONTAIN) turn each pattern into a mask
// (WildcardMask.h); a CUSTOM rule joins its patterns into one anchored, case-insensitive
// regular expression. Masks and the expression are built once, in the constructor.
//
// Errors: construction raises ERegularExpressionError when a CUSTOM rule's patterns do
// not compile, naming the rule and the pattern (the offset counts in that pattern);
// CreateFromJson raises the JSON reader's exceptions for a text that is not JSON or a
// value of the wrong type; isMatch raises Common::EArgumentException for a path
// holding NUL, and ERegularExpressionError naming the rule and the text when a
// match reaches the expression's bounds (a pattern that backtracks without end).
// Without a logger (an empty pointer), messages go to a null logger.
//
// Immutable after construction; isMatch may run on any number of threads.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculation/filter/CanonicalPath.h"
#include "calculation/filter/Interfaces.h"
#include "calculation/filter/WildcardMask.h"
#include "framework/lang/RegularExpression.h"
#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterItem {

using Common::eFilterPatternType;
using Common::eFilterType;
using Interfaces::IFilterItem;
using TLoggerRef = std::shared_ptr<
    Quendo::System::Logging::Logging::ILogger<Quendo::System::Logging::Common::TLogItem>>;

// The alternatives of a CUSTOM rule's combined expression, one group per pattern and
// without anchors: the expression is "^(?:" + alternatives + ")\z".
std::string customAlternatives(const std::vector<std::string>& patterns);

class TFilterItem final : public IFilterItem {
public:
    // An empty topDirBase means the application base folder, or "C:\Quendo\" when none
    // is known.
    TFilterItem(eFilterType fltType, std::string name, eFilterPatternType patternType,
                bool applyToDir, bool applyToFile, bool fullPathMatchOnly,
                std::vector<std::string> filterPatterns, const std::string& topDirBase,
                TLoggerRef logger);

    // A rule from the text of one rule object. Keys missing (or null) read as false, an
    // empty text or an empty list; a "Type" other than the four known ones means CUSTOM.
    static std::shared_ptr<IFilterItem> CreateFromJson(const std::string& json,
                                                       const std::string& topDirBase,
                                                       TLoggerRef logger);
    // The same from a parsed rule object.
    static std::shared_ptr<IFilterItem> CreateFromJson(const nlohmann::json& jsonObj,
                                                       const std::string& topDirBase,
                                                       TLoggerRef logger);

    eFilterType getFltType() const override { return FFltType; }
    const std::string& getName() const override { return FName; }
    eFilterPatternType getPatternType() const override { return FPatternType; }
    bool getApplyToDir() const override { return FApplyToDir; }
    bool getApplyToFile() const override { return FApplyToFile; }
    bool getFullPathMatchOnly() const override { return FFullPathMatchOnly; }
    const std::vector<std::string>& getFilterPatterns() const override { return FFilterPatterns; }
    bool isMatch(std::string_view filepath) const override;

    // isMatch for a caller that asks many rules about one path: filepath is known to
    // hold no NUL, and name is getPath().nameOf(filepath), taken once for all rules that
    // share an equal getPath().
    bool matches(std::string_view filepath, std::string_view name) const;
    const CanonicalPath::TCanonicalPath& getPath() const noexcept { return FPath; }
    // The masks matches() tries on a name, in pattern order (empty for a CUSTOM rule).
    const std::vector<WildcardMask::TWildcardMask>& getNameMasks() const noexcept { return FMasks; }

    // The pattern by which isMatch answers true for filepath: the first pattern whose
    // mask passes the tested text, or for a CUSTOM rule the first whose expression
    // alone matches it (the alternative the combined expression takes). Empty when
    // the rule does not match. Compiles expressions on each call: for explanations,
    // not for walks.
    std::optional<std::string> getMatchingPattern(std::string_view filepath) const;

private:
    bool passes(std::string_view text, bool rooted) const;
    // The text matches() tests, and whether it is a rooted path; empty when the rule
    // tests no text (no flag set).
    std::optional<std::pair<std::string_view, bool>> testedText(std::string_view filepath) const;

    eFilterType FFltType;
    std::string FName;
    eFilterPatternType FPatternType;
    bool FApplyToDir;
    bool FApplyToFile;
    bool FFullPathMatchOnly;
    std::vector<std::string> FFilterPatterns;
    std::string FTopDirBase;
    TLoggerRef FLogger;
    std::unique_ptr<Quendo::System::RegularExpressions::TRegularExpression> FFilterRegex;

    CanonicalPath::TCanonicalPath FPath;
    // Masks for names and other texts that are not rooted paths, and for rooted paths
    // (END_WITH and CONTAIN rules that apply to folders give those no leading "*").
    std::vector<WildcardMask::TWildcardMask> FMasks;
    std::vector<WildcardMask::TWildcardMask> FRootedMasks;
};

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterItem
