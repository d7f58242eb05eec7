#include "data/Filer.h"

#include "platform/ProgramFolder.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace filer
{

namespace
{

// The name a folder or file is shown by: its last component.
std::optional<std::string> DisplayName(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

} // namespace

std::string GetDokumenterParent()
{
    std::string docs = platform::DocumentsFolder().string();
    while (docs.size() > 1 && docs.back() == '/')
        docs.pop_back();
    if (platform::text::Length(docs) <= 8)
        return {};
    const std::size_t slash = docs.rfind('/');
    return slash == std::string::npos ? std::string() : docs.substr(0, slash + 1);
}

bool CreateFolder(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return true;
    // The folders made hold payslips: the user's own, as the program folder is.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool FilesDiffer(const std::string& path1, const std::string& path2)
{
    std::ifstream a(path1, std::ios::binary);
    std::ifstream b(path2, std::ios::binary);
    char bufA[8192];
    char bufB[8192];
    for (;;)
    {
        if (a.is_open())
            a.read(bufA, sizeof bufA);
        if (b.is_open())
            b.read(bufB, sizeof bufB);
        const std::streamsize na = a.is_open() ? a.gcount() : 0;
        const std::streamsize nb = b.is_open() ? b.gcount() : 0;
        if (na != nb || !std::equal(bufA, bufA + na, bufB))
            return true;
        if (na == 0)
            return false;
    }
}

std::string GetVisningsSti(const std::string& path, const std::string& tail)
{
    // From the end, each component is replaced by its display name as far as there is
    // one; a trailing '/' is dropped on the way.
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash + 1 == path.size())
        slash = slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
    if (slash == std::string::npos)
        return path + tail;
    const std::optional<std::string> name = DisplayName(path);
    if (!name)
        return path + tail;
    return GetVisningsSti(path.substr(0, slash), "/" + *name + tail);
}

} // namespace filer
