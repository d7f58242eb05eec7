/*
 * Reads the input as a receipt twice, with bLet off and on, and takes the copied amount of each
 * OCR line found.
 */
#include "taxreport/CKvitteringLaeser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool bLet : {false, true})
    {
        const kvittering::Resultat r = kvittering::Laes(bytes, bLet);
        for (const kvittering::OcrLinje& ocr : r.ocr)
            (void)ocr.KopiBeloeb();
    }
    return 0;
}
