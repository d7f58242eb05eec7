/*
 * Works out what a company reports to the competence and education funds for a half-year, and
 * prints it. A rate is found by the scheme code, the agreement number at the start of a list text,
 * and the half-year that selects one of seven built-in tables. Hours come from the employee's pay
 * rows ending in the half-year, where full-time salaried rows count a fixed share of a year and
 * others their recorded hours. Beregn takes the rate as an argument and does not consult the
 * tables itself, so the lookup has to come first. Its results are what Skriv lays out and totals.
 */
#include "statistics/CKompetence.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CVaerktoej.h"
#include "print/CUdskrift.h"

#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <cctype>

using platform::CDateTime;
using platform::text::Format;

namespace
{

// The amounts are single-precision values widened to double, as the rates were fixed.
CKompetenceSats Y(int ordning, int overenskomst, float aarligt)
{
    // Turns a yearly amount into an hourly rate by dividing by 1680.1 hours: 520 kr. a year
    // becomes about 0.3095 kr. an hour.
    return {ordning, overenskomst,
            static_cast<double>(aarligt) / static_cast<double>(1680.1f)};
}

CKompetenceSats H(int ordning, int overenskomst, float prTime)
{
    // The amount is already hourly. Widening keeps the float's error, so 0.45f is stored as about
    // 0.44999999; Beregn's rounding to øre removes it again.
    return {ordning, overenskomst, static_cast<double>(prTime)};
}

} // namespace

// The position in this list is the index OrdningKode translates, so the order of the two must be
// changed together.
const std::vector<std::string>& CKompetence::Ordninger()
{
    static const std::vector<std::string> ordninger{
        "Kompetencefonde", "Uddannelses- og Samarbejdsfonde", "DA/LO Udviklingsfonden"};
    return ordninger;
}

int CKompetence::OrdningKode(int index)
{
    // Index 0 gives 1, index 1 gives 2 and index 2 gives 9. Any other index, such as -1, is
    // treated as the first scheme.
    return index == 1 ? 2 : index == 2 ? 9 : 1;
}

