/*
 * Writes the input under one of five file names in a temporary folder and runs the reader that
 * belongs to that name. The folder is made once per process and used again by each run, so the
 * files of earlier runs are removed first.
 */
#include "companies/KestrupFiler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{

/// One private folder for the run, holding the file being read.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // literal.
        std::string templ = (fs::temp_directory_path() / "kestrup-fuzz-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            std::abort();
        return fs::path(templ);
    }();
    return folder;
}

} // namespace

// The first byte chooses the Kestrup file; the rest is its content, read by the reader of that
// file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char* const kNavne[] = {"FIRMAER.DAT", "ATP_AUD.DAT", "regkonto.txt",
                                         "afdeling.dat", "tilfra.bgf"};
    // The 5 must match the number of names above, and the order of the names must match the cases
    // of the switch.
    const int valg = data[0] % 5;
    const fs::path& folder = Folder();
    // Removing a file that does not exist is no error, so the first run passes here as well.
    for (const char* navn : kNavne)
        fs::remove(folder / navn);
    {
        // The stream lives in a block of its own: its destructor flushes and closes the file
        // before a reader opens it.
        std::ofstream out(folder / kNavne[valg], std::ios::binary);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    kestrup::CLaeser laeser;
    CFirmaSettings firma("12345678");
    std::string regnr;
    std::string konto;
    switch (valg)
    {
    case 0:
        (void)laeser.ReadFirmaer(folder);
        break;
    case 1:
        (void)laeser.ReadAtpAud(folder);
        break;
    case 2:
        kestrup::ReadRegKonto(folder, regnr, konto);
        break;
    case 3:
        kestrup::ReadAfdelinger(folder, firma);
        break;
    default:
        kestrup::ReadTilFra(folder, firma);
        break;
    }
    return 0;
}
