#include "data/FilBesked.h"

std::string MedFilensPlacering(const std::string& besked, const std::filesystem::path& fil)
{
    std::error_code ec;
    const std::filesystem::path fuld = std::filesystem::absolute(fil, ec);
    return besked + "\n\nFilen ligger her:\n" + (ec ? fil : fuld).string();
}