// Each text must begin with its five-digit agreement number, because OverenskomstNr reads the
// number back from there and Find needs it. The returned reference is to a static list and stays
// valid for the life of the program.
const std::vector<std::string>& CKompetence::Overenskomster(int kode)
{
    static const std::vector<std::string> kompetence{
        "10013  |  BOA  |  HK HANDEL  |  Overenskomst for Servicestationerne",
        "10014  |  BOA  |  HK HANDEL  |  Landsoverenskomst for kontor og lager",
        "10019  |  BOA  |  Dansk Metal, TL, Dansk EL-forbund og 3F  |  Overenskomst Statoil Refining Denmark",
        "10056  |  DEA  |  HK HANDEL  |  Landsoverenskomsten - Butikoverenskomsten",
        "10057  |  DEA  |  HK HANDEL og HK/Privat  |  Funktionæroverenskomst for Handel, Viden og Service",
        "10058  |  DEA  |  HK/Privat  |  Overenskomst - Reklamebureauer og Forlag",
        "10060  |  DEA  |  TL  |  Landsoverenskomsten for Teknisk Landsforbund",
        "10066  |  DEA  |  FOA  |  Landsoverenskomst - Frit Valg",
        "10290  |  DEA  |  3F  |  Landsoverenskomst for vikarer",
        "10373  |  DI II  |  HK HANDEL  |  Landsoverenskomst for butikker",
        "10375  |  DI II  |  HK HANDEL og HK/Privat  |  Funktionæroverenskomst for Handel, Transport og Service",
        "10401  |  Landsovk. Pleje og Omsorg - DIO II & FOA",
        "10518  |  Komp.fond Landsovk. for Tekn. Funkt. - DIO II & TL",
        "10650  |  DMA  |  Dansk Metal og Dansk EL-forbund  |  Overenskomst mellem DMA og Dansk Metal og El-forbundet",
        "10654  |  DMA  |  HK/Privat  |  Funktionæroverenskomst",
        "10656  |  DMA  |  3F  |  Budoverenskomst for hovedstadsområdet",
        "10749  |  DEA  |  HK/Privat  |  Landsoverenskomst - IT-overenskomsten",
        "11103  |  DMA  |  Lager, Post & Service-arbejdernes Forbund  |  Overenskomst for Bladkompagniet",
        "11162  |  BOA  |  3F, Transportgruppen  |  Landsoverenskomst - Chauffører og lagerarbejdere inden for Benzin- og Oliebranchen",
        "11186  |  DEA  |  3F  |  Landsoverenskomst Cafeterier, quick-food i supermarkeder m.v.",
        "11352  |  DEA  |  NNF  |  Produktionsoverenskomsten",
    };
    // Many agreement numbers occur in the first list too, with other rates: in table 1, 10056
    // costs 400 a year under scheme 1 and 446 under scheme 2. The number therefore identifies a
    // rate only together with the scheme code.
    static const std::vector<std::string> uddannelse{
        "10056  |  DEA  |  HK HANDEL  |  Landsoverenskomsten - Butikoverenskomsten",
        "10057  |  DEA  |  HK HANDEL og HK/Privat  |  Landsoverenskomst - Kontor- og Lageroverenskomsten",
        "10058  |  DEA  |  HK/Privat  |  Overenskomst - Reklamebureauer og Forlag",
        "10373  |  DI II  |  HK HANDEL  |  Landsoverenskomst for butikker",
        "10375  |  DI II  |  HK HANDEL og HK/Privat  |  Landsoverenskomst for kontor og lager",
        "10401  |  Komp.fond Landsovk. Pleje og Omsorg - DIO II & FOA",
        "10518  |  Komp.fond Landsovk for Tekn. Funkt. - DIO II & TL",
        "10650  |  DMA  |  Overenskomst mellem DMA og Dansk Metal og El-forbundet",
        "10654  |  DMA  |  Danske Medier: Funktionæroverenskomst",
        "10656  |  DMA  |  Danske Medier: Budoverenskomst for Hovedstadsområdet",
        "10749  |  DEA  |  HK/Privat  |  Landsoverenskomst - IT-overenskomsten",
        "11103  |  DMA  |  Lager, Post & Service-arbejdernes Forbund  |  Overenskomst for Bladkompagniet",
        "11162  |  DEA  |  Landsoverenskomst for Chauffører og lagerarbejdere",
        "11186  |  DEA  |  Landsoverenskomst for Cafeterier, Quick-food i supermarkeder m.v.",
    };
    // "00000" is read back as 0, which is the agreement number of the scheme 9 rows in the tables.
    static const std::vector<std::string> udvikling{
        "00000  |  DA/LO Udviklingsfonden",
    };
    // An unknown code falls back to the first list, just as OrdningKode falls back to code 1.
    return kode == 2 ? uddannelse : kode == 9 ? udvikling : kompetence;
}

