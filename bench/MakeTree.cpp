// Generates a synthetic folder tree for the benchmarks: FILES files in folders of
// PER_FOLDER files (100 unless given), eight sub-folders per folder, breadth first, names with a
// mix of office, media, program and archive extensions. Files are sparse (ftruncate), so a tree of
// any apparent size needs little disk space.
//
//   kuvo-bench-make-tree DIR [FILES [PER_FOLDER]]      (default 300000 files)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

namespace {

constexpr const char* kExtensions[] = {
    "docx", "xlsx", "pdf", "jpg", "png", "txt", "dat", "mp4", "zip", "exe",
    "dll",  "tmp",  "ini", "log", "bak", "xml", "csv", "msg", "odt", "mp3",
};
constexpr int kSubFolders = 8;

bool makeFile(const std::string& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [FILES [PER_FOLDER]]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const long total = argc > 2 ? std::atol(argv[2]) : 300000;
    const long filesPerFolder = argc > 3 ? std::max(1L, std::atol(argv[3])) : 100;
    if (::mkdir(root.c_str(), 0755) != 0) {
        std::perror(root.c_str());
        return 1;
    }
    std::uint64_t seed = 42;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 33;
    };

    std::deque<std::string> folders{root};
    long files = 0;
    long folderCount = 1;
    while (files < total && !folders.empty()) {
        const std::string folder = folders.front();
        folders.pop_front();
        for (long i = 0; i < filesPerFolder && files < total; ++i, ++files) {
            const char* ext = kExtensions[next() % std::size(kExtensions)];
            const std::string name = folder + "/Datei " + std::to_string(files) + "." + ext;
            if (!makeFile(name, next() % (8u << 20))) {
                std::perror(name.c_str());
                return 1;
            }
        }
        // Only as many folders as the files fill, so no folder stays empty.
        for (int i = 0; i < kSubFolders && folderCount * filesPerFolder < total;
             ++i, ++folderCount) {
            const std::string sub = folder + "/Ordner " + std::to_string(folderCount);
            if (::mkdir(sub.c_str(), 0755) != 0) {
                std::perror(sub.c_str());
                return 1;
            }
            folders.push_back(sub);
        }
    }
    std::printf("%ld files in %ld folders below %s\n", files, folderCount, root.c_str());
    return 0;
}
