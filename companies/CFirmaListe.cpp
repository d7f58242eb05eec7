#include "companies/CFirmaListe.h"

#include "companies/CFirmaData.h"
#include "companies/CFirmaTabeller.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/FirmaRegler.h"
#include "data/Antal.h"
#include "data/CMedarbejderTabeller.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "data/Firmaliste.h"
#include "data/Numre.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

#include <algorithm>
#include <map>

using platform::db::CDaoException;
using platform::db::CVariant;

CFirmaListe::CFirmaListe(CLoenDatabase* db) : m_db(db) {}

int CFirmaListe::CountEmployees(const std::string& seNr)
{
    // Only counted here: the employee table is never created from the company list.
    CNavngivetTabel tabel(m_db, "Medarbejdere");
    if (!tabel.TableExists())
    {
        return 0;
    }
    int count = 0;
    (void)tabel
        .Laes(tabel.TableSql("select count(*) from %s where se_nr = ? and nyeste = -1 "
                             "and stoppet = 0"),
              {CVariant(seNr)})
        .Foerste([&](CTabelRecordset& rs) {
            count = static_cast<int>(rs.GetFieldValue(0).AsLong());
        });
    return count;
}

namespace
{

// The company rows as they are now, by their ids.
std::map<long long, platform::db::VistRaekke> Viste(CLoenDatabase* db,
                                                    const std::string& betingelse,
                                                    const platform::db::Params& params = {})
{
    std::map<long long, platform::db::VistRaekke> viste;
    for (platform::db::VistRaekke& vist :
         platform::db::LaesViste(db->GetDatabase(), "Virksomhedsdata", betingelse, params))
        viste[vist.id] = std::move(vist);
    return viste;
}

std::string Vist(const FirmaRaekke& firma)
{
    return numre::FormatSeNr(firma.seNr) + " " + firma.navn;
}

} // namespace

std::vector<FirmaRaekke> CFirmaListe::Hent(int sortKolonne)
{
    m_real = false;
    m_placeholder = false;
    std::vector<FirmaRaekke> raekker;
    CVirksomhedsdataTabel tabel(m_db);
    // The rows are taken as they are before the list is read: one changed in between is
    // held as it was, so that a command on it finds it changed rather than act on more
    // than the list shows.
    std::map<long long, platform::db::VistRaekke> viste;
    try
    {
        if (tabel.TableExists())
            viste = Viste(m_db, "ophoert = 0");
    }
    catch (const CDaoException&)
    {
        platform::ui::Warning(kFirmalisteUfuldstaendig);
        return raekker;
    }
    const char* sql = sortKolonne == 0
                          ? "select rowid, navn, se_nr from %s where ophoert = 0 order by se_nr"
                          : "select rowid, navn, se_nr from %s where ophoert = 0 order by navn";
    const Laeseudfald udfald = tabel.Laes(tabel.TableSql(sql)).ForHver([&](CTabelRecordset& rs) {
            FirmaRaekke r;
            r.navn = rs.GetFieldValue("navn").AsText();
            r.seNr = rs.GetFieldValue("se_nr").AsText();
            const long long id = rs.GetFieldValue(0).AsLong();
            const auto vist = viste.find(id);
            // A row made in between: known by its id alone, it is never found as shown.
            r.vist = vist != viste.end() ? vist->second
                                         : platform::db::VistRaekke{"Virksomhedsdata", id, {}};
            (r.seNr != kPlaceholderSeNr ? m_real : m_placeholder) = true;
            r.medarbejdere = CountEmployees(r.seNr);
            r.ansatte = firmatabeller::LaesAnsatte(m_db, r.seNr);
            std::size_t pos = raekker.size();
            if (sortKolonne == 2)
            {
                // Ascending by count; a company goes before the rows with the same count.
                pos = 0;
                for (const auto& andre : raekker)
                {
                    pos += andre.medarbejdere < r.medarbejdere ? 1 : 0;
                }
            }
            raekker.insert(raekker.begin() + static_cast<std::ptrdiff_t>(pos), std::move(r));
    });
    // The rows read so far are shown, said to be short.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(kFirmalisteUfuldstaendig);
    return raekker;
}

