#include "employees/CAnsatListe.h"
#include "data/Blik.h"
#include "employees/CLoenRegler.h"

#include "data/CSettingsExtraTabel.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "data/Tekster.h"
#include "employees/CUdvaelgelse.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

using platform::CDateTime;
using platform::db::CDaoException;

namespace
{

constexpr const char* kListSql[] = {
    "select rowid, cpr_nr, navn, medarbnr, udland from %s where se_nr = ? and nyeste = -1 "
    "and stoppet = 0 order by cpr_nr",
    "select rowid, cpr_nr, navn, medarbnr, udland from %s where se_nr = ? and nyeste = -1 "
    "and stoppet = 0",
    "select rowid, cpr_nr, navn, medarbnr, udland from %s where se_nr = ? and nyeste = -1 "
    "and stoppet = 0 order by navn",
};

// An employee number read as a decimal number; a text without leading digits counts 0.
long NumberValue(const std::string& medarbNr)
{
    return std::strtol(medarbNr.c_str(), nullptr, 10);
}

constexpr const char* kFirmaBorte =
    "Virksomheden findes ikke længere (slettet fra en anden arbejdsstation). Medarbejderen er "
    "ikke oprettet.";

constexpr const char* kFirmaArkiveret =
    "Virksomheden er flyttet til arkivet fra en anden arbejdsstation. Medarbejderen er ikke "
    "oprettet.";

constexpr const char* kDatabaseFejl = "Der opstod en fejl i databasen. Kommandoen er afbrudt.";

// After a read that failed part-way: the command stops, named with the engine's cause.
void TellDatabaseError(CLoenDatabase* db)
{
    platform::ui::Message(std::string(kDatabaseFejl) + "\n\n"
                              + laesefejl::Aarsag(db->GetDatabase()),
                          platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
}

// The numbers read, or none when the engine failed partway (the command stops, and the
// user is told): a selection of only some of them would act on the wrong employees.
std::vector<std::string> WholeOrNone(CLoenDatabase* db, Laeseudfald udfald,
                                     std::vector<std::string> cprNumre)
{
    if (udfald == Laeseudfald::Ok)
        return cprNumre;
    if (udfald == Laeseudfald::Laesefejl)
        TellDatabaseError(db);
    return {};
}

} // namespace

CAnsatListe::CAnsatListe(CLoenDatabase* db, std::string seNr) : m_db(db), m_seNr(std::move(seNr))
{
}

int CAnsatListe::NormalizeSort(int kolonne)
{
    return kolonne >= 0 && kolonne <= 2 ? kolonne : 0;
}

int CAnsatListe::ReadSortColumn()
{
    std::string value;
    CSettingsExtraTabel extra(m_db);
    if (!extra.GetValue(CSettingsExtraTabel::kMedarbejderListeSortering, value) || value.empty())
        return 0;
    return NormalizeSort(std::atoi(value.c_str()));
}

void CAnsatListe::StoreSortColumn(int kolonne)
{
    CSettingsExtraTabel extra(m_db);
    extra.SetListSortering(CSettingsExtraTabel::kMedarbejderListeSortering,
                           NormalizeSort(kolonne));
}

std::optional<std::vector<AnsatRaekke>> CAnsatListe::Hent(int sortKolonne)
{
    sortKolonne = NormalizeSort(sortKolonne);
    CMedarbejdereTabel tabel(m_db);
    std::vector<AnsatRaekke> rows;
    // The rows and where the record of changes stood, in one read: a command on a row asks
    // the record what another workstation changed under the employee since.
    const platform::db::CReadTransaction laesning(m_db->GetDatabase());
    const platform::db::Stand stand = blik::Laes(m_db->GetDatabase());
    const Laeseudfald udfald =
        tabel.Laes(tabel.TableSql(kListSql[sortKolonne]), {m_seNr}).ForHver([&](auto& rs) {
            AnsatRaekke row;
            const long long id = rs.GetFieldValue(0).AsLong();
            row.vist = platform::db::VistRaekke{CMedarbejdereTabel::kTableName, id, {}, stand};
            row.cprNr = tekster::VariantToString(rs.GetFieldValue("cpr_nr"));
            row.navn = tekster::VariantToString(rs.GetFieldValue("navn"));
            row.medarbNr = tekster::VariantToString(rs.GetFieldValue("medarbnr"));
            const auto udland = rs.GetFieldValue("udland");
            row.udland = !udland.IsNull() && udland.AsBool();
            rows.push_back(std::move(row));
        });
    if (udfald == Laeseudfald::IkkeAabnet)
        return std::nullopt;
    // The rows read so far are shown, and the user is told the list is not whole.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning("Medarbejderlisten kunne ikke læses helt. Kun de medarbejdere, "
                              "der kunne læses, vises.");
    if (sortKolonne == 1)
    {
        // By number, each row before the rows of its number read earlier, with the numbers
        // parsed once.
        std::vector<std::pair<long, std::size_t>> noegler(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            noegler[i] = {NumberValue(rows[i].medarbNr), rows.size() - i};
        std::sort(noegler.begin(), noegler.end());
        std::vector<AnsatRaekke> sorteret;
        sorteret.reserve(rows.size());
        for (const auto& [nummer, omvendt] : noegler)
            sorteret.push_back(std::move(rows[rows.size() - omvendt]));
        rows = std::move(sorteret);
    }
    return rows;
}

std::vector<GruppeEntry> CAnsatListe::GruppeEntries(bool afdelinger)
{
    using G = AnsatGruppe;
    struct Gruppe
    {
        const char* navn;
        G gruppe;
    };
    // Each group appears once as "Tilvælg" and once as "Fravælg".
    const Gruppe grupper[] = {
        {"alle", G::Alle},
        {"via disp./slutdato", G::Dato},
        {"via afdeling", G::Afdeling},
        {"månedsaflønnede", G::Maanedsloennede},
        {"14 dages aflønnede", G::FjortenDages},
        {"uge aflønnede", G::Ugeloennede},
        {"løsarbejdere", G::Loesarbejdere},
        {"fast lønnede", G::Fastloennede},
        {"timelønnede", G::Timeloennede},
        {"akkordlønnede", G::Akkordloennede},
    };
    std::vector<GruppeEntry> entries = {{"Tilvælg/fravælg gruppe:", G::Ingen, true}};
    for (bool tilvaelg : {true, false})
        for (const auto& g : grupper)
        {
            if (g.gruppe == G::Afdeling && !afdelinger)
                continue;
            entries.push_back(
                {std::string(tilvaelg ? "Tilvælg " : "Fravælg ") + g.navn, g.gruppe, tilvaelg});
        }
    return entries;
}

bool CAnsatListe::MatchesGroup(AnsatGruppe gruppe, const CMedarbejderData& m)
{
    switch (gruppe)
    {
    case AnsatGruppe::Alle: return true;
    case AnsatGruppe::Maanedsloennede: return m.afloen_periode == 0;
    case AnsatGruppe::FjortenDages: return m.afloen_periode == 1;
    case AnsatGruppe::Ugeloennede: return m.afloen_periode == 2;
    case AnsatGruppe::Loesarbejdere: return m.afloen_periode == 3;
    case AnsatGruppe::Fastloennede: return m.afloen_form == 0;
    case AnsatGruppe::Timeloennede: return m.afloen_form == 1;
    case AnsatGruppe::Akkordloennede: return m.afloen_form == 2;
    default: return false;
    }
}

std::vector<std::string> CAnsatListe::CprNumreIGruppe(AnsatGruppe gruppe)
{
    // The pay type is stored as entered and never recalculated: the two columns suffice.
    std::vector<std::string> cprNumre;
    CMedarbejdereTabel tabel(m_db);
    CMedarbejderData record;
    const Laeseudfald udfald =
        tabel
            .Laes(tabel.TableSql("select cpr_nr, afloen_periode, afloen_form from %s "
                                 "where se_nr = ? and nyeste = -1"),
                  {m_seNr})
            .ForHver([&](CTabelRecordset& rs) {
                record.afloen_periode =
                    static_cast<int>(rs.GetFieldValue("afloen_periode").AsLong());
                record.afloen_form = static_cast<int>(rs.GetFieldValue("afloen_form").AsLong());
                if (MatchesGroup(gruppe, record))
                    cprNumre.push_back(tekster::VariantToString(rs.GetFieldValue("cpr_nr")));
            });
    return WholeOrNone(m_db, udfald, std::move(cprNumre));
}

std::vector<std::string> CAnsatListe::CprNumreIAfdelinger(const CUdvaelgelse& udvalg)
{
    std::vector<std::string> cprNumre;
    CMedarbejdereTabel tabel(m_db);
    platform::db::Params params;
    std::string sql = udvalg.BuildQuery(tabel.GetTableName(), m_seNr, params);
    if (sql.empty())
        return cprNumre;
    sql += " and nyeste = -1";
    sql.replace(0, std::string("select *").size(), "select cpr_nr");
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset& rs) {
        cprNumre.push_back(tekster::VariantToString(rs.GetFieldValue("cpr_nr")));
    });
    return WholeOrNone(m_db, udfald, std::move(cprNumre));
}

