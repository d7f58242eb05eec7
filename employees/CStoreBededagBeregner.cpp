/*
 * Works out the compensation for Store bededag as 0.45% of the pay in a range of months.
 * ComputeBase picks the range from the period's end date and only fills in the base, while
 * IndsaetTillaeg takes the range from its caller and stores a supplement line. Both rest on
 * SumBase, which reads the employee's periods and their lines and answers 0 when these cannot be
 * read. IndsaetTillaeg writes only inside AendrVistAnsat, which tells whether the employee is
 * still the one the user was shown.
 */
#include "employees/CStoreBededagBeregner.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/SkriveFejl.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoException.h"

#include <vector>

using platform::CDateTime;

namespace
{
// The position of "Udbetaling i maj og august" in CStamdataRegler::StoreBededag(), where the
// choice is made.
constexpr int kSupplementHverMajAugust = 2;

constexpr const char* kIkkeGemt = "Tillægget med Store bededag kompensation kunne ikke gemmes.";
constexpr const char* kBorte =
    "Medarbejderen findes ikke længere (slettet eller flyttet fra en anden arbejdsstation). "
    "Tillægget med Store bededag kompensation er ikke gemt.";
constexpr const char* kAendret =
    "Medarbejderen er ændret fra en anden arbejdsstation, efter at vinduet blev åbnet "
    "(lønperioden eller CPR-nummeret kan være ændret). Tillægget med Store bededag "
    "kompensation er ikke gemt.";

void FortaelFejl(const std::string& tekst)
{
    platform::ui::Message(tekst, platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
}
} // namespace

CStoreBededagBeregner::CStoreBededagBeregner(CLoenDatabase* database) : m_database(database) {}

double CStoreBededagBeregner::SumBase(const CMedarbejderData& m, int fromYear, int fromMonth,
                                      int toYear, int toMonth)
{
    // The range runs from the first day of the first month up to, but not including, the first day
    // after the last. September 2024 to April 2025 becomes 1 September 2024 to before 1 May 2025;
    // December needs 1 January of the next year.
    const CDateTime fra(fromYear, fromMonth, 1);
    const CDateTime til = toMonth == 12 ? CDateTime(toYear + 1, 1, 1)
                                        : CDateTime(toYear, toMonth + 1, 1);
    CMedarbejdereTabel tabel(m_database);
    CTillaegFradragTabel tfTabel(m_database);
    double sum = 0.0;
    // The rows are read first: reading a current row may recalculate it through the same
    // tables.
    std::vector<CMedarbejderData> raekker;
    // The end date alone places a period: one from 20 December to 10 January counts wholly in
    // January.
    const Laeseudfald udfald =
        tabel
            .Laes(tabel.TableSql("select * from %s where se_nr = ? and cpr_nr = ? "
                                 "and slutdato >= ? and slutdato < ?"),
                  {m.se_nr, m.cpr_nr, fra, til})
            .ForHver([&](CTabelRecordset&) {
                CMedarbejderData raekke;
                tabel.ReadRow(raekke, nullptr);
                raekker.push_back(raekke);
            });
    if (udfald == Laeseudfald::IkkeAabnet)
        return 0.0;
    // A base of some of the rows would be a wrong amount: none, as when they cannot be
    // opened, and the user is told.
    if (udfald == Laeseudfald::Laesefejl)
    {
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejl);
        return 0.0;
    }
    for (const CMedarbejderData& r : raekker)
    {
        // Hours times rate is rounded for each row before it is added, and the finished sum is
        // rounded once more.
        sum += RoundBeloeb(r.antal_timer * r.time_sats);
        sum += r.amp_firma + r.pens_firma + r.kapital_firma;
        sum += r.fv + r.akkord_lon + r.fast_lon;
        std::vector<CTillaegFradragData> linjer;
        // The lines have been told as not read: no base, as for the rows.
        if (!tfTabel.ReadPeriod(r.cpr_nr, r.se_nr, r.slutdato, linjer))
            return 0.0;
        // Of the period's lines only those with kode 1, the kode Linje gives its supplement, and
        // with bFast set count towards the base.
        for (const CTillaegFradragData& linje : linjer)
            if (linje.kode == 1 && linje.bFast)
                sum += linje.total;
    }
    return RoundBeloeb(sum);
}

