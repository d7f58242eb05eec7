/*
 * Sums a company's AM contribution and A-tax per calendar month and prints a year of them. The
 * constructor does all the reading: it goes through the pay rows and adds each row's two amounts
 * to three cells of m_beloeb, one per date basis. After that Get only looks up cells, and Udskriv
 * builds its twelve lines and the totals from Get, so pay rows changed later do not show in an
 * existing object.
 */
#include "taxreport/CToldSkatBeloeb.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "employees/CTFCache.h"
#include "print/CUdskrift.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

using platform::CDateTime;

CToldSkatBeloeb::CToldSkatBeloeb(CLoenDatabase* database, const std::string& seNr)
{
    CMedarbejdereTabel tabel(database);
    const std::string sql = tabel.TableSql("select * from %s where se_nr = ? and slutdato > 0");
    CTFCache cache(database, sql, {seNr}, true);
    const Laeseudfald udfald = tabel.Laes(sql, {seNr}, false).ForHver([&](CTabelRecordset&) {
        CMedarbejderData m;
        tabel.ReadRow(m, &cache);
        // A row needs both dates; every year counts.
        if (m.slutdato.GetOleDate() == 0.0 || m.dispdato.GetOleDate() == 0.0)
            return;
        const double am = m.fv_beskat_ambi + m.fv_ubeskat_ambi + m.bogf_ambi_ferie +
                          m.sh_beskat_ambi + m.sh_ubeskat_ambi + m.ambi + m.mpf + m.mp;
        const double aSkat = m.fv_beskat_a_skat + m.fv_ubeskat_a_skat + m.bogf_ferie_a_skat +
                             m.sh_beskat_a_skat + m.sh_ubeskat_a_skat + m.a_skat;
        // The row's own date under basis 0. A row with end date 31 January, disposition date 1
        // February and brugdisp set adds to January under basis 1 and to February under bases 0
        // and 2.
        const CDateTime& egen = m.brugdisp ? m.dispdato : m.slutdato;
        const CDateTime* datoer[3] = {&egen, &m.slutdato, &m.dispdato};
        for (int basis = 0; basis < 3; ++basis)
        {
            // The index creates a missing cell with both amounts at 0, so the additions below need
            // no test for the first row of a month.
            Maaned& celle =
                m_beloeb[{basis, datoer[basis]->GetYear(), datoer[basis]->GetMonth()}];
            celle.am += am;
            celle.aSkat += aSkat;
        }
    });
    // The amounts of the rows read are shown, said to be short.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
}

CToldSkatBeloeb::Maaned CToldSkatBeloeb::Get(int basis, int aar, int maaned) const
{
    // The index operator would insert a missing cell, which this const method cannot do; a month
    // without rows comes back as zeros.
    const auto it = m_beloeb.find({basis, aar, maaned});
    return it == m_beloeb.end() ? Maaned{} : it->second;
}

std::string CToldSkatBeloeb::AmTekst(int aar, int maaned)
{
    return aar < 2004 || (aar == 2004 && maaned < 7) ? "AM + SP-bidrag" : "AM-bidrag";
}

std::string CToldSkatBeloeb::AmTekstUdskrift(int aar)
{
    // The printout has one heading over twelve months, so all of 2004 gets the older label, though
    // AmTekst switches at July.
    return aar < 2005 ? "AM + SP-bidrag" : "AM-bidrag";
}

void CToldSkatBeloeb::Naeste(int& aar, int& maaned)
{
    // Steps from 12/2024 to 1/2025; the month passed in must already be 1 to 12.
    if (++maaned > 12)
    {
        maaned = 1;
        ++aar;
    }
}

void CToldSkatBeloeb::Forrige(int& aar, int& maaned)
{
    if (--maaned < 1)
    {
        maaned = 12;
        --aar;
    }
}

void CToldSkatBeloeb::Udskriv(CUdskrift& u, int& page, int toOutput, int basis, int aar,
                              int maaned, const std::string& firmaLinje,
                              const CDateTime& idag) const
{
    CBeloebFormat format;
    const int halv = u.GetPrintableWidth() / 2;
    const int trekvart = u.GetPrintableWidth() * 3 / 4;
    // Prints one table line in three calls. The first two pass a tab position and stay on the
    // line; the last passes -1 and ends it.
    auto linje = [&](const std::string& a, const std::string& b, const std::string& c) {
        u.PrintLine(a, page, toOutput, 0, halv);
        u.PrintLine("\t" + b, page, toOutput, 0, trekvart);
        u.PrintLine("\t" + c, page, toOutput, 0, -1);
    };
    u.PrintLine("Indberetningsbeløb til Skat\tudskrevet " + idag.Format("%d/%m %Y"), page,
                toOutput);
    u.LineFeed(1, page);
    u.SelectBoldFont();
    u.PrintLine(firmaLinje, page, toOutput);
    u.SelectNormalFont();
    u.LineFeed(2, page);
    linje("\t" + AmTekstUdskrift(aar), "A-skat", "ialt");
    u.LineFeed(1, page);
    double sumAm = 0.0;
    double sumASkat = 0.0;
    for (int m = 1; m <= 12; ++m)
    {
        const Maaned b = Get(basis, aar, m);
        if (m == maaned)
        {
            u.LineFeed(0.3, page);
            u.SelectBoldFont();
        }
        linje(platform::text::Format("%d  %s\t", m, datoer::GetMaanedNavn(m - 1).c_str()) +
                  format.Format(b.am),
              format.Format(b.aSkat), format.Format(b.am + b.aSkat));
        if (m == maaned)
        {
            u.LineFeed(0.3, page);
            u.SelectNormalFont();
        }
        sumAm += b.am;
        sumASkat += b.aSkat;
    }
    u.LineFeed(1, page);
    linje(platform::text::Format("Total for %d\t", aar) + format.Format(sumAm),
          format.Format(sumASkat), format.Format(sumAm + sumASkat));
    u.ReleaseFonts();
}