// The outer position is the number TabelIndex returns. Adding a half-year means adding a table at
// the end, extending TabelIndex, and moving the 6 in SatsTekst that stands for the last known
// rates.
const std::vector<std::vector<CKompetenceSats>>& CKompetence::Tabeller()
{
    static const std::vector<std::vector<CKompetenceSats>> tabeller{
    // Table 0.
    {
        Y(1, 10013, 483.0f),
        Y(1, 10014, 643.0f),
        Y(1, 10019, 520.0f),
        Y(1, 10056, 400.0f),
        Y(1, 10057, 820.0f),
        Y(1, 10058, 400.0f),
        Y(1, 10060, 780.0f),
        Y(1, 10066, 520.0f),
        H(1, 10290, 0.45f),
        Y(1, 10373, 483.0f),
        Y(1, 10375, 520.0f),
        Y(1, 10650, 520.0f),
        Y(1, 10654, 520.0f),
        Y(1, 10656, 520.0f),
        Y(1, 10749, 820.0f),
        Y(1, 11103, 520.0f),
        Y(1, 11162, 780.0f),
        Y(1, 11186, 400.0f),
        Y(1, 11352, 520.0f),
        Y(2, 10056, 391.0f),
        Y(2, 10057, 273.0f),
        Y(2, 10058, 50.0f),
        H(2, 10373, 0.1f),
        H(2, 10375, 0.1f),
        Y(2, 10654, 82.5f),
        Y(2, 10656, 82.5f),
        Y(2, 10749, 190.0f),
        H(2, 11103, 0.2f),
        Y(2, 11162, 82.5f),
        Y(2, 11186, 82.5f),
        H(9, 0, 0.4f),
    },
    // Table 1.
    {
        Y(1, 10013, 538.0f),
        Y(1, 10014, 698.0f),
        Y(1, 10019, 520.0f),
        Y(1, 10056, 400.0f),
        Y(1, 10057, 820.0f),
        Y(1, 10058, 400.0f),
        Y(1, 10060, 875.0f),
        Y(1, 10066, 748.33f),
        H(1, 10290, 0.42f),
        Y(1, 10373, 400.0f),
        Y(1, 10375, 520.0f),
        Y(1, 10650, 520.0f),
        Y(1, 10654, 520.0f),
        Y(1, 10656, 520.0f),
        Y(1, 10749, 820.0f),
        Y(1, 11103, 693.33f),
        Y(1, 11162, 835.0f),
        Y(1, 11186, 400.0f),
        Y(1, 11352, 520.0f),
        Y(2, 10056, 446.0f),
        Y(2, 10057, 328.0f),
        Y(2, 10058, 105.0f),
        H(2, 10373, 0.13f),
        H(2, 10375, 0.13f),
        Y(2, 10654, 55.0f),
        Y(2, 10656, 55.0f),
        Y(2, 10749, 328.0f),
        Y(2, 11103, 392.0f),
        Y(2, 11162, 55.0f),
        Y(2, 11186, 55.0f),
        H(9, 0, 0.4f),
    },
    // Table 2.
    {
        Y(1, 10013, 565.5f),
        Y(1, 10014, 725.5f),
        Y(1, 10019, 520.0f),
        Y(1, 10056, 400.0f),
        Y(1, 10057, 820.0f),
        Y(1, 10058, 400.0f),
        Y(1, 10060, 922.5f),
        Y(1, 10066, 862.5f),
        H(1, 10290, 0.4f),
        Y(1, 10373, 400.0f),
        Y(1, 10375, 520.0f),
        Y(1, 10650, 520.0f),
        Y(1, 10654, 520.0f),
        Y(1, 10656, 520.0f),
        Y(1, 10749, 820.0f),
        Y(1, 11103, 780.0f),
        Y(1, 11162, 862.5f),
        Y(1, 11186, 400.0f),
        Y(1, 11352, 520.0f),
        Y(2, 10056, 473.5f),
        Y(2, 10057, 355.5f),
        Y(2, 10058, 132.5f),
        H(2, 10373, 0.15f),
        H(2, 10375, 0.15f),
        Y(2, 10654, 82.5f),
        Y(2, 10656, 82.5f),
        Y(2, 10749, 355.5f),
        Y(2, 11103, 420.0f),
        Y(2, 11162, 82.5f),
        Y(2, 11186, 82.5f),
        H(9, 0, 0.4f),
    },
    // Table 3.
    {
        Y(1, 10013, 620.5f),
        Y(1, 10014, 780.5f),
        Y(1, 10019, 520.0f),
        Y(1, 10056, 400.0f),
        Y(1, 10057, 820.0f),
        Y(1, 10058, 400.0f),
        Y(1, 10060, 977.5f),
        Y(1, 10066, 917.5f),
        H(1, 10290, 0.4f),
        Y(1, 10373, 400.0f),
        Y(1, 10375, 520.0f),
        Y(1, 10650, 520.0f),
        Y(1, 10654, 520.0f),
        Y(1, 10656, 520.0f),
        Y(1, 10749, 820.0f),
        Y(1, 11103, 780.0f),
        Y(1, 11162, 780.0f),
        Y(1, 11186, 537.5f),
        Y(1, 11352, 520.0f),
        Y(2, 10056, 528.5f),
        Y(2, 10057, 410.5f),
        Y(2, 10058, 187.5f),
        Y(2, 10373, 308.0f),
        Y(2, 10375, 308.0f),
        Y(2, 10650, 137.5f),
        Y(2, 10654, 137.5f),
        Y(2, 10656, 137.5f),
        Y(2, 10749, 410.5f),
        Y(2, 11103, 420.0f),
        Y(2, 11162, 140.0f),
        Y(2, 11186, 137.5f),
        H(9, 0, 0.42f),
    },
    // Table 4.
    {
        Y(1, 10013, 648.0f),
        Y(1, 10014, 808.0f),
        Y(1, 10019, 520.0f),
        Y(1, 10056, 400.0f),
        Y(1, 10057, 820.0f),
        Y(1, 10058, 400.0f),
        Y(1, 10060, 1005.0f),
        Y(1, 10066, 945.0f),
        H(1, 10290, 0.0f),
        Y(1, 10373, 400.0f),
        Y(1, 10375, 520.0f),
        Y(1, 10650, 520.0f),
        Y(1, 10654, 520.0f),
        Y(1, 10656, 520.0f),
        Y(1, 10749, 820.0f),
        Y(1, 11103, 780.0f),
        Y(1, 11162, 780.0f),
        Y(1, 11186, 565.0f),
        Y(1, 11352, 520.0f),
        Y(2, 10056, 556.0f),
        Y(2, 10057, 438.0f),
        Y(2, 10058, 215.0f),
        Y(2, 10373, 336.0f),
        Y(2, 10375, 336.0f),
        Y(2, 10650, 165.0f),
        Y(2, 10654, 165.0f),
        Y(2, 10656, 165.0f),
        Y(2, 10749, 410.5f),
        Y(2, 11103, 420.0f),
        Y(2, 11162, 168.0f),
        Y(2, 11186, 165.0f),
        H(9, 0, 0.42f),
    },
    // Table 5.
    {
        Y(1, 10013, 703.0f),
        Y(1, 10014, 863.0f),
        Y(1, 10019, 520.0f),
        Y(1, 10056, 400.0f),
        Y(1, 10057, 820.0f),
        Y(1, 10058, 400.0f),
        Y(1, 10060, 1060.0f),
        Y(1, 10066, 1000.0f),
        Y(1, 10373, 400.0f),
        Y(1, 10375, 520.0f),
        H(1, 10401, 0.37f),
        Y(1, 10518, 520.0f),
        Y(1, 10650, 520.0f),
        Y(1, 10654, 520.0f),
        Y(1, 10656, 520.0f),
        Y(1, 10749, 820.0f),
        Y(1, 11103, 780.0f),
        Y(1, 11162, 780.0f),
        Y(1, 11186, 620.0f),
        Y(1, 11352, 520.0f),
        Y(2, 10056, 611.0f),
        Y(2, 10057, 493.0f),
        Y(2, 10058, 270.0f),
        Y(2, 10373, 392.0f),
        Y(2, 10375, 392.0f),
        Y(2, 10401, 224.0f),
        Y(2, 10518, 224.0f),
        Y(2, 10650, 220.0f),
        Y(2, 10654, 220.0f),
        Y(2, 10656, 220.0f),
        Y(2, 10749, 493.0f),
        Y(2, 11103, 560.0f),
        Y(2, 11162, 224.0f),
        Y(2, 11186, 220.0f),
        H(9, 0, 0.42f),
    },
    // Table 6.
    {
        Y(1, 10013, 730.5f),
        Y(1, 10014, 890.5f),
        Y(1, 10019, 520.0f),
        Y(1, 10056, 400.0f),
        Y(1, 10057, 820.0f),
        Y(1, 10058, 400.0f),
        Y(1, 10060, 1087.5f),
        Y(1, 10066, 1027.5f),
        Y(1, 10373, 400.0f),
        Y(1, 10375, 520.0f),
        H(1, 10401, 0.37f),
        Y(1, 10518, 520.0f),
        Y(1, 10650, 520.0f),
        Y(1, 10654, 520.0f),
        Y(1, 10656, 520.0f),
        Y(1, 10749, 820.0f),
        Y(1, 11103, 780.0f),
        Y(1, 11162, 780.0f),
        Y(1, 11186, 647.5f),
        Y(1, 11352, 520.0f),
        Y(2, 10056, 638.5f),
        Y(2, 10057, 520.5f),
        Y(2, 10058, 297.5f),
        Y(2, 10373, 420.0f),
        Y(2, 10375, 420.0f),
        Y(2, 10401, 252.0f),
        Y(2, 10518, 252.0f),
        Y(2, 10650, 247.5f),
        Y(2, 10654, 247.5f),
        Y(2, 10656, 247.5f),
        Y(2, 10749, 520.5f),
        Y(2, 11103, 588.0f),
        Y(2, 11162, 252.0f),
        Y(2, 11186, 247.5f),
        H(9, 0, 0.42f),
    },
    };
    return tabeller;
}