bool CAnsatListe::MatchesDato(const CUdvaelgelse& udvalg, const CMedarbejderData& m)
{
    const CDateTime dato = udvalg.dateColumn == CUdvaelgelse::kDispdato  ? m.dispdato
                           : udvalg.dateColumn == CUdvaelgelse::kSlutdato ? m.slutdato
                           : m.brugdisp                                  ? m.dispdato
                                                                         : m.slutdato;
    const double d = dato.DateOnly().GetOleDate();
    switch (udvalg.kind)
    {
    case CUdvaelgelse::kInterval:
        return d >= udvalg.fromDate.DateOnly().GetOleDate()
               && d <= udvalg.toDate.DateOnly().GetOleDate();
    case CUdvaelgelse::kMaaned:
        return dato.IsValid() && dato.GetMonth() == udvalg.month && dato.GetYear() == udvalg.year;
    case CUdvaelgelse::kDatoer:
        return std::any_of(udvalg.dates.begin(), udvalg.dates.end(),
                           [d](const CDateTime& v) { return v.DateOnly().GetOleDate() == d; });
    default: return false;
    }
}

std::vector<std::string> CAnsatListe::CprNumreIDatoUdvalg(const CUdvaelgelse& udvalg,
                                                          const std::vector<std::string>& cprNumre)
{
    std::vector<std::string> fundne;
    CMedarbejdereTabel tabel(m_db);
    laesefejl::CKoersel koersel(m_db->GetDatabase());
    for (const std::string& cpr : cprNumre)
    {
        koersel.NaesteMedarbejder();
        CMedarbejderData record;
        bool match = false;
        try
        {
            match = tabel.ReadLatest(m_seNr, cpr, record) && MatchesDato(udvalg, record);
        }
        catch (const CDaoException&)
        {
        }
        // An employee whose row could not be read is neither chosen nor silently left out.
        if (koersel.Fejlet())
            koersel.IkkeGjort(numre::FormatCprNr(cpr));
        else if (match)
            fundne.push_back(cpr);
    }
    if (!koersel.IkkeGjorte().empty())
        platform::ui::Warning(
            "Udvælgelsen er ikke fuldstændig."
            + koersel.Rapport("Disse medarbejdere kunne ikke læses og er ikke valgt"));
    return fundne;
}

