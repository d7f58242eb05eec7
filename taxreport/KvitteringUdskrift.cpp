/*
 * Prints the OCR payment lines as a six-column table under a dated title; the heading and the
 * payment lines go through the same lambda and so share the column positions.
 */
#include "taxreport/KvitteringUdskrift.h"

#include "print/CUdskrift.h"

namespace kvittering
{
void UdskrivOcrLinier(CUdskrift& u, int& page, int toOutput, const std::vector<OcrLinje>& ocr,
                      const platform::CDateTime& idag)
{
    u.SetTabStops(0, nullptr);
    u.PrintLine("OCR-linier for indbetaling til Skat\tUdskrevet " + idag.Format("%d/%m %Y"), page,
                toOutput);
    u.LineFeed(1, page);
    // Each position adds the width of a sample text to the one before, so a column is as wide as
    // its sample and does not follow the actual values.
    const int x1 = u.GetTextWidth("Kortart  ") + u.GetTextWidth("0123456789012345   ");
    const int x2 = x1 + u.GetTextWidth("Kreditornr     ");
    const int x3 = x2 + u.GetTextWidth("100.000.000,00     ");
    const int x4 = x3 + u.GetTextWidth("Periode     ");
    auto linje = [&](const std::string& c0, const std::string& c1, const std::string& c2,
                     const std::string& c3, const std::string& c4, const std::string& c5) {
        // Five prints on one line; only the last advances.
        u.PrintLine(c0 + "\t" + c1, page, toOutput, 0, x1);
        u.PrintLine("\t" + c2, page, toOutput, 0, x2);
        u.PrintLine("\t" + c3, page, toOutput, 0, x3);
        u.PrintLine("\t" + c4, page, toOutput, 0, x4);
        u.PrintLine("\t" + c5, page, toOutput, 0, -1);
    };
    linje("Kortart", "Betalingsident", "Kreditornr", "Beløb", "Periode", "Betalingsdato");
    // With no payment lines the page still gets its title and column headings.
    for (const OcrLinje& l : ocr)
        linje(l.kortart, l.betalingsident, l.kreditornr, l.beloeb, l.periode, l.betalingsdato);
    u.ReleaseFonts();
}
} // namespace kvittering
