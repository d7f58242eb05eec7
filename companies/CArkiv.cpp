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

// Reads the row's "archived" flag (and what laest takes of the row) under the write lock
// and deletes only when it is set. A
// failure is told once, as fejl with its cause: the statements inside tell nothing.
ArkivSletning SletArkiveret(CLoenDatabase* database, CTabel& tabel, const std::string& sql,
                            const platform::db::Params& noegle,
                            const std::function<void()>& laest,
                            const std::function<bool()>& slet, const std::string& fejl)
{
    const platform::db::CAendring aendringsnavn("SletArkiveret");
    const skrivefejl::CSkrivning skrivning(database->GetDatabase());
    ArkivSletning udfald = ArkivSletning::Fejlet;
    const bool gjort = tabelrows::StilleTransaktion(database, [&] {
        bool fejlet = false;
        bool arkiveret = false;
        if (!tabelrows::ReadFirst(
                tabel, sql, noegle,
                [&] {
                    arkiveret = tabel.Recordset().GetFieldValue(0).AsBool();
                    laest();
                },
                false,
                &fejlet))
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
        return slet();
    });
    if (gjort)
        return ArkivSletning::Slettet;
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
        linjer.push_back({firma.seNr, firma.navn, {}});
    return linjer;
}

Raekkeudfald CArkiv::FlytFirmaTilbage(const std::string& seNr, const std::string& navn)
{
    const platform::db::CAendring aendringsnavn("CArkiv::FlytFirmaTilbage");
    CVirksomhedsdataTabel tabel(m_database);
    platform::db::Params params{false};
    for (const CVariant& v : FirmaNoegle(seNr, navn))
        params.push_back(v);
    params.push_back(true);
    return tabel.Aendr(tabel.TableSql("update %s set ophoert = ? where " + FirmaBetingelse(seNr)
                                      + " and ophoert = ?"),
                       params);
}

ArkivSletning CArkiv::SletFirma(const std::string& seNr, const std::string& navn,
                                CSettings* settings)
{
    const platform::db::CAendring aendringsnavn("CArkiv::SletFirma");
    CVirksomhedsdataTabel tabel(m_database);
    long long id = 0;
    return SletArkiveret(
        m_database, tabel,
        tabel.TableSql("select ophoert, rowid from %s where " + FirmaBetingelse(seNr)),
        FirmaNoegle(seNr, navn),
        [&] { id = tabel.Recordset().GetFieldValue(1).AsLong(); },
        [&] { return firmatabeller::Delete(m_database, settings, id, seNr); },
        platform::text::Format("Virksomheden %s %s kunne ikke slettes.",
                               numre::FormatSeNrIf8(seNr).c_str(), navn.c_str()));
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
                         {seNr, cprNr}, [] {},
                         [&] { return CSletMedarbejderTabeller(m_database).DeleteMedarbejder(
                                   cprNr, seNr); },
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
