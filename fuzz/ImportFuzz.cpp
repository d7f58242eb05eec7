/*
 * Builds an import format from the leading bytes, lets LaesTekst split the remaining bytes into
 * lines, and then asks each line for each value kind with the getter that fits the kind's class.
 * The values are discarded; only reading them matters.
 */
#include "data/CImportLoenSettings.h"
#include "payentry/CImportFil.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The first bytes choose the import format (separator, code page, fields with their kind,
// format and enclosure); the rest is the import file, read and then valued field by field.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The flags and the field count below take two bytes without a further check.
    if (size < 2)
        return 0;
    CImportLoenSettings format;
    format.bKomma = (data[0] & 1) != 0;
    format.bAnsi = (data[0] & 2) != 0;
    // Gives 1 to 12 fields: a byte of 25 gives 1 + 25 % 12 = 2.
    const std::size_t felter = 1 + data[1] % 12;
    std::size_t pos = 2;
    // A field takes three bytes. When fewer are left the loop stops early, so the format can have
    // fewer fields than felter, even none.
    for (std::size_t i = 0; i < felter && pos + 3 <= size; ++i, pos += 3)
    {
        auto felt = std::make_unique<CImportLoenFeltSettings>();
        // The lowest value is -1, as in the kind loop below.
        felt->iVaerdi = static_cast<int>(data[pos] % (importfil::kAntalVaerdier + 1)) - 1;
        felt->iFormat = static_cast<int>(data[pos + 1] % 12) - 1;
        felt->iOmslut = data[pos + 2] % 3;
        felt->sTekst1 = "JA";
        felt->sTekst2 = "NEJ";
        format.felter.push_back(std::move(felt));
    }
    // pos cannot pass size: it starts at 2 and moves on only when three more bytes exist.
    const std::string bytes(reinterpret_cast<const char*>(data) + pos, size - pos);
    std::vector<ImportLinie> linjer;
    std::string fejl;
    if (!importfil::LaesTekst(bytes, format, linjer, fejl))
        return 0;
    for (const ImportLinie& linje : linjer)
    {
        // Kinds that no field of the format carries are asked for too.
        for (int kind = -1; kind < importfil::kAntalVaerdier; ++kind)
        {
            switch (importfil::Klasse(kind))
            {
            case ImportKlasse::Dato:
                (void)importfil::DatoVaerdi(linje, format, kind);
                break;
            case ImportKlasse::Beloeb:
                (void)importfil::RaatBeloeb(linje, format, kind);
                (void)importfil::TalVaerdi(linje, format, kind);
                break;
            case ImportKlasse::Type:
            case ImportKlasse::JaNej:
                (void)importfil::TalVaerdi(linje, format, kind);
                break;
            default:
                (void)importfil::TekstVaerdi(linje, format, kind);
                break;
            }
        }
    }
    return 0;
}