std::optional<FirmaRaekke> CFirmaListe::LaesIgen(long long id)
{
    CVirksomhedsdataTabel tabel(m_db);
    std::optional<FirmaRaekke> firma;
    // One read: the number and name go with the fields held.
    const platform::db::CReadTransaction laesning(m_db->GetDatabase());
    try
    {
        const auto viste = Viste(m_db, "rowid = ?", {CVariant(id)});
        if (viste.empty())
            return std::nullopt;
        (void)tabel
            .Laes(tabel.TableSql("select navn, se_nr from %s where rowid = ?"), {CVariant(id)},
                  false)
            .Foerste([&](CTabelRecordset& rs) {
                firma = FirmaRaekke{rs.GetFieldValue("se_nr").AsText(),
                                    rs.GetFieldValue("navn").AsText(), 0, viste.begin()->second};
            });
        if (firma)
        {
            firma->medarbejdere = CountEmployees(firma->seNr);
            firma->ansatte = firmatabeller::LaesAnsatte(m_db, firma->seNr);
        }
    }
    catch (const CDaoException&)
    {
        return std::nullopt;
    }
    return firma;
}

std::optional<FirmaRaekke> CFirmaListe::NytFirma()
{
    // A new company acts on no row the list shows: its name is chosen under the write lock.
    const platform::db::CAendring aendringsnavn("CFirmaListe::NytFirma", platform::db::kUdenSkaerm);
    CVirksomhedsdataTabel tabel(m_db);
    CFirmaData firma;
    firma.se_nr = kPlaceholderSeNr;
    platform::db::VistRaekke vist;
    const skrivefejl::CSkrivning skrivning(m_db->GetDatabase());
    // The name is chosen under the write lock: another workstation's "Ny" meanwhile cannot
    // give its new company the same name.
    const bool oprettet = tabelrows::InTransaction(m_db, tabel.GetTableName(), [&] {
        std::vector<std::string> navne;
        const Laeseudfald udfald = tabel.Laes(tabel.TableSql("select navn from %s"))
                                       .ForHver([&](CTabelRecordset& rs) {
                                           navne.push_back(rs.GetFieldValue("navn").AsText());
                                       });
        if (udfald == Laeseudfald::IkkeAabnet)
            return false;
        // Without every name the new name could repeat one.
        if (udfald == Laeseudfald::Laesefejl)
        {
            platform::ui::Warning("Virksomhederne kunne ikke læses. Der er ikke oprettet et nyt "
                                  "firma.");
            return false;
        }
        firma.navn = firmaregler::NytFirmaNavn(navne);
        if (tabel.Write(firma, true) != 1)
        {
            platform::ui::Message(skrivning.Tekst("Den nye virksomhed kunne ikke oprettes i "
                                                  "databasen. Prøv igen om lidt."),
                                  platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
            return false;
        }
        // The new row as written: "Afbryd" in its dialog takes back this row and no other.
        const auto viste = Viste(m_db, "rowid = last_insert_rowid()");
        if (viste.size() != 1)
            return false;
        vist = viste.begin()->second;
        return true;
    });
    // A company that was not written gets no row in the list.
    if (!oprettet)
        return std::nullopt;
    m_placeholder = true;
    return FirmaRaekke{firma.se_nr, firma.navn, 0, vist};
}

namespace
{

std::string BorteTekst(const std::string& vist, const char* gjort)
{
    return platform::text::Format("Virksomheden %s findes ikke længere i databasen (slettet "
                                  "fra en anden arbejdsstation, hvor SE-nummeret også kan være "
                                  "ændret). Den er ikke %s.",
                                  vist.c_str(), gjort);
}

std::string AendretTekst(const std::string& vist, const char* gjort)
{
    return platform::text::Format("Virksomheden %s er ændret, efter listen blev læst (måske på "
                                  "en anden arbejdsstation). Den er ikke %s. Listen viser den "
                                  "nu; vælg den igen, hvis den stadig skal være det.",
                                  vist.c_str(), gjort);
}

} // namespace

FirmaUdfald CFirmaListe::PaaVist(const FirmaRaekke& firma, const char* goeres,
                                 const std::function<bool(std::string& afvist)>& aendring,
                                 const char* gjortVedAfvisning)
{
    const platform::db::CAendring aendringsnavn("CFirmaListe::PaaVist", platform::db::kDel);
    platform::db::CDaoDatabase& db = m_db->GetDatabase();
    const skrivefejl::CSkrivning skrivning(db);
    std::string afvist;
    const bool gjort = tabelrows::StilleTransaktion(m_db, [&] { return aendring(afvist); });
    if (gjort)
        return FirmaUdfald::Gjort;
    // Told once the write lock is let go, never while a message waits.
    if (!afvist.empty())
    {
        platform::ui::Warning(afvist);
        return FirmaUdfald::IkkeSomVist;
    }
    // Refused at the commit for the company's own row, written elsewhere after the look:
    // told as the company changed since the list read it.
    const auto egenRaekke = [&] {
        const std::string tabel = CVirksomhedsdataTabel(m_db).GetTableName();
        const auto& raekker = db.LastRefusal();
        return std::any_of(raekker.begin(), raekker.end(),
                           [&](const platform::db::AndenAendring& r) { return r.tabel == tabel; });
    };
    if (gjortVedAfvisning != nullptr && skrivning.Afvist() && egenRaekke())
    {
        platform::ui::Warning(AendretTekst(Vist(firma), gjortVedAfvisning));
        return FirmaUdfald::IkkeSomVist;
    }
    platform::ui::Warning(skrivning.Tekst(platform::text::Format(
        "Virksomheden %s kunne ikke %s. Intet er ændret.", Vist(firma).c_str(), goeres)));
    // Refused at the commit: a row under the company was written elsewhere after the look.
    return skrivning.Afvist() ? FirmaUdfald::IkkeSomVist : FirmaUdfald::Fejlet;
}

FirmaUdfald CFirmaListe::Slet(const FirmaRaekke& firma, CSettings* settings)
{
    // Under the list's look: the company's row, and any row under the company that another
    // workstation wrote since (statistics rows without an SE number included), refuses the
    // delete at its commit.
    const platform::db::CAendring aendringsnavn("CFirmaListe::Slet", firma.vist.stand);
    const char* gjort = "slettet";
    CVirksomhedsdataTabel tabel(m_db);
    return PaaVist(
        firma, "slettes",
        [&](std::string& afvist) {
            // A row gone meanwhile is deleted by nothing, which the commit cannot tell.
            bool fejlet = false;
            if (!tabelrows::ReadFirst(tabel, tabel.TableSql("select rowid from %s where rowid = ?"),
                                      {CVariant(firma.vist.id)}, [] {}, false, &fejlet))
            {
                if (!fejlet)
                    afvist = BorteTekst(Vist(firma), gjort);
                return false;
            }
            // The employees go with the company: only those the list showed with it.
            const auto aendret = firmatabeller::AnsatteAendret(m_db, firma.seNr, firma.ansatte,
                                                               Vist(firma), gjort);
            if (!aendret)
                return false;
            afvist = *aendret;
            return afvist.empty()
                   && firmatabeller::Delete(m_db, settings, firma.vist.id, firma.seNr);
        },
        gjort);
}

FirmaUdfald CFirmaListe::Arkiver(const FirmaRaekke& firma)
{
    // Under the list's look: the archived flag is the one field written, so another
    // workstation's store of the company's other fields since is kept; the flag moved
    // there and back elsewhere after the look refuses the move at its commit.
    const platform::db::CAendring aendringsnavn("CFirmaListe::Arkiver", firma.vist.stand);
    CVirksomhedsdataTabel tabel(m_db);
    const char* gjort = "flyttet til arkivet";
    return PaaVist(firma, "flyttes til arkivet", [&](std::string& afvist) {
        const long n =
            tabel.ExecuteCount(tabel.TableSql("update %s set ophoert = -1 where rowid = ? "
                                              "and ophoert = 0"),
                               {CVariant(firma.vist.id)});
        if (n != 0)
            return n == 1;
        // Nothing written: the row is gone, or archived already by another workstation.
        bool fejlet = false;
        const bool findes = tabelrows::ReadFirst(
            tabel, tabel.TableSql("select rowid from %s where rowid = ?"),
            {CVariant(firma.vist.id)}, [] {}, false, &fejlet);
        if (!fejlet)
            afvist = findes ? AendretTekst(Vist(firma), gjort) : BorteTekst(Vist(firma), gjort);
        return false;
    });
}

std::string CFirmaListe::StatusTekst(const std::vector<FirmaRaekke>& raekker)
{
    int total = 0;
    for (const auto& r : raekker)
    {
        total += r.medarbejdere;
    }
    if (raekker.empty())
        return "Der er ingen virksomheder endnu. Tryk \"Ny\" for at oprette den første.";
    return Antal(static_cast<int>(raekker.size()), "virksomhed", "virksomheder") + ". " +
           Antal(total, "medarbejder", "medarbejdere") + " ialt (ekskl. ophørte)";
}
