#include "companies/CArkiv.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Firmaliste.h"
#include "data/SkaermDato.h"
#include "platform/MessageHook.h"

#include <algorithm>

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

Raekkeudfald CArkiv::FlytFirmaTilbage(const std::string& seNr)
{
    CVirksomhedsdataTabel tabel(m_database);
    return tabel.Aendr(
        tabel.TableSql("update %s set ophoert = ? where se_nr = ? and ophoert = ?"),
        {false, seNr, true});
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
    CMedarbejdereTabel tabel(m_database);
    return tabel.Aendr(tabel.TableSql("update %s set stoppet = ? where se_nr = ? and "
                                      "cpr_nr = ? and stoppet = ?"),
                       {false, seNr, cprNr, true});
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