int CKompetence::TabelIndex(int aar, int halvaar)
{
    // Earlier years share the oldest table, whichever half-year is asked for.
    if (aar <= 2013)
        return 0;
    // Only 2 selects the second half-year here and for 2015; any other value counts as the first.
    // So (2014, 2) gives 2 and (2015, 1) gives 3.
    if (aar == 2014)
        return halvaar == 2 ? 2 : 1;
    if (aar == 2015)
        return halvaar == 2 ? 4 : 3;
    // Here the first half-year must be exactly 1; everything else, including (2016, 2) and (2020,
    // 1), goes on to table 6.
    if (aar == 2016 && halvaar == 1)
        return 5;
    return 6;
}

const CKompetenceSats* CKompetence::Find(int aar, int halvaar, int kode, int overenskomst)
{
    // The index needs no range check, since TabelIndex returns only 0 to 6 and there are seven
    // tables.
    const auto& tabel = Tabeller()[static_cast<std::size_t>(TabelIndex(aar, halvaar))];
    for (const CKompetenceSats& s : tabel)
        if (s.ordning == kode && s.overenskomst == overenskomst)
            return &s;
    // An agreement can be listed and still have no rate: 10401 appears only from table 5 on, so a
    // lookup for 2014 ends here and the caller must test for null. That differs from a rate of
    // zero, such as 10290 in table 4, where a row is found. A found pointer refers to the static
    // table and must not be deleted.
    return nullptr;
}

