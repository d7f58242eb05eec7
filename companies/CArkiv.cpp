#include "companies/CArkiv.h"

#include "companies/CFirmaTabeller.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Firmaliste.h"
#include "data/Numre.h"
#include "data/SkaermDato.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <functional>

using platform::db::CVariant;

namespace
{

// The company's row: by its number, and under the placeholder number, which several
// companies share, by its name too.
std::string FirmaBetingelse(const std::string& seNr)
{
    return seNr == kPlaceholderSeNr ? "se_nr = ? and navn = ?" : "se_nr = ?";
}

platform::db::Params FirmaNoegle(const std::string& seNr, const std::string& navn)
{
    if (seNr == kPlaceholderSeNr)
        return {CVariant(seNr), CVariant(navn)};
    return {CVariant(seNr)};
}

// Reads the row's "archived" flag under the write lock, with what laest checks of the row
// (false: it is not the row shown, Borte), and deletes only when it is set. slet refusing
// for a cause it found sets afvist, told once the lock is let go (Aendret). A failure is told
// once, as fejl with its cause: the statements inside tell nothing.
ArkivSletning SletArkiveret(CLoenDatabase* database, CTabel& tabel, const std::string& sql,
                            const platform::db::Params& noegle,
                            const std::function<bool()>& laest,
                            const std::function<bool(std::string& afvist)>& slet,
                            const std::string& fejl)
{
    const platform::db::CAendring aendringsnavn("SletArkiveret");
    const skrivefejl::CSkrivning skrivning(database->GetDatabase());
    ArkivSletning udfald = ArkivSletning::Fejlet;
    std::string afvist;
    const bool gjort = tabelrows::StilleTransaktion(database, [&] {
        bool fejlet = false;
        bool arkiveret = false;
        bool vist = true;
        if (!tabelrows::ReadFirst(
                tabel, sql, noegle,
                [&] {
                    arkiveret = tabel.Recordset().GetFieldValue(0).AsBool();
                    vist = laest();
                },
                false,
                &fejlet)
            || !vist)
        {
            udfald = fejlet ? ArkivSletning::Fejlet : ArkivSletning::Borte;
            return false;
        }
        if (!arkiveret)
        {
            udfald = ArkivSletning::Aktiv;
            return false;
        }
        udfald = ArkivSletning::Fejlet;
        if (slet(afvist))
            return true;
        if (!afvist.empty())
            udfald = ArkivSletning::Aendret;
        return false;
    });
    if (gjort)
        return ArkivSletning::Slettet;
    if (udfald == ArkivSletning::Aendret)
        platform::ui::Warning(afvist);
    if (udfald == ArkivSletning::Fejlet)
        platform::ui::Warning(skrivning.Tekst(fejl + " Intet er slettet."));
    return udfald;
}

} // namespace

CArkiv::CArkiv(CLoenDatabase* database) : m_database(database)
{
}

std::vector<ArkivLinje> CArkiv::Firmaer()
{
    std::vector<ArkivLinje> linjer;
    for (const FirmaNavn& firma :
         LaesFirmaliste(m_database, FirmaUdvalg::Arkiverede).value_or(std::vector<FirmaNavn>()))
        linjer.push_back({firma.seNr, firma.navn, {}, firma.id,
                          firmatabeller::LaesAnsatte(m_database, firma.seNr)});
    return linjer;
}

Raekkeudfald CArkiv::FlytFirmaTilbage(const ArkivLinje& firma)
{
    const platform::db::CAendring aendringsnavn("CArkiv::FlytFirmaTilbage");
    CVirksomhedsdataTabel tabel(m_database);
    // The row the archive read, while it still has the number shown: another workstation
    // may have given that number to another archived company since.
    platform::db::Params params{false, CVariant(firma.id)};
    for (const CVariant& v : FirmaNoegle(firma.nr, firma.navn))
        params.push_back(v);
    params.push_back(true);
    return tabel.Aendr(tabel.TableSql("update %s set ophoert = ? where rowid = ? and "
                                      + FirmaBetingelse(firma.nr) + " and ophoert = ?"),
                       params);
}