AnsatKnapper CAnsatListe::Knapper(int valgte, bool enkeltUdlaending)
{
    return {valgte > 0, valgte == 1, valgte == 1 && enkeltUdlaending};
}

CprOpslag CAnsatListe::FindCpr(const std::string& cprNr, bool kunNyeste)
{
    CMedarbejdereTabel tabel(m_db);
    const char* sql = kunNyeste
                          ? "select cpr_nr from %s where se_nr = ? and cpr_nr = ? and nyeste = -1"
                          : "select cpr_nr from %s where se_nr = ? and cpr_nr = ?";
    // A statement that cannot be run never counts as a free number: the new employee
    // would go on to delete the rows an existing employee has under it.
    switch (tabel.Laes(tabel.TableSql(sql), {m_seNr, cprNr}).Foerste([](CTabelRecordset&) {}))
    {
    case Laeseudfald::Ok: return CprOpslag::Brugt;
    case Laeseudfald::IngenRaekke: return CprOpslag::Fri;
    case Laeseudfald::Laesefejl: TellDatabaseError(m_db); return CprOpslag::Fejl;
    case Laeseudfald::IkkeAabnet: break;
    }
    return CprOpslag::Fejl;
}

std::optional<std::string> CAnsatListe::OpretMedarbejder(
    const std::string& cprNr, bool udland, const CDateTime& foedsel,
    const std::function<void(CMedarbejderData&)>& tilpas)
{
    // A new employee acts on no row a screen shows: the company and the number are read
    // again under the write lock.
    const platform::db::CAendring aendringsnavn("CAnsatListe::OpretMedarbejder", platform::db::kUdenSkaerm);
    CMedarbejdereTabel medarbejdere(m_db);
    CMedarbejdereExtraTabel extraTabel(m_db);
    CMedarbejderData record;
    medarbejdere.ClearRecord(record);
    record.cpr_nr = cprNr;
    record.se_nr = m_seNr;
    record.nyeste = true;
    record.navn = "Ny medarbejder";
    record.startdato = CDateTime();
    record.slutdato = CDateTime();
    record.dispdato = CDateTime();
    record.antal_md_fradrag = 1;
    record.landkode = "DK";
    record.udland = udland;
    record.koen = udland ? 1 : numre::GetKoenFraCpr(cprNr);
    record.foedsel = udland ? foedsel.DateOnly() : numre::GetFoedselFraCpr(cprNr);

    // A failed begin, row or commit is told with its cause: another workstation's lock, a
    // full disk, a disk error, a damaged file.
    const skrivefejl::CSkrivning skrivning(m_db->GetDatabase());
    const auto fejl = [&] {
        platform::ui::Message(skrivning.Tekst(kDatabaseFejl), platform::ui::Buttons::Ok,
                              platform::ui::Icon::Error, "Fejl");
    };
    try
    {
        // A new employee never inherits old rows: the clean-up and the two new rows
        // happen together or not at all.
        platform::db::CTransaction transaction(m_db->GetDatabase());
        // The company is read under the write lock: an employee is never written under a
        // company another workstation deleted or archived, where no list would show it.
        const laesefejl::CFejlTaeller laesefejl(m_db->GetDatabase());
        CFirmaData firma;
        if (!CVirksomhedsdataTabel(m_db).ReadBySeNr(m_seNr, &firma))
        {
            // A failed read has been told by the table.
            if (!laesefejl.Fejlet())
                platform::ui::Message(kFirmaBorte, platform::ui::Buttons::Ok,
                                      platform::ui::Icon::Information, "Information");
            return std::nullopt;
        }
        // Nor under an archived company, which no list of employees shows either.
        if (firma.ophoert)
        {
            platform::ui::Message(kFirmaArkiveret, platform::ui::Buttons::Ok,
                                  platform::ui::Icon::Information, "Information");
            return std::nullopt;
        }
        record.feriekort = firma.feriekort;
        CLoenRegler::ForeslaaValg(record);
        if (tilpas)
            tilpas(record);
        // Employment starts with the first pay period when no date is given.
        if ((!record.ansatdato.IsValid() || record.ansatdato.GetOleDate() == 0.0)
            && record.startdato.IsValid() && record.startdato.GetOleDate() != 0.0)
            record.ansatdato = record.startdato;
        CMedarbejdereExtraData extra;
        extra.SetFromMedarbejder(record);
        extra.feriepengeUdbetaler = firma.feriepengeUdbetaler;

        // Looked up again under the write lock: another copy of the program may have
        // created the employee since the number was found free, and an employee's rows
        // are never deleted to make a new one. Only the leftovers of a number without a
        // current row go.
        switch (FindCpr(cprNr, true))
        {
        case CprOpslag::Fri: break;
        case CprOpslag::Fejl: return std::nullopt;
        case CprOpslag::Brugt:
            platform::ui::Message("Cpr-nummeret er allerede brugt!", platform::ui::Buttons::Ok,
                                  platform::ui::Icon::Information, "Information");
            return std::nullopt;
        }
        if (!CSletMedarbejderTabeller(m_db).DeleteMedarbejder(cprNr, m_seNr))
            return std::nullopt;
        if (!medarbejdere.Save(record, true))
        {
            platform::ui::Message(medarbejdere.GetSaveError(), platform::ui::Buttons::Ok,
                                  platform::ui::Icon::Error, "Fejl");
            return std::nullopt;
        }
        // A row that could not be read has been told by the table.
        const unsigned long laesefejlFoer = m_db->GetDatabase().ReadFailureCount();
        if (!extraTabel.Save(extra, true))
        {
            if (m_db->GetDatabase().ReadFailureCount() == laesefejlFoer)
                fejl();
            return std::nullopt;
        }
        transaction.Commit();
    }
    catch (const CDaoException&)
    {
        fejl();
        return std::nullopt;
    }
    return record.medarbnr;
}