int CKompetence::OverenskomstNr(const std::string& text)
{
    // The length is tested first, so begin() + 5 stays inside the text. At least one character
    // must follow the digits: "10013  |  BOA" gives 10013, while "10013" alone gives 0. The
    // unsigned char matters because isdigit is undefined for negative values, which Danish letters
    // can have as plain char.
    if (text.size() < 6 ||
        !std::all_of(text.begin(), text.begin() + 5,
                     [](unsigned char c) { return std::isdigit(c) != 0; }))
        return 0;
    // Exactly five digits are converted, at most 99999, so stoi can neither fail nor overflow.
    return std::stoi(text.substr(0, 5));
}

std::string CKompetence::SatsTekst(int aar, int halvaar, double sats)
{
    CBeloebFormat fmt;
    // The yearly figure is calculated from the rate as passed in, whereas Beregn multiplies by the
    // rate rounded to øre, so the two need not agree exactly.
    std::string tekst = Format("%s kr./præsteret time (%s kr./år/fuldtidsbeskæftiget)",
                               fmt.Format(sats).c_str(), fmt.Format(sats * kAarsTimer).c_str());
    // Later rates are not built in: the user checks these with the fund.
    if (TabelIndex(aar, halvaar) == 6)
        tekst += " - satser kendt fra 2. halvår 2016; kontrollér dem hos fonden";
    return tekst;
}

bool CKompetence::IsDeltid(const CMedarbejderData& m)
{
    // The limit of ATP hours depends on the pay period code and is exclusive: with code 0, 116
    // hours is part-time and 117 is not. Codes other than 0 to 2 never count as part-time, not
    // even with zero hours.
    switch (m.afloen_periode)
    {
    case 0: return m.atp_aud_timer < 117;
    case 1: return m.atp_aud_timer < 54;
    case 2: return m.atp_aud_timer < 27;
    default: return false;
    }
}

double CKompetence::GetMaxTimer(const CMedarbejderData& m)
{
    // The largest of the three hour fields is used, so a row with only one of them filled in still
    // counts.
    return std::max({m.antal_timer, m.atp_aud_timer, m.lontimer});
}

