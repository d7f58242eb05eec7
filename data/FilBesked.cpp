/*
 * Builds the Danish texts that end a file run, telling where the file lies or that nothing was
 * found, and shows the latter in an information box.
 */
#include "data/FilBesked.h"

#include "platform/MessageHook.h"

std::string MedFilensPlacering(const std::string& besked, const std::filesystem::path& fil)
{
    // With an error_code a failed lookup does not throw; the path is then shown as it was given.
    std::error_code ec;
    const std::filesystem::path fuld = std::filesystem::absolute(fil, ec);
    return besked + "\n\nFilen ligger her:\n" + (ec ? fil : fuld).string();
}

std::string IntetFundet(const std::string& hvad, const std::string& ikkeDannet)
{
    // A list that ends its last line is followed by an empty line.
    return hvad + (hvad.ends_with('\n') ? "\n" : " ") + ikkeDannet;
}

bool FandtNoget(std::size_t antal, const std::string& hvad, const std::string& ikkeDannet)
{
    if (antal > 0)
        return true;
    platform::ui::Message(IntetFundet(hvad, ikkeDannet), platform::ui::Buttons::Ok,
                          platform::ui::Icon::Information, "Information");
    return false;
}
