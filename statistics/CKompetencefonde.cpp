/*
 * Works out what a company owes the competence and training funds for a half-year and prints the
 * documentation for it. A scheme and agreement are turned into codes, which pick an hourly rate
 * from one of seven period tables built on first use. The employees are read from the payroll rows
 * whose pay period ends in the half-year; their rows become hours, and hours times rate becomes
 * the amount. The printout takes finished results and calculates nothing but their total. Scheme
 * code, agreement number and half-year (1 or 2) are the keys that tie the texts, the tables and
 * the queries together.
 */
#include "statistics/CKompetencefonde.h"

#include "data/CSettingsExtraTabel.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/TabelRows.h"
#include "data/Tekster.h"
#include "print/CUdskrift.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace text = platform::text;
using platform::CDateTime;

namespace kompetence
{
namespace
{

// Must agree with the columns of the rate rows and with the indexes 0 to 6 that TabelIndex hands
// out; a new period means changing all three.
constexpr int kTabeller = 7;

/// One period's value of an entry: an amount per full-time employee per year, a rate per
/// hour, or no entry.
struct Vaerdi
{
    // BuildSatser tests only for '-' and 'h', so every other value is treated as an amount per
    // year.
    char art; ///< 'a' amount per year, 'h' per hour, '-' none
    float beloeb;
};

// Scheme and agreement number together form the key, since the same agreement can stand under both
// scheme 1 and scheme 2 with different values. All seven values must be given: one left out would
// be zero-filled, and with its art not being '-' it would become a rate of 0 instead of no entry.
struct Raekke
{
    int ordning;
    int nr;
    std::array<Vaerdi, kTabeller> v;
};

constexpr Vaerdi A(float x) { return {'a', x}; }
constexpr Vaerdi H(float x) { return {'h', x}; }
// Differs from H(0.0f): N leaves the agreement out of the period's table, while a zero rate is
// stored and found as 0.
constexpr Vaerdi N{'-', 0.0f};

// For an agreement whose amount is the same in all seven periods.
constexpr std::array<Vaerdi, kTabeller> Alle(float x)
{
    return {A(x), A(x), A(x), A(x), A(x), A(x), A(x)};
}

// Columns: up to 2013, 2014 1st and 2nd half, 2015 1st and 2nd half, 2016 1st half, later.
// The values are single precision, as the funds' tables were kept.
const Raekke kRaekker[] = {
    {1, 10013, {A(483), A(538), A(565.5f), A(620.5f), A(648), A(703), A(730.5f)}},
    {1, 10014, {A(643), A(698), A(725.5f), A(780.5f), A(808), A(863), A(890.5f)}},
    {1, 10019, Alle(520)},
    {1, 10056, Alle(400)},
    {1, 10057, Alle(820)},
    {1, 10058, Alle(400)},
    {1, 10060, {A(780), A(875), A(922.5f), A(977.5f), A(1005), A(1060), A(1087.5f)}},
    {1, 10066, {A(520), A(748.33f), A(862.5f), A(917.5f), A(945), A(1000), A(1027.5f)}},
    {1, 10290, {H(0.45f), H(0.42f), H(0.4f), H(0.4f), H(0.0f), N, N}},
    {1, 10373, {A(483), A(400), A(400), A(400), A(400), A(400), A(400)}},
    {1, 10375, Alle(520)},
    {1, 10401, {N, N, N, N, N, H(0.37f), H(0.37f)}},
    {1, 10518, {N, N, N, N, N, A(520), A(520)}},
    {1, 10650, Alle(520)},
    {1, 10654, Alle(520)},
    {1, 10656, Alle(520)},
    {1, 10749, Alle(820)},
    {1, 11103, {A(520), A(693.33f), A(780), A(780), A(780), A(780), A(780)}},
    {1, 11162, {A(780), A(835), A(862.5f), A(780), A(780), A(780), A(780)}},
    {1, 11186, {A(400), A(400), A(400), A(537.5f), A(565), A(620), A(647.5f)}},
    {1, 11352, Alle(520)},
    {2, 10056, {A(391), A(446), A(473.5f), A(528.5f), A(556), A(611), A(638.5f)}},
    {2, 10057, {A(273), A(328), A(355.5f), A(410.5f), A(438), A(493), A(520.5f)}},
    {2, 10058, {A(50), A(105), A(132.5f), A(187.5f), A(215), A(270), A(297.5f)}},
    {2, 10373, {H(0.1f), H(0.13f), H(0.15f), A(308), A(336), A(392), A(420)}},
    {2, 10375, {H(0.1f), H(0.13f), H(0.15f), A(308), A(336), A(392), A(420)}},
    {2, 10401, {N, N, N, N, N, A(224), A(252)}},
    {2, 10518, {N, N, N, N, N, A(224), A(252)}},
    {2, 10650, {N, N, N, A(137.5f), A(165), A(220), A(247.5f)}},
    {2, 10654, {A(82.5f), A(55), A(82.5f), A(137.5f), A(165), A(220), A(247.5f)}},
    {2, 10656, {A(82.5f), A(55), A(82.5f), A(137.5f), A(165), A(220), A(247.5f)}},
    {2, 10749, {A(190), A(328), A(355.5f), A(410.5f), A(410.5f), A(493), A(520.5f)}},
    {2, 11103, {H(0.2f), A(392), A(420), A(420), A(420), A(560), A(588)}},
    {2, 11162, {A(82.5f), A(55), A(82.5f), A(140), A(168), A(224), A(252)}},
    {2, 11186, {A(82.5f), A(55), A(82.5f), A(137.5f), A(165), A(220), A(247.5f)}},
    {9, 0, {H(0.4f), H(0.4f), H(0.4f), H(0.42f), H(0.42f), H(0.42f), H(0.42f)}},
};

// Turns the rows, one per agreement, into one list per period, with everything as kroner per hour.
// Example: 1005 kr. a year gives 1005 / 1680.1, about 0.598 kr. per hour. The rate is kept
// unrounded here, so that SatsTekst can multiply it back to the yearly amount.
std::array<std::vector<CKompetenceSats>, kTabeller> BuildSatser()
{
    std::array<std::vector<CKompetenceSats>, kTabeller> tabeller;
    for (const Raekke& r : kRaekker)
        for (int i = 0; i < kTabeller; ++i)
        {
            const Vaerdi& v = r.v[static_cast<std::size_t>(i)];
            // An agreement without an entry is absent from that period's list, which is how
            // FindSats comes to report that there is no rate.
            if (v.art == '-')
                continue;
            // An amount per year is spread over a full-time employee's yearly hours.
            const double sats = v.art == 'h' ? static_cast<double>(v.beloeb)
                                             : static_cast<double>(v.beloeb) / kAarsTimer;
            tabeller[static_cast<std::size_t>(i)].push_back({r.ordning, r.nr, sats});
        }
    return tabeller;
}

// Built at the first call and kept for the rest of the program, so references to the lists stay
// valid.
const std::array<std::vector<CKompetenceSats>, kTabeller>& Satser()
{
    static const auto tabeller = BuildSatser();
    return tabeller;
}

} // namespace

// The position in this list is the index OrdningKode translates, so the order of the two must be
// changed together.
const std::vector<std::string>& Ordninger()
{
    static const std::vector<std::string> ordninger = {
        "Kompetencefonde", "Uddannelses- og Samarbejdsfonde", "DA/LO Udviklingsfonden"};
    return ordninger;
}

// Index 0 gives 1, index 1 gives 2 and index 2 gives 9. Any other index, such as -1 for no
// selection, also gives 1.
int OrdningKode(int index)
{
    return index == 1 ? 2 : index == 2 ? 9 : 1;
}

// Each text must begin with the five-digit number used in the rate rows, because OverenskomstNr
// reads the key back from it. A code other than 2 or 9 gets the list of scheme 1.
const std::vector<std::string>& Overenskomster(int kode)
{
    static const std::vector<std::string> kompetence = {
        "10013  |  BOA  |  HK HANDEL  |  Overenskomst for Servicestationerne",
        "10014  |  BOA  |  HK HANDEL  |  Landsoverenskomst for kontor og lager",
        "10019  |  BOA  |  Dansk Metal, TL, Dansk EL-forbund og 3F  |  Overenskomst Statoil "
        "Refining Denmark",
        "10056  |  DEA  |  HK HANDEL  |  Landsoverenskomsten - Butikoverenskomsten",
        "10057  |  DEA  |  HK HANDEL og HK/Privat  |  Funktionæroverenskomst for Handel, Viden "
        "og Service",
        "10058  |  DEA  |  HK/Privat  |  Overenskomst - Reklamebureauer og Forlag",
        "10060  |  DEA  |  TL  |  Landsoverenskomsten for Teknisk Landsforbund",
        "10066  |  DEA  |  FOA  |  Landsoverenskomst - Frit Valg",
        "10290  |  DEA  |  3F  |  Landsoverenskomst for vikarer",
        "10373  |  DI II  |  HK HANDEL  |  Landsoverenskomst for butikker",
        "10375  |  DI II  |  HK HANDEL og HK/Privat  |  Funktionæroverenskomst for Handel, "
        "Transport og Service",
        "10401  |  Landsovk. Pleje og Omsorg - DIO II & FOA",
        "10518  |  Komp.fond Landsovk. for Tekn. Funkt. - DIO II & TL",
        "10650  |  DMA  |  Dansk Metal og Dansk EL-forbund  |  Overenskomst mellem DMA og Dansk "
        "Metal og El-forbundet",
        "10654  |  DMA  |  HK/Privat  |  Funktionæroverenskomst",
        "10656  |  DMA  |  3F  |  Budoverenskomst for hovedstadsområdet",
        "10749  |  DEA  |  HK/Privat  |  Landsoverenskomst - IT-overenskomsten",
        "11103  |  DMA  |  Lager, Post & Service-arbejdernes Forbund  |  Overenskomst for "
        "Bladkompagniet",
        "11162  |  BOA  |  3F, Transportgruppen  |  Landsoverenskomst - Chauffører og "
        "lagerarbejdere inden for Benzin- og Oliebranchen",
        "11186  |  DEA  |  3F  |  Landsoverenskomst Cafeterier, quick-food i supermarkeder m.v.",
        "11352  |  DEA  |  NNF  |  Produktionsoverenskomsten",
    };
    static const std::vector<std::string> uddannelse = {
        "10056  |  DEA  |  HK HANDEL  |  Landsoverenskomsten - Butikoverenskomsten",
        "10057  |  DEA  |  HK HANDEL og HK/Privat  |  Landsoverenskomst - Kontor- og "
        "Lageroverenskomsten",
        "10058  |  DEA  |  HK/Privat  |  Overenskomst - Reklamebureauer og Forlag",
        "10373  |  DI II  |  HK HANDEL  |  Landsoverenskomst for butikker",
        "10375  |  DI II  |  HK HANDEL og HK/Privat  |  Landsoverenskomst for kontor og lager",
        "10401  |  Komp.fond Landsovk. Pleje og Omsorg - DIO II & FOA",
        "10518  |  Komp.fond Landsovk for Tekn. Funkt. - DIO II & TL",
        "10650  |  DMA  |  Overenskomst mellem DMA og Dansk Metal og El-forbundet",
        "10654  |  DMA  |  Danske Medier: Funktionæroverenskomst",
        "10656  |  DMA  |  Danske Medier: Budoverenskomst for Hovedstadsområdet",
        "10749  |  DEA  |  HK/Privat  |  Landsoverenskomst - IT-overenskomsten",
        "11103  |  DMA  |  Lager, Post & Service-arbejdernes Forbund  |  Overenskomst for "
        "Bladkompagniet",
        "11162  |  DEA  |  Landsoverenskomst for Chauffører og lagerarbejdere",
        "11186  |  DEA  |  Landsoverenskomst for Cafeterier, Quick-food i supermarkeder m.v.",
    };
    static const std::vector<std::string> udvikling = {"00000  |  DA/LO Udviklingsfonden"};
    return kode == 2 ? uddannelse : kode == 9 ? udvikling : kompetence;
}

// "10013  |  BOA ..." gives 10013. Scheme 9 has a single rate stored under number 0, so its text
// is not read at all. A text of five characters or fewer, or one that does not start with five
// digits, also gives 0, which matches no rate of scheme 1 or 2.
int OverenskomstNr(const std::string& tekst, int kode)
{
    if (kode == 9 || text::Length(tekst) < 6)
        return 0;
    const std::string nr = text::Left(tekst, 5);
    return tekster::IsDigits(nr) ? std::atoi(nr.c_str()) : 0;
}

// Years up to 2013 share table 0 whatever the half-year, and everything from the second half of
// 2016 on uses table 6. In between each half-year has its own: 2015, second half, gives 4.
int TabelIndex(int aar, int halvaar)
{
    if (aar <= 2013)
        return 0;
    if (aar == 2014)
        return halvaar == 1 ? 1 : 2;
    if (aar == 2015)
        return halvaar == 1 ? 3 : 4;
    if (aar == 2016 && halvaar == 1)
        return 5;
    return 6;
}

// An index outside the tables gives the nearest one, so the lookup stays within the array.
const std::vector<CKompetenceSats>& Tabel(int i)
{
    return Satser()[static_cast<std::size_t>(std::clamp(i, 0, kTabeller - 1))];
}

// Example: scheme 1, agreement 10060, second half of 2015 looks in table 4 and finds 1005 /
// 1680.1. An empty result means no entry for the period, and callers must tell it from a rate of
// 0, which is a valid find.
std::optional<double> FindSats(int kode, int overenskomst, int aar, int halvaar)
{
    for (const CKompetenceSats& s : Tabel(TabelIndex(aar, halvaar)))
        if (s.ordning == kode && s.overenskomst == overenskomst)
            return s.sats;
    return std::nullopt;
}

// Expects the unrounded rate from FindSats. With 1005 / 1680.1 the text shows 0,60 per hour and
// 1.005,00 per year; a rate already rounded to 0.60 would show 1.008,06 per year.
std::string SatsTekst(double sats, int aar)
{
    CBeloebFormat format;
    std::string tekst = format.Format(sats) + " kr./præsteret time (" +
                        format.Format(sats * kAarsTimer) + " kr./år/fuldtidsbeskæftiget)";
    // The built-in rates end with those known for the second half of 2016.
    if (aar > 2016)
        tekst += " - sats kendt fra 2. halvår 2016, kontrollér den hos fonden";
    return tekst;
}

// The limits depend on the pay period code and are exclusive: with code 0, 116.9 hours is
// part-time and 117 is not. A code other than 0, 1 or 2 is never part-time.
bool IsDeltid(const CMedarbejderData& m)
{
    switch (m.afloen_periode)
    {
    case 0: return m.atp_aud_timer < 117;
    case 1: return m.atp_aud_timer < 54;
    case 2: return m.atp_aud_timer < 27;
    default: return false;
    }
}

// The hours may stand in any of the three fields, and the largest is taken rather than the sum, so
// hours recorded in several fields are not counted twice.
double GetMaxTimer(const CMedarbejderData& m)
{
    return std::max({m.antal_timer, m.atp_aud_timer, m.lontimer});
}

double Timer(const std::vector<CMedarbejderData>& rows)
{
    double t = 0.0;
    bool deltid = false;
    for (const CMedarbejderData& m : rows)
    {
        // Remembered across all rows, also those counted by their own hours below, because a
        // single part-time period rules out the final raise.
        deltid = deltid || IsDeltid(m);
        if (m.afloen_form != 0 || IsDeltid(m))
        {
            t += GetMaxTimer(m);
            continue;
        }
        // A full-time fixed salary: the share of the yearly hours of its pay period.
        const long d = (m.slutdato - m.startdato).GetDays() + 1;
        // The shares are 1/52, 1/26 and 1/12 of the yearly hours, chosen by the length in days
        // with both ends included. 7 days give 32.3 hours, 14 days 64.6 and a month of 31 days
        // 140.0, so six months come to the half-year's 840.05.
        t += kAarsTimer * (d < 10   ? 0.019230769230769232
                           : d < 20 ? 0.038461538461538464
                                    : 0.08333333333333333);
    }
    // Caps overtime and extra pay periods: seven monthly rows would otherwise count 980 hours.
    t = std::min(t, kHalvaarsTimer);
    // Twelve 14-day periods fall a little short of a half-year's hours.
    if (!rows.empty() && rows.back().afloen_periode == 1 && !deltid && rows.size() == 12 &&
        t >= kHalvaarsTimer - 75)
        t = kHalvaarsTimer;
    return t;
}

// Above 830.05 hours the text is "fuldtid"; below that the decimals are cut off, not rounded, so
// 775.43 shows as "775".
std::string TimerTekst(double timer)
{
    return timer > kHalvaarsTimer - 10 ? "fuldtid" : text::Format("%d", static_cast<int>(timer));
}

// Both dates belong to the half-year. A value other than 2 is taken as the first half here, while
// TabelIndex takes a value other than 1 as the second, so callers must pass exactly 1 or 2.
void PeriodeDatoer(int aar, int halvaar, CDateTime& foerste, CDateTime& sidste)
{
    foerste = CDateTime(aar, halvaar == 2 ? 7 : 1, 1);
    sidste = halvaar == 2 ? CDateTime(aar, 12, 31) : CDateTime(aar, 6, 30);
}

// The end date alone places a pay period: one running from December into January belongs to the
// new year's first half. The CPR number is returned as stored, since Beregn uses it as a search
// key and formats it for display itself.
std::vector<CKompetenceMedarbejder> Medarbejdere(CLoenDatabase* db, const std::string& seNr,
                                                 int aar, int halvaar)
{
    CDateTime foerste;
    CDateTime sidste;
    PeriodeDatoer(aar, halvaar, foerste, sidste);
    std::vector<CKompetenceMedarbejder> liste;
    CMedarbejdereTabel tabel(db);
    CLaesning laes = tabel.Laes(tabel.TableSql("select distinct cpr_nr, medarbnr, navn from %s "
                                               "where se_nr = ? and slutdato >= ? and "
                                               "slutdato <= ? order by cpr_nr"),
                                {seNr, foerste, sidste});
    // The list shows who could be read and says that more may be missing.
    if (laes.ForHver([&](CTabelRecordset& rs) {
            const std::string cpr = rs.GetFieldValue("cpr_nr").AsText();
            // "distinct" covers number and name too, so an employee whose name changed comes back
            // more than once. The sort by CPR number puts such rows next to each other, which is
            // why comparing with the last entry is enough; the first one met is kept.
            if (!liste.empty() && liste.back().cprNr == cpr)
                return;
            liste.push_back({cpr, rs.GetFieldValue("medarbnr").AsText(),
                             rs.GetFieldValue("navn").AsText()});
        })
        == Laeseudfald::Laesefejl)
        platform::ui::Warning(laesefejl::kMedarbejdere);
    return liste;
}

// Uses the same date limits as Medarbejdere, so a listed employee has rows here. Should none be
// found, number and name stay empty and hours and amount become 0.
CKompetenceResultat Beregn(CLoenDatabase* db, const std::string& seNr, const std::string& cprNr,
                           int aar, int halvaar, double sats)
{
    CDateTime foerste;
    CDateTime sidste;
    PeriodeDatoer(aar, halvaar, foerste, sidste);
    std::vector<CMedarbejderData> rows;
    CMedarbejdereTabel tabel(db);
    {
        // The order by end date matters twice: Timer looks at the last row's pay period, and the
        // number and name below come from the earliest row.
        CLaesning laes = tabel.Laes(tabel.TableSql("select * from %s where se_nr = ? and "
                                                   "cpr_nr = ? and slutdato >= ? and slutdato "
                                                   "<= ? order by slutdato"),
                                    {seNr, cprNr, foerste, sidste});
        // The hours of the rows read are counted, said to be short.
        if (laes.ForHver([&](CTabelRecordset&) {
                rows.emplace_back();
                tabel.ReadRow(rows.back(), nullptr);
            })
            == Laeseudfald::Laesefejl)
            platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
    }
    CKompetenceResultat r;
    r.cprNr = numre::FormatCprNr(cprNr);
    if (!rows.empty())
    {
        r.medarbNr = rows.front().medarbnr;
        r.navn = rows.front().navn;
    }
    // Hours and rate are rounded to øre before they are multiplied.
    r.timer = RoundBeloeb(Timer(rows));
    // Example: a rate of 0.598 becomes 0.60, and 0.60 x 840.05 gives 504.03; with the unrounded
    // rate it would be 502.50. Rounding first makes the amount agree with the rate and hours kept
    // in the result.
    r.sats = RoundBeloeb(sats);
    r.beloeb = RoundBeloeb(r.sats * r.timer);
    return r;
}

std::string PortalAdresse(CLoenDatabase* db)
{
    // No address of one's own, or one that cannot be read: the standard portal.
    std::string adresse;
    if (!CSettingsExtraTabel(db).GetValue(kPortalNoegle, adresse) || adresse.empty())
        return kPortalStandard;
    return adresse;
}

// Gives the host part for the printout's heading. The scheme prefix has to go first, because its
// own slashes would otherwise end the host too early. An address without prefix or path comes back
// unchanged.
std::string Vaert(const std::string& adresse)
{
    std::string vaert = adresse;
    const std::size_t skema = vaert.find("://");
    if (skema != std::string::npos)
        vaert = vaert.substr(skema + 3);
    return vaert.substr(0, vaert.find('/'));
}

// When the company cannot be read, nothing is printed and page is left as it was. Empty scheme,
// agreement or rate texts drop their line instead of leaving a bare label.
void Udskriv(CUdskrift& u, int& page, int toOutput, CLoenDatabase* db, const std::string& seNr,
             const Udskriftshoved& hoved, const std::vector<CKompetenceResultat>& resultater)
{
    CFirmaData firma;
    if (!CVirksomhedsdataTabel(db).ReadBySeNr(seNr, &firma))
        return;
    CBeloebFormat format;
    const int w = u.GetPrintableWidth();
    u.PrintLine("Indberetning til " + hoved.portalVaert + "\tUdskrevet " +
                    platform::clock::Today().Format("%#d/%#m-%y"),
                page, toOutput);
    u.LineFeed(1, page);
    u.PrintLine("CVR-nr. " + numre::FormatSeNr(firma.cvr_nr) + "    " + firma.navn, page,
                toOutput);
    u.LineFeed(1, page);
    u.PrintLine(text::Format("Periode: %d. halvår %d", hoved.halvaar, hoved.aar), page, toOutput);
    if (!hoved.ordning.empty())
        u.PrintLine("Fondsordning: " + hoved.ordning, page, toOutput);
    if (!hoved.overenskomst.empty())
        u.PrintLine("Overenskomst: " + hoved.overenskomst + "\t", page, toOutput, 0, -1, true);
    if (!hoved.sats.empty())
        u.PrintLine("Sats: " + hoved.sats, page, toOutput);
    u.LineFeed(1, page);
    // Columns are measured from sample texts of the widest expected content, so they follow the
    // font in use. They must be set before the table lines, which rely on them for each tab.
    const int t0 = u.GetTextWidth("20 11 72-1234  ");
    const int t1 = t0 + u.GetTextWidth("123456789  ");
    const int rT = w - u.GetTextWidth("    1.000,00");
    // The last field of a line stands right-aligned: hours at rT, amounts at the edge.
    u.SetTabStops({t0, t1});
    u.PrintLine("CPR-nr\tMedarb.nr\tNavn\tTimer", page, toOutput, 0, rT);
    u.PrintLine("\t\t\tBeløb", page, toOutput);
    u.PrintRule(page, toOutput);
    double sum = 0.0;
    // Each employee takes two lines: hours end at rT on the first, and the amount ends at the
    // right edge on the second, matching the two heading lines.
    for (const CKompetenceResultat& r : resultater)
    {
        u.PrintLine(r.cprNr + "\t" + r.medarbNr + "\t" + r.navn + "\t" + TimerTekst(r.timer), page,
                    toOutput, 0, rT);
        u.PrintLine("\t\t\t" + format.Format(r.beloeb), page, toOutput);
        // Adds the amounts already rounded per employee, so the total equals the sum of the
        // printed lines.
        sum += r.beloeb;
    }
    u.PrintRule(page, toOutput);
    u.PrintLine(text::Format("Ialt\t\t%d medarbejdere\t", static_cast<int>(resultater.size())) +
                    format.Format(sum),
                page, toOutput);
    u.ReleaseFonts();
}

} // namespace kompetence