ArkivSletning CArkiv::SletFirma(const ArkivLinje& firma, CSettings* settings)
{
    const platform::db::CAendring aendringsnavn("CArkiv::SletFirma");
    CVirksomhedsdataTabel tabel(m_database);
    const std::string vist = numre::FormatSeNrIf8(firma.nr) + " " + firma.navn;
    // The row the archive read, by its id: gone, or under another number now (another
    // workstation may have given this number to another company), it is not the one shown.
    return SletArkiveret(
        m_database, tabel, tabel.TableSql("select ophoert, se_nr, navn from %s where rowid = ?"),
        {CVariant(firma.id)},
        [&] {
            CFirmaData raekke;
            raekke.se_nr = tabel.Recordset().GetFieldValue(1).AsText();
            raekke.navn = tabel.Recordset().GetFieldValue(2).AsText();
            return VistFirma{firma.id, firma.nr, firma.navn}.Er(raekke);
        },
        [&](std::string& afvist) {
            // The employees go with the company: only those the archive read with it.
            const auto aendret = firmatabeller::AnsatteAendret(m_database, firma.nr,
                                                               firma.ansatte, vist, "slettet");
            if (!aendret)
                return false;
            afvist = *aendret;
            return afvist.empty()
                   && firmatabeller::Delete(m_database, settings, firma.id, firma.nr);
        },
        platform::text::Format("Virksomheden %s kunne ikke slettes.", vist.c_str()));
}

std::vector<ArkivLinje> CArkiv::Ophoerte(const std::string& seNr, int sortKolonne)
{
    static const char* const kOrden[] = {"cpr_nr", "navn", "ophoerdato"};
    const char* orden = kOrden[sortKolonne >= 0 && sortKolonne <= 2 ? sortKolonne : 0];
    std::vector<ArkivLinje> linjer;
    CMedarbejdereTabel tabel(m_database);
    const std::string sql = tabel.TableSql("select cpr_nr, navn, ophoerdato from %s where "
                                           "se_nr = ? and nyeste = ? and stoppet = ? order by ")
                            + orden;
    const Laeseudfald udfald =
        tabel.Laes(sql, {seNr, true, true}, false).ForHver([&](CTabelRecordset& rs) {
            const platform::CDateTime dato = rs.GetFieldValue("ophoerdato").AsDate();
            linjer.push_back({rs.GetFieldValue("cpr_nr").AsText(),
                              rs.GetFieldValue("navn").AsText(), SkaermDato(dato)});
        });
    // The list as far as it got, said to be short.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning("Arkivet kunne ikke læses helt. Kun de medarbejdere, der kunne "
                              "læses, vises.");
    return linjer;
}

Raekkeudfald CArkiv::FlytMedarbejderTilbage(const std::string& seNr, const std::string& cprNr)
{
    const platform::db::CAendring aendringsnavn("CArkiv::FlytMedarbejderTilbage");
    CMedarbejdereTabel tabel(m_database);
    return tabel.Aendr(tabel.TableSql("update %s set stoppet = ? where se_nr = ? and "
                                      "cpr_nr = ? and stoppet = ?"),
                       {false, seNr, cprNr, true});
}

ArkivSletning CArkiv::SletMedarbejder(const std::string& seNr, const std::string& cprNr)
{
    const platform::db::CAendring aendringsnavn("CArkiv::SletMedarbejder");
    CMedarbejdereTabel tabel(m_database);
    return SletArkiveret(m_database, tabel,
                         tabel.TableSql("select stoppet from %s where se_nr = ? and cpr_nr = ? "
                                        "and nyeste = -1"),
                         {seNr, cprNr}, [] { return true; },
                         [&](std::string&) {
                             return CSletMedarbejderTabeller(m_database).DeleteMedarbejder(
                                 cprNr, seNr);
                         },
                         platform::text::Format("Medarbejderen med CPR-nr %s kunne ikke "
                                                "slettes.",
                                                numre::FormatCprNr(cprNr).c_str()));
}

bool CArkiv::IkkeLoennetSiden(const std::string& seNr, const std::string& cprNr,
                              const platform::CDateTime& dato)
{
    CMedarbejdereTabel tabel(m_database);
    CMedarbejderData record;
    return tabel.ReadLatest(seNr, cprNr, record) && record.slutdato < dato;
}

platform::CDateTime CArkiv::StandardSkaeringsdato(const platform::CDateTime& idag)
{
    const int aar = idag.GetYear() - 5;
    const int dag = std::min(idag.GetDay(), platform::CDateTime::DaysInMonth(aar, idag.GetMonth()));
    return platform::CDateTime(aar, idag.GetMonth(), dag);
}