// The rows must be in order of end date, since the last one is taken as the latest when deciding
// on the full half-year. Beregn's query provides that order. No rows give 0 hours.
double CKompetence::Timer(const std::vector<CMedarbejderData>& rows)
{
    double t = 0.0;
    bool deltid = false;
    for (const CMedarbejderData& m : rows)
    {
        // Remembered across all rows: a single part-time row rules out the rounding up to a full
        // half-year below.
        deltid = deltid || IsDeltid(m);
        // Rows with another pay form, and part-time rows, count the hours recorded on them; only
        // the remaining rows get a fixed share of the year.
        if (m.afloen_form != 0 || IsDeltid(m))
        {
            t += GetMaxTimer(m);
            continue;
        }
        // A full-time salaried row counts its share of the year by the period's length.
        const int dage = static_cast<int>((m.slutdato - m.startdato).GetDays()) + 1;
        // The factors are 1/52, 1/26 and 1/12 of a year. A period of 7 days thus counts as a week,
        // one of 14 days as a fortnight, and one of 20 days or more as a month.
        t += dage < 10   ? kAarsTimer * 0.019230769230769232
             : dage < 20 ? kAarsTimer * 0.038461538461538464
                         : kAarsTimer * 0.08333333333333333;
    }
    // The cap comes before the test below, so overtime or extra rows cannot bring the hours above
    // a full half-year.
    t = std::min(t, kHalvaarTimer);
    // Twelve fortnights are only 12/26 of a year, short of the thirteen that make up half of it.
    // An employee with exactly twelve such rows, none of them part-time, is therefore raised to
    // the full half-year when at most 75 hours are missing. The emptiness test must stay first
    // because back() needs a row.
    if (!rows.empty() && rows.back().afloen_periode == 1 && !deltid && rows.size() == 12 &&
        t >= kHalvaarTimer - 75)
        t = kHalvaarTimer;
    return RoundBeloeb(t);
}

std::string CKompetence::TimerTekst(double timer)
{
    // Less than 10 hours below the cap is shown as full-time. Otherwise the decimals are cut off
    // and not rounded, so 81.75 is printed as 81, although the amount is calculated from all of
    // it.
    return timer > kHalvaarTimer - 10 ? std::string("fuldtid")
                                      : Format("%d", static_cast<int>(timer));
}

CKompetence::CKompetence(CLoenDatabase* database, const std::string& seNr)
    : m_database(database), m_seNr(seNr)
{
}

CDateTime CKompetence::Foerste(int aar, int halvaar)
{
    // Only 2 means the second half-year; any other value gives 1 January, and Sidste follows the
    // same rule.
    return CDateTime(aar, halvaar == 2 ? 7 : 1, 1);
}

CDateTime CKompetence::Sidste(int aar, int halvaar)
{
    // This is the start of the last day. The queries therefore add one day and compare with "less
    // than", so that an end date carrying a time of day on 30 June is still included.
    return halvaar == 2 ? CDateTime(aar, 12, 31) : CDateTime(aar, 6, 30);
}

