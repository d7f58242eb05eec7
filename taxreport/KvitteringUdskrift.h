#pragma once

#include "taxreport/CKvitteringLaeser.h"

#include "platform/DateTime.h"

#include <vector>

class CUdskrift;

namespace kvittering
{
/// The one-page printout of the OCR payment lines, laid out on the report writer.
void UdskrivOcrLinier(CUdskrift& u, int& page, int toOutput, const std::vector<OcrLinje>& ocr,
                      const platform::CDateTime& idag);
} // namespace kvittering
