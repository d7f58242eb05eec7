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
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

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

std::vector<FirmaRaekke> CFirmaListe::Hent(int sortKolonne)
{
    m_real = false;
    m_placeholder = false;
    std::vector<FirmaRaekke> raekker;
    CVirksomhedsdataTabel tabel(m_db);
    const char* sql = sortKolonne == 0
                          ? "select navn, se_nr from %s where ophoert = 0 order by se_nr"
                          : "select navn, se_nr from %s where ophoert = 0 order by navn";
    const Laeseudfald udfald = tabel.Laes(tabel.TableSql(sql)).ForHver([&](CTabelRecordset& rs) {
            FirmaRaekke r;
            r.navn = rs.GetFieldValue("navn").AsText();
            r.seNr = rs.GetFieldValue("se_nr").AsText();
            (r.seNr != kPlaceholderSeNr ? m_real : m_placeholder) = true;
            r.medarbejdere = CountEmployees(r.seNr);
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

std::optional<FirmaRaekke> CFirmaListe::NytFirma()
{
    const platform::db::CAendring aendringsnavn("CFirmaListe::NytFirma");
    CVirksomhedsdataTabel tabel(m_db);
    CFirmaData firma;
    firma.se_nr = kPlaceholderSeNr;
    const skrivefejl::CSkrivning skrivning(m_db->GetDatabase());
    // The name is chosen under the write lock: another workstation's "Ny" meanwhile cannot
    // give its new company the same name, which is all that tells placeholder companies
    // apart.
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
        if (tabel.Write(firma, true) == 1)
            return true;
        platform::ui::Message(skrivning.Tekst("Den nye virksomhed kunne ikke oprettes i "
                                              "databasen. Prøv igen om lidt."),
                              platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
        return false;
    });
    // A company that was not written gets no row in the list.
    if (!oprettet)
        return std::nullopt;
    m_placeholder = true;
    return FirmaRaekke{firma.se_nr, firma.navn, 0};
}

bool CFirmaListe::Slet(const std::string& seNr, const std::string& navn, CSettings* settings)
{
    return firmatabeller::Delete(m_db, settings, seNr, navn);
}

Raekkeudfald CFirmaListe::Arkiver(const std::string& seNr, const std::string& navn)
{
    const platform::db::CAendring aendringsnavn("CFirmaListe::Arkiver");
    CVirksomhedsdataTabel tabel(m_db);
    // Only this company, also when it is one of several under the placeholder number; one
    // archived already is not archived again.
    if (seNr == kPlaceholderSeNr)
        return tabel.Aendr(tabel.TableSql("update %s set ophoert = -1 where se_nr = ? and "
                                          "navn = ? and ophoert = 0"),
                           {CVariant(seNr), CVariant(navn)});
    return tabel.Aendr(tabel.TableSql("update %s set ophoert = -1 where se_nr = ? and "
                                      "ophoert = 0"),
                       {CVariant(seNr)});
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
