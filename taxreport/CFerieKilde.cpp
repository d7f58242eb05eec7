#include "taxreport/CFerieKilde.h"

#include "platform/Text.h"

namespace
{
std::shared_ptr<IFerieKilde>& Kilde()
{
    static std::shared_ptr<IFerieKilde> kilde;
    return kilde;
}
} // namespace

namespace taxreport
{
void SetFerieKilde(std::shared_ptr<IFerieKilde> kilde)
{
    Kilde() = std::move(kilde);
}

std::shared_ptr<IFerieKilde> GetFerieKilde()
{
    return Kilde();
}

std::string FormatOptjeningsaar(int aar)
{
    if (aar <= 2018)
        return platform::text::Format("%d", aar);
    if (aar == 2019)
        return "2019 (1.1-31.8)";
    if (aar == 9999)
        return "9999 (1.9.19-31.8.20)";
    return platform::text::Format("%d (1.9.%.2d-31.8.%.2d)", aar, aar % 100, (aar + 1) % 100);
}
} // namespace taxreport
