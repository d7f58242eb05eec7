#include "data/CSettings.h"
#include "platform/CArchive.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes as "settings.dat": a read either succeeds or throws the archive's own
    // exception; what was read is written again and read back.
    CSettings settings;
    settings.SetDefaults();
    try
    {
        platform::CArchive in(std::string(reinterpret_cast<const char*>(data), size));
        settings.Serialize(in);
    }
    catch (const platform::CArchiveException&)
    {
        return 0;
    }
    platform::CArchive out;
    settings.Serialize(out);
    CSettings again;
    platform::CArchive back(out.Bytes());
    again.Serialize(back);
    return 0;
}