void CStoreBededagBeregner::ComputeBase(const CMedarbejderData& m, CMedarbejdereExtraData& extra)
{
    // Set first, so that each return below leaves 0 and no base from an earlier call.
    extra.stBedGrundlag = 0.0;
    if (m.afloen_form != 0 || extra.storeBededag != kSupplementHverMajAugust)
        return;
    // The end date decides the payout. A period ending 31 May 2025 takes September 2024 to April
    // 2025, one ending 31 August 2025 takes June and July 2025; other months have no base.
    const int aar = m.slutdato.GetYear();
    const int maaned = m.slutdato.GetMonth();
    if (aar < 2024 || (maaned != 5 && maaned != 8))
        return;
    // A May payout covers the periods since the August payout (January to April in the
    // first year); an August payout covers June and July.
    if (maaned == 8)
        extra.stBedGrundlag = SumBase(m, aar, 6, aar, 7);
    else if (aar == 2024)
        extra.stBedGrundlag = SumBase(m, 2024, 1, 2024, 4);
    else
        extra.stBedGrundlag = SumBase(m, aar - 1, 9, aar, 4);
}

CTillaegFradragData CStoreBededagBeregner::Linje(const CMedarbejderData& m, double base)
{
    CTillaegFradragData line;
    // Called before the assignments below, so that their values are the ones that stand.
    line.InitTillaeg(m.se_nr, m.cpr_nr, m.startdato, m.slutdato, false, false, false, false,
                     false);
    line.bPens = false;
    line.kode = 1;
    line.text = "Store bededag kompensation (0,45%)";
    line.bKunTotal = true;
    // A base of 100,000 gives 450.
    line.total = RoundBeloeb(base * 0.0045);
    return line;
}

bool CStoreBededagBeregner::InsertLine(const CMedarbejderData& m, int fromYear, int fromMonth,
                                       int toYear, int toMonth)
{
    // Nothing to insert for the other pay forms, which is no failure: true, without a line.
    if (m.afloen_form != 0)
        return true;
    const double base = SumBase(m, fromYear, fromMonth, toYear, toMonth);
    CTillaegFradragTabel tabel(m_database);
    return tabel.WriteRow(Linje(m, base), true);
}

bool CStoreBededagBeregner::IndsaetTillaeg(const std::string& seNr, const VistAnsat& vist,
                                           int fromYear, int fromMonth, int toYear, int toMonth)
{
    // Under the look the dialog read the employee with.
    const platform::db::CAendring aendringsnavn("CStoreBededagBeregner::IndsaetTillaeg",
                                                vist.raekke.stand);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    const VistUdfald udfald =
        AendrVistAnsat(m_database, seNr, vist, SomVist::SammeAnsat, [&] {
            // Read anew inside the check, so that the line gets the period and numbers stored now
            // and not those the window was opened with.
            CMedarbejderData current;
            if (!CMedarbejdereTabel(m_database).ReadCurrent(seNr, vist.cprNr, current))
            {
                FortaelFejl(skrivning.Tekst(kIkkeGemt));
                return false;
            }
            // A row without a period has no period to add the line to.
            if (!current.slutdato.IsValid() || current.slutdato.GetOleDate() == 0.0)
                return true;
            if (InsertLine(current, fromYear, fromMonth, toYear, toMonth))
                return true;
            FortaelFejl(skrivning.Tekst(kIkkeGemt));
            return false;
        });
    // Each outcome is told once: the function above shows its own message before it returns false,
    // so Fejlet adds none here, while Borte and Aendret are told only here.
    switch (udfald)
    {
    case VistUdfald::Gjort: return true;
    case VistUdfald::Borte: platform::ui::Warning(kBorte); break;
    case VistUdfald::Aendret: platform::ui::Warning(kAendret); break;
    case VistUdfald::Fejlet: break;
    }
    return false;
}
