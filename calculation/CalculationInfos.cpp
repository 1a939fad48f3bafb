/*
 * Supplies the extension lists and rates from which TCalculationStrategy builds its look-up
 * structures once, in its constructor.
 */
#include "calculation/CalculationInfos.h"

namespace Quendo::KuvoOnlineCheck::CalculationInfos {

using Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary;

// Entries are compared with the end of the lower-cased extension, so they must be lower case and
// also catch longer ones: ".axml" ends in "xml" and gets the office rate.
std::vector<std::string> TCalculationInfos::GetOfficeExtensions() {
    return {"docm", "dotx", "dotm",   "dot",  "xps",  "xlsm",  "xlsb",  "xml",  "xlt",
            "xlam", "xla",  "vsd",    "vss",  "vst",  "vdx",   "vsx",   "vtx",  "vxd",
            "vxx",  "one",  "onepkg", "pptx", "pptm", "ppt",   "potx",  "potm", "pot",
            "ppsx", "ppsm", "pps",    "ppam", "ppa",  "accdb", "accde", "mdb",  "ade",
            "snp",  "mdw",  "mdz",    "mdt",  "mdn",  "mde",   "mda",   "mat",  "mar",
            "maq",  "mam",  "mad",    "maf",  "ldb",  "dap",   "xsn",   "xsf"};
}

// Tested after the office list, so an extension that fits both gets the office rate.
std::vector<std::string> TCalculationInfos::GetPictMMExtensions() {
    return {"jpg", "jpeg", "tif", "tiff", "gif", "png", "ico",  "wdp", "avi", "mpg", "mpeg",
            "mkv", "mp3",  "ogg", "wma",  "wmv", "wav", "midi", "mod", "vob", "mp2", "mp4"};
}

std::shared_ptr<TRateDictionary> TCalculationInfos::GetCompRates() {
    // None of the plain keys fits one of the four expressions, so their order changes no rate at
    // present. An overlapping new key would make the first one in dictionary order win.
    return TManagedDictionary<std::string, double>::Create(
        std::vector<std::pair<std::string, double>>{
            {".acs", 0.97}, {".adt", 0.2},  {".adi", 0.2},     {".adm", 0.22},   {".afo", 0.99},
            {".azi", 0.92}, {".bmp", 0.53}, {".cfg", 0.35},    {".csv", 0.1},    {"", 0.27},
            {".db", 0.1},   {".doc", 0.2},  {".docx", 0.2},    {"\\.ds.*", 0.4}, {".ini", 0.85},
            {".inf", 0.45}, {".lip", 0.55}, {"\\.d0.*", 0.45}, {".dat", 0.7},    {".par", 0.15},
            {".pdf", 0.62}, {".px", 0.05},  {".rtf", 0.35},    {".txt", 0.4},    {"\\.xg.*", 0.05},
            {".xls", 0.7},  {".xlsx", 0.7}, {"\\.yg.*", 0.05}, {".zip", 0.91},
        });
}

}  // namespace Quendo::KuvoOnlineCheck::CalculationInfos