std::optional<platform::db::VistRaekke> CAnsatListe::LaesVist(const std::string& cprNr)
{
    try
    {
        return LaesVistAnsat(m_db, m_seNr, cprNr);
    }
    catch (const CDaoException&)
    {
        return std::nullopt;
    }
}

VistUdfald CAnsatListe::SletMedarbejder(const VistAnsat& ansat)
{
    // Under the list's look: what another workstation stored under the employee after it
    // refuses the change.
    const platform::db::CAendring aendringsnavn("CAnsatListe::SletMedarbejder", ansat.raekke.stand);
    const VistUdfald udfald = AendrVistAnsat(m_db, m_seNr, ansat, SomVist::HeleRaekken, [&] {
        return CSletMedarbejderTabeller(m_db).DeleteMedarbejder(ansat.cprNr, m_seNr);
    });
    FortaelVistUdfald(udfald, ansat, "slettet");
    return udfald;
}

VistUdfald CAnsatListe::SkiftCpr(const VistAnsat& ansat, const std::string& nyCpr)
{
    return CMedarbejderTabeller(m_db).ChangeCprNr(m_seNr, ansat, nyCpr);
}

std::optional<std::vector<std::string>> CAnsatListe::UdenOphoersdato(
    const std::vector<std::string>& cprNumre)
{
    CMedarbejdereTabel tabel(m_db);
    std::vector<std::string> uden;
    const Laeseudfald udfald =
        tabel
            .Laes(tabel.TableSql("SELECT cpr_nr FROM %s WHERE ophoerdato=0 AND nyeste=-1 "
                                 "AND se_nr=? AND stoppet=0"),
                  {m_seNr})
            .ForHver([&](CTabelRecordset& rs) {
                const std::string cpr = tekster::VariantToString(rs.GetFieldValue("cpr_nr"));
                if (std::find(cprNumre.begin(), cprNumre.end(), cpr) != cprNumre.end())
                    uden.push_back(cpr);
            });
    if (udfald == Laeseudfald::IkkeAabnet)
        return std::nullopt;
    // Without the whole list the warning could leave out an employee: the move stops.
    if (udfald == Laeseudfald::Laesefejl)
    {
        TellDatabaseError(m_db);
        return std::nullopt;
    }
    return uden;
}

VistUdfald CAnsatListe::FlytTilOphoerte(const VistAnsat& ansat)
{
    // Under the list's look: what another workstation stored under the employee after it
    // refuses the change.
    const platform::db::CAendring aendringsnavn("CAnsatListe::FlytTilOphoerte", ansat.raekke.stand);
    CMedarbejdereTabel tabel(m_db);
    const VistUdfald udfald = AendrVistAnsat(m_db, m_seNr, ansat, SomVist::HeleRaekken, [&] {
        return tabel.ExecuteCount(tabel.TableSql("update %s set stoppet = -1 where rowid = ?"),
                                  {ansat.raekke.id})
               == 1;
    });
    FortaelVistUdfald(udfald, ansat, "flyttet til \"Ophørte medarbejdere\"");
    return udfald;
}

int CAnsatListe::CountIkkeUdskrevne(const std::vector<std::string>& cprNumre)
{
    CMedarbejdereTabel tabel(m_db);
    int count = 0;
    for (const std::string& cpr : cprNumre)
    {
        CMedarbejderData record;
        if (tabel.ReadCurrent(m_seNr, cpr, record) && !record.bset
            && record.startdato.GetOleDate() != 0.0)
            ++count;
    }
    return count;
}
