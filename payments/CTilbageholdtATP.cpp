/*
 * Sums a company's ATP, special pension of sickness benefit and DA-Barsel per quarter of a year,
 * and prints the four quarters. Beregn reads the pay rows and fills the sums, or sets laesefejl
 * when a read fails. Skriv only formats such a result and does not look at laesefejl, so the
 * caller must check it first. The sums are made for all quarters whatever the year; the static
 * year rules decide which of them are printed.
 */
#include "payments/CTilbageholdtATP.h"

#include "data/CSettings.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "print/CUdskrift.h"
#include "statistics/CDABarsel.h"

#include "platform/Text.h"

#include <set>
#include <vector>

using platform::text::Format;

CTilbageholdtATP::CTilbageholdtATP(CLoenDatabase* database, const CSettings& settings)
    : m_database(database), m_settings(settings)
{
}

TilbageholdtATP CTilbageholdtATP::Beregn(const std::string& seNr, int aar) const
{
    TilbageholdtATP t;
    t.aar = aar;
    CMedarbejdereTabel tabel(m_database);
    // Only the employees whose current row is in the scheme count, for the whole year.
    std::vector<CMedarbejderData> rows;
    // Collected from the current rows first, as the year's rows are then tested against it by
    // cpr_nr.
    std::set<std::string> medlemmer;
    if (!tabel.ReadAll(tabel.TableSql("select * from %s where se_nr = ? and (dabarsel = 1 "
                                      "or dabarsel = 2) and nyeste = -1"),
                       {seNr}, rows))
    {
        t.laesefejl = true;
        return t;
    }
    for (const CMedarbejderData& r : rows)
        medlemmer.insert(r.cpr_nr);
    rows.clear();
    if (!tabel.ReadAll(tabel.TableSql("select * from %s where Year(slutdato) = ? and se_nr = ?"),
                       {aar, seNr}, rows))
    {
        t.laesefejl = true;
        return t;
    }
    for (const CMedarbejderData& r : rows)
    {
        // Months 1 to 3 give index 0, and November gives (11 - 1) / 3 = 3, the fourth quarter.
        const auto q = static_cast<std::size_t>((r.slutdato.GetMonth() - 1) / 3);
        if (q > 3)
            continue;
        // A glAtp of exactly -1.0 is a marker and not an amount: the row's ATP is left out, while
        // its other two sums still count.
        if (r.glAtp != -1.0)
            t.atp[q] += r.atp + r.glAtp;
        t.mpsyg[q] += r.mpsyg;
        if (medlemmer.count(r.cpr_nr) != 0)
            t.daBarsel[q] += CDABarsel::GetDABarselBidrag(r, m_settings);
    }
    // The employee's share is a third of the ATP contribution.
    for (double& a : t.atp)
        a *= 3;
    return t;
}

bool CTilbageholdtATP::DaBarselIndfoert(int aar, int kvartal)
{
    // The scheme starts in the middle of a year: false for the second quarter of 2005, true for
    // the third.
    return kvartal <= 2 ? aar >= 2006 : aar >= 2005;
}

bool CTilbageholdtATP::SaerligPension(int aar, int kvartal)
{
    // Ends after the second quarter of 2004. From the third quarter of 2004 through the second of
    // 2005, Skriv therefore prints neither this line nor the DA-Barsel line.
    return kvartal <= 2 ? aar <= 2004 : aar <= 2003;
}

std::string CTilbageholdtATP::Betalingsdato(int aar, int kvartal)
{
    if (aar >= 2024)
        return {};
    // Indexed by kvartal - 1 without a check, so kvartal must be 1 to 4. The fourth quarter falls
    // due in the next year: for 2023 it gives 7. februar 2024.
    static const char* const maaneder[] = {"maj", "august", "november", "februar"};
    return Format("Seneste indbetalingsdato: 7. %s %d", maaneder[kvartal - 1],
                  kvartal == 4 ? aar + 1 : aar);
}

void CTilbageholdtATP::Skriv(CUdskrift& u, int& page, int toOutput, const TilbageholdtATP& t,
                             const std::string& firmaNavn, const platform::CDateTime& idag)
{
    CBeloebFormat fmt;
    u.SelectBoldFont();
    u.PrintLine(t.aar < 2005
                    ? Format("Tilbageholdt ATP og særlig pension af sygedagpenge for %d", t.aar)
                    : Format("Tilbageholdt ATP og DA-Barsel for %d", t.aar),
                page, toOutput);
    u.SelectNormalFont();
    u.LineFeed(1, page);
    u.PrintLine(Format("Firma: %s", firmaNavn.c_str()), page, toOutput);
    u.LineFeed(2, page);
    for (int k = 1; k <= 4; ++k)
    {
        const auto i = static_cast<std::size_t>(k - 1);
        u.PrintLine(Format("%d. kvartal", k), page, toOutput);
        u.PrintLine(Format("ATP til indbetaling for %d. kvartal %d\t%s", k, t.aar,
                           fmt.Format(t.atp[i]).c_str()),
                    page, toOutput);
        if (SaerligPension(t.aar, k))
            u.PrintLine(Format("Særlig pension af sygedagpenge for %d. kvartal\t%s", k,
                               fmt.Format(t.mpsyg[i]).c_str()),
                        page, toOutput);
        if (DaBarselIndfoert(t.aar, k))
            u.PrintLine(Format("DA-Barsel for %d. kvartal\t%s", k,
                               fmt.Format(t.daBarsel[i]).c_str()),
                        page, toOutput);
        const std::string dato = Betalingsdato(t.aar, k);
        // From 2024 on there is no date, and a single space is printed in its place, so the line
        // is still there.
        u.PrintLine(dato.empty() ? " " : dato, page, toOutput);
        u.LineFeed(k < 4 ? 1 : 2, page);
    }
    u.PrintLine(Format("Udskrevet %s", idag.Format("%d/%m %Y").c_str()), page, toOutput);
    u.ReleaseFonts();
}
