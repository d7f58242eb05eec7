/*
 * Draws the transfer request to the bank from top to bottom: sender, bank address, request text,
 * payment table, total and signature. The vertical position is kept in the CUdskrift object, so
 * the order of the calls is the layout. The page number is passed along by reference through the
 * printing calls. Nothing is filtered or sorted here; the lines appear as the caller gives them.
 */
#include "payments/BankBrev.h"

#include "data/CBeloebFormat.h"
#include "data/Numre.h"
#include "platform/Text.h"
#include "print/CUdskrift.h"

namespace text = platform::text;

void SkrivBankBrev(CUdskrift& u, int& page, int toOutput, const BankBrevData& d)
{
    const CFirmaData& f = d.firma;
    // Has to precede the address position below, which subtracts the top margin in force.
    if (d.brevhoved != 0)
        u.SetTopMargin(d.brevhoved);
    if (toOutput != -1 && page == 1 && d.foldestreg != 0)
        u.PrintFoldMark(d.foldestreg);
    // The window's edges are measured from the paper's edge, while printing counts from the
    // margins, hence the subtraction.
    const int x = u.MmToDeviceX(d.xRude) - u.GetLeftMargin();
    const int y = u.MmToDeviceY(d.yRude) - u.GetTopMargin();

    // Plain paper: the sender at the top left.
    if (d.brevhoved == 0)
    {
        u.SetSingleLineSpacing();
        u.SetTabStops(0, nullptr);
        u.PrintLine("SE-nr: " + numre::FormatSeNr(d.seNr) + "\t" + d.idag.Format("%d/%m %Y"),
                    page, toOutput);
        u.PrintLine(f.navn, page, toOutput);
        u.PrintLine(f.adresse1, page, toOutput);
        if (!f.adresse2.empty())
            u.PrintLine(f.adresse2, page, toOutput);
        u.PrintLine(f.postnr_by, page, toOutput);
        if (!f.telefon.empty())
            u.PrintLine("Tlf. " + numre::FormatSeNrIf8(f.telefon), page, toOutput);
    }
    u.SetNormalLineSpacing();
    // Jumps to the envelope window, however many sender lines were printed above.
    u.SetY(y);
    for (const std::string* linje : {&f.bank, &f.bank_vej, &f.bank_by})
        u.PrintLine(*linje, page, toOutput, x);

    u.LineFeed(4, page);
    u.SetTabStops({u.GetPrintableWidth()});
    // medPension only picks the wording; the caller must see that it agrees with the lines given.
    const char* anmodning =
        d.medPension ? "Følgende løn- og pensionsbeløb bedes overført fra regnr %s kontonr %s til "
                       "de respektive konti:\t"
                     : "Følgende lønbeløb bedes overført fra regnr %s kontonr %s til de "
                       "respektive lønkonti:\t";
    u.PrintLine(text::Format(anmodning, f.regnr.c_str(), f.konto.c_str()), page, toOutput, 0, -1,
                true);

    u.LineFeed(1, page);
    // Column widths are measured on sample texts, so they follow the font in use.
    const int w1 = u.GetTextWidth("Reg.nr. ");
    const int w2 = u.GetTextWidth("0123456789  ");
    const int w3 = u.GetTextWidth("22/22 2002  ");
    const int w4 = u.GetTextWidth(" 1.123.456,00");
    // The name column gets what the others leave: with a width of 1000 and w1 to w4 of 100, 150,
    // 150 and 200, t1 is 400 and the stops are 400, 500 and 650.
    const int t1 = u.GetPrintableWidth() - w4 - w3 - w2 - w1;
    u.SetTabStops({t1, t1 + w1, t1 + w1 + w2});
    u.PrintLine("Navn\tReg.nr.\tKonto\tDisp.dato\tBeløb", page, toOutput);
    u.LineFeed(1, page);
    CBeloebFormat beloeb;
    double total = 0.0;
    for (const auto& l : d.linjer)
    {
        u.PrintLine(l.navn + "\t" + l.regNr + "\t" + l.konto + "\t" + l.disp.Format("%d/%m %Y") +
                        "\t" + beloeb.Format(l.beloeb),
                    page, toOutput);
        total += l.beloeb;
    }
    u.LineFeed(1, page);
    u.SetTabStops(0, nullptr);
    u.PrintLine("Ialt\t" + beloeb.Format(total), page, toOutput);
    if (!f.underskrift.empty())
    {
        // Six is the height of the closing: two lines fed, the greeting, two more fed and the
        // name.
        u.CheckPageBreak(page, 6);
        u.LineFeed(2, page);
        u.PrintLine("Med venlig hilsen", page, toOutput);
        u.LineFeed(2, page);
        u.PrintLine(f.underskrift, page, toOutput);
    }
    u.ReleaseFonts();
}