std::vector<CKompetenceMedarbejder> CKompetence::LaesMedarbejdere(int aar, int halvaar) const
{
    std::vector<CKompetenceMedarbejder> liste;
    CMedarbejdereTabel tabel(m_database);
    try
    {
        // Distinct covers three columns, so an employee whose number or name changed during the
        // half-year comes back more than once. The ordering by CPR number puts those rows next to
        // each other.
        if (tabel.OpenSql(tabel.TableSql("select distinct cpr_nr, medarbnr, navn from %s where "
                                         "se_nr = ? and slutdato >= ? and slutdato < ? order by "
                                         "cpr_nr"),
                          {m_seNr, Foerste(aar, halvaar).GetOleDate(),
                           Sidste(aar, halvaar).GetOleDate() + 1.0},
                          true) != -1)
            for (auto& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
            {
                const std::string cpr = rs.GetFieldValue("cpr_nr").AsText();
                // Comparing with the last entry is enough only because of that ordering. The first
                // row delivered wins, so the number and name here can differ from Beregn's, which
                // come from the earliest period.
                if (!liste.empty() && liste.back().cprNr == cpr)
                    continue;
                liste.push_back({cpr, rs.GetFieldValue("medarbnr").AsText(),
                                 rs.GetFieldValue("navn").AsText()});
            }
    }
    catch (const platform::db::CDaoException&)
    {
    }
    // Also reached after a database error, in which case the list holds the employees read up to
    // then.
    tabel.Close();
    return liste;
}

CKompetenceResultat CKompetence::Beregn(const std::string& cprNr, int aar, int halvaar,
                                        double sats) const
{
    std::vector<CMedarbejderData> rows;
    CMedarbejdereTabel tabel(m_database);
    try
    {
        // The order by end date matters twice: the first row supplies the number and name below,
        // and Timer looks at the last.
        if (tabel.OpenSql(tabel.TableSql("select * from %s where se_nr = ? and cpr_nr = ? and "
                                         "slutdato >= ? and slutdato < ? order by slutdato"),
                          {m_seNr, cprNr, Foerste(aar, halvaar).GetOleDate(),
                           Sidste(aar, halvaar).GetOleDate() + 1.0},
                          true) != -1)
        {
            CMedarbejderData m;
            // The same record is used for each read; push_back stores a copy of it.
            while (tabel.HasRows() && tabel.ReadNext(m))
                rows.push_back(m);
        }
    }
    catch (const platform::db::CDaoException&)
    {
    }
    tabel.Close();
    CKompetenceResultat r;
    r.cprNr = CVaerktoej::FormatCprNr(cprNr);
    // Without rows the number and name keep their defaults, and both hours and amount become 0.
    if (!rows.empty())
    {
        r.medarbNr = rows.front().medarbnr;
        r.navn = rows.front().navn;
    }
    r.timer = Timer(rows);
    // The rate is rounded to øre before it is multiplied.
    r.sats = RoundBeloeb(sats);
    // A rate of 0.3095 has become 0.31 by now, so 100 hours give 31.00 and not 30.95.
    r.beloeb = RoundBeloeb(r.sats * r.timer);
    return r;
}

void CKompetence::Skriv(CUdskrift& u, int& page, int toOutput, const Udskrift& d,
                        const std::vector<CKompetenceResultat>& resultater) const
{
    CFirmaData firma;
    // Without the company's data nothing is printed, but the fonts are released on this path too,
    // as at the normal end.
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &firma))
    {
        u.ReleaseFonts();
        return;
    }
    CBeloebFormat fmt;
    const int w = u.GetPrintableWidth();
    u.SetTabStops(0, nullptr);
    // In Microsoft's date formats the # drops leading zeros, so 5 March 2024 is written 5/3-24.
    u.PrintLine("Indberetning til " + d.portal + "\tUdskrevet " + d.idag.Format("%#d/%#m-%y"),
                page, toOutput);
    u.LineFeed(1, page);
    u.PrintLine(Format("CVR-nr. %s    %s", CVaerktoej::FormatSeNr(m_seNr).c_str(),
                       firma.navn.c_str()),
                page, toOutput);
    u.LineFeed(1, page);
    u.PrintLine(Format("Periode: %d. halvår %d", d.halvaar, d.aar), page, toOutput);
    // Scheme, agreement and rate are optional; an empty one leaves out its whole line, label
    // included.
    if (!d.ordning.empty())
        u.PrintLine("Fondsordning: " + d.ordning, page, toOutput);
    if (!d.overenskomst.empty())
        u.PrintLine("Overenskomst: " + d.overenskomst, page, toOutput, 0, w - 5, true);
    if (!d.sats.empty())
        u.PrintLine("Sats: " + d.sats, page, toOutput);
    u.LineFeed(1, page);
    // Column positions are measured from sample texts in the current font and so follow its size.
    // The first two are counted from the left, the last two back from the right edge.
    const int t0 = u.GetTextWidth("20 11 72-1234  ");
    const int t1 = t0 + u.GetTextWidth("123456789  ");
    const int t2 = w - u.GetTextWidth("fuldtid    1.000,00");
    // Lies one amount's width from the right edge. It is passed to the calls that print the hours
    // column, while the amounts are printed by calls of their own without it.
    const int rT = w - u.GetTextWidth("    1.000,00");
    u.SetTabStops({t0, t1, t2});
    u.PrintLine("CPR-nr\tMedarb.nr\tNavn\tTimer", page, toOutput, 0, rT);
    u.PrintLine("\t\t\t\tBeløb", page, toOutput);
    u.PrintRule(page, toOutput);
    double sum = 0.0;
    for (const CKompetenceResultat& r : resultater)
    {
        u.PrintLine(r.cprNr + "\t" + r.medarbNr + "\t" + r.navn + "\t" + TimerTekst(r.timer), page,
                    toOutput, 0, rT);
        u.PrintLine("\t\t\t\t" + fmt.Format(r.beloeb), page, toOutput);
        // Adds the amounts Beregn has already rounded to øre, so the total matches the printed
        // lines.
        sum += r.beloeb;
    }
    u.PrintRule(page, toOutput);
    // Counts every result, including employees whose hours or amount are 0. An empty list still
    // gets its headings and a total line.
    u.PrintLine(Format("Ialt\t\t%d medarbejdere\t\t%s", static_cast<int>(resultater.size()),
                       fmt.Format(sum).c_str()),
                page, toOutput);
    u.ReleaseFonts();
}
