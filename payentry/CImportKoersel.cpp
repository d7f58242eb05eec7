/*
 * Drives one import run from reading the file to the closing message, and holds the lookups that
 * the run's other steps share. Koer empties what an earlier run left, reads the file into lines,
 * and then lets LaesNoegler, Kontroller and Skriv follow each other, each only if the one before
 * succeeded. LaesNoegler gives every line its company and employee, reading each company through
 * LaesFirma, and the later steps find a line's key and dates by the line's own index.
 * Personalegruppe and FindStandardLinje answer from these caches, so they need the keys in place
 * first. A failed read or write ends in FejlIDatabasen, whose question can make Koer start over.
 */
#include "payentry/CImportKoersel.h"

#include "data/SkriveFejl.h"

#include "payentry/ImportTabeller.h"

#include "data/CFirmaSettings.h"
#include "data/CImportLoenSettings.h"
#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/VistAnsat.h"
#include "employees/CAnsatListe.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenBeregner.h"
#include "pay/CTaellerBeregner.h"
#include "payentry/CGemImportTabel.h"
#include "payentry/ImportStamdata.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

using platform::CDateTime;
namespace ui = platform::ui;

namespace
{
constexpr const char* kAfbrudt = "Fejl - importen afbrydes";
constexpr const char* kDatabaseFejl = "Der opstod en fejl og importen afbrydes!";

/// Calls read for every row of the statement ("%s" the table); false when it could not be
/// opened or read to its end.
template <class F>
bool LaesRaekker(CTabel& tabel, const char* sql, const platform::db::Params& params, F&& read)
{
    return tabel.Laes(tabel.TableSql(sql), params).ForHver(std::forward<F>(read))
           == Laeseudfald::Ok;
}

} // namespace

// The database, the settings and the period dialog are kept as a pointer and references, not
// owned, so they must outlive this object.
CImportKoersel::CImportKoersel(CLoenDatabase* db, const CSettings& settings,
                               IImportPeriode& periode)
    : m_db(db), m_settings(settings), m_periode(periode),
      m_tabeller(std::make_unique<Tabeller>(db, settings))
{
}

// Defaulted here and not in the header, where Tabeller is only declared: unique_ptr needs the
// complete type to delete it.
CImportKoersel::~CImportKoersel() = default;

bool CImportKoersel::SpoergVedBlokering()
{
    // A cause that meets every write (another workstation writing, a full disk) is named,
    // with the offer to run the import again.
    const skrivefejl::Valg valg = skrivefejl::SpoergVedBlokering(
        *m_db, "Importen blev afbrudt, og intet er importeret.");
    // Set on every call, so the latest answer decides whether Koer runs again. The result is true
    // for a declined retry too: it says that the cause was a blocking one and the user has been
    // told, not that a retry was chosen.
    m_proevIgen = valg == skrivefejl::Valg::ProevIgen;
    return valg != skrivefejl::Valg::IkkeBlokeret;
}

void CImportKoersel::FejlIDatabasen()
{
    // The user has already been told and asked here; a second message would follow without this
    // return.
    if (SpoergVedBlokering())
        return;
    // Any other failure of the engine since the run began (a damaged page, a refused row)
    // is named by its cause.
    const std::string aarsag = skrivefejl::Fejlaarsag(m_db->GetDatabase());
    ui::Message(aarsag.empty() ? std::string(kDatabaseFejl)
                               : std::string(kDatabaseFejl) + "\n\n" + aarsag,
                ui::Buttons::Ok, ui::Icon::Error, kAfbrudt);
}

// Can be called repeatedly on one object, and calls itself for a retry. Each stop before the
// database is touched shows its own message, except for a format with neither fields nor a file,
// which ends silently.
std::optional<int> CImportKoersel::Koer(CImportLoenSettings& format)
{
    // Keys, periods and employee lines refer to positions in m_linjer, so they are emptied
    // together with it. The companies and predefined lines go too, so that a retry reads the
    // database afresh.
    m_linjer.clear();
    m_noegler.clear();
    m_ansatLinjer.clear();
    m_firmaer.clear();
    m_perioder.clear();
    m_filPerioder.clear();
    m_standardLinjer.clear();
    m_tfIds.clear();
    m_forbigaaede.clear();
    m_importId = 0;
    m_antal = 0;

    if (format.felter.empty() && format.sFil.empty())
        return std::nullopt;
    // Kind 2 is the employee number and kind 1 the CPR number; either is enough to find the
    // employee, and the CPR number wins when both are there.
    if (importfil::FindFelt(format, 2) == -1 && importfil::FindFelt(format, 1) == -1)
    {
        ui::Message("Importformatet skal indeholde CPR-nr/medarbejdernummer", ui::Buttons::Ok,
                    ui::Icon::Error, "Fejl");
        return std::nullopt;
    }
    std::string fejl;
    if (!importfil::LaesFil(format.sFil, format, m_linjer, fejl))
    {
        // A message starting with "Linie" concerns a line in a file that could be opened, so its
        // title says that the import is interrupted; other messages get the plain title.
        const bool aabnet = fejl.rfind("Linie", 0) == 0;
        ui::Message(fejl, ui::Buttons::Ok, ui::Icon::Error, aabnet ? kAfbrudt : "Fejl");
        return std::nullopt;
    }
    m_harSe = importfil::FindFelt(format, 0) != -1;
    m_harCpr = importfil::FindFelt(format, 1) != -1;
    // The file counts as having periods only with all three date fields, 3, 4 and 5; two of them
    // are not enough.
    m_harPerioder = importfil::FindFelt(format, 3) != -1 && importfil::FindFelt(format, 4) != -1
                    && importfil::FindFelt(format, 5) != -1;
    if (!m_harSe && format.sStandardSeNr.empty())
    {
        ui::Message("Der mangler SE-nr. Angiv det nederst i vinduet", ui::Buttons::Ok,
                    ui::Icon::Error, kAfbrudt);
        return std::nullopt;
    }
    skrivefejl::Nulstil(*m_db);
    // Cleared before the steps, so that a stop that is no blocked database, such as errors found
    // by Kontroller, returns nothing instead of running again.
    m_proevIgen = false;
    // The order matters: Kontroller judges the keys LaesNoegler made, and Skriv may rely on a
    // checked file. A retry starts from the top and reads the file again as well.
    if (!LaesNoegler(format) || !Kontroller(format) || !Skriv(format))
        return m_proevIgen ? Koer(format) : std::nullopt;

    std::string tekst = platform::text::Format("%d medarbejdere blev importeret", m_antal);
    if (!m_forbigaaede.empty())
    {
        tekst += "\n\nDisse linjer har andre periodedatoer end medarbejderens første linje "
                 "og blev ikke importeret:";
        for (int nr : m_forbigaaede)
            tekst += platform::text::Format(" %d", nr);
    }
    ui::Message(tekst, ui::Buttons::Ok, ui::Icon::Information, "Import færdig");
    return m_antal;
}

// Fills the cache entry of one company with three reads, the later ones skipped once one fails. A
// company that does not exist is cached too, with findes false, and Kontroller reports it.
bool CImportKoersel::LaesFirma(const std::string& seNr)
{
    if (m_firmaer.count(seNr) != 0)
        return true;
    // Built locally and moved into m_firmaer only after all reads succeeded, so a half-read
    // company is never taken for a complete one.
    Firma firma;
    CVirksomhedsdataTabel& firmaer = m_tabeller->firmaer;
    CMedarbejdereTabel& medarbejdere = m_tabeller->medarbejdere;
    const bool laest =
        LaesRaekker(firmaer, "select ophoert from %s where se_nr = ?", {seNr},
                    [&](const CTabelRecordset& rs) {
                        firma.findes = true;
                        firma.ophoert = rs.GetFieldValue("ophoert").AsBool();
                    })
        && LaesRaekker(medarbejdere,
                       "select cpr_nr, medarbnr, stoppet, persgrp from %s where se_nr = ? and "
                       "nyeste = -1",
                       {seNr},
                       [&](const CTabelRecordset& rs) {
                           const std::string cprNr = rs.GetFieldValue("cpr_nr").AsText();
                           firma.ansatte[cprNr] = Firma::Ansat{
                               rs.GetFieldValue("stoppet").AsBool(),
                               static_cast<int>(rs.GetFieldValue("persgrp").AsLong()), std::nullopt};
                           // emplace keeps the CPR number already stored when a second row has the
                           // same employee number.
                           firma.medarbejdernumre.emplace(rs.GetFieldValue("medarbnr").AsText(),
                                                          cprNr);
                       })
        && LaesRaekker(medarbejdere,
                       "select cpr_nr, navn from %s where se_nr = ? and nyeste = 0 order by "
                       "slutdato",
                       {seNr}, [&](const CTabelRecordset& rs) {
                           const std::string cprNr = rs.GetFieldValue("cpr_nr").AsText();
                           // Relies on the read before it having filled ansatte: whoever has a
                           // current row is left out. Rows come by end date, so with several
                           // closed periods the name from the latest one remains.
                           if (firma.ansatte.count(cprNr) == 0)
                               firma.kunAfsluttede[cprNr] = rs.GetFieldValue("navn").AsText();
                       });
    if (!laest)
        return false;
    m_firmaer.emplace(seNr, std::move(firma));
    return true;
}

// Fills m_noegler, m_filPerioder and m_ansatLinjer from m_linjer. An employee number that is not
// found gives an empty CPR number, which is no failure here; Kontroller reports it by line.
bool CImportKoersel::LaesNoegler(const CImportLoenSettings& format)
{
    for (const ImportLinie& linje : m_linjer)
    {
        const std::string seNr =
            m_harSe ? importfil::TekstVaerdi(linje, format, 0) : format.sStandardSeNr;
        if (!LaesFirma(seNr))
        {
            FejlIDatabasen();
            return false;
        }
        std::string cprNr;
        if (m_harCpr)
            cprNr = importfil::TekstVaerdi(linje, format, 1);
        else
        {
            // The employee number as it stands in the file, untrimmed.
            const auto& numre = m_firmaer[seNr].medarbejdernumre;
            const auto fundet = numre.find(importfil::TekstVaerdi(linje, format, 2));
            if (fundet != numre.end())
                cprNr = fundet->second;
        }
        // Each employee the file names is read as shown, once.
        auto& ansatte = m_firmaer[seNr].ansatte;
        // Someone the company lacks among its current employees has no row to read and is passed
        // over; a set vist keeps later lines of the same employee from reading again.
        if (const auto ansat = ansatte.find(cprNr); ansat != ansatte.end() && !ansat->second.vist)
        {
            try
            {
                ansat->second.vist = LaesVistAnsat(m_db, seNr, cprNr);
            }
            catch (const platform::db::CDaoException&)
            {
                FejlIDatabasen();
                return false;
            }
        }
        // One key for each line, in the same order, so that m_noegler[i] belongs to m_linjer[i].
        m_noegler.emplace_back(seNr, cprNr);
    }
    // A first line without a CPR number is a heading.
    if (m_harCpr && !m_noegler.empty() && m_noegler.front().second.empty())
    {
        // Both lists lose their first entry, or every key would belong to the line after its own.
        m_linjer.erase(m_linjer.begin());
        m_noegler.erase(m_noegler.begin());
    }
    // Must come after the heading is removed, since positions are stored: with a heading, the
    // file's second line has index 0 here, not 1.
    for (std::size_t i = 0; i < m_linjer.size(); ++i)
    {
        m_filPerioder.push_back({importfil::DatoVaerdi(m_linjer[i], format, 3),
                                 importfil::DatoVaerdi(m_linjer[i], format, 4),
                                 importfil::DatoVaerdi(m_linjer[i], format, 5)});
        // Lines without a CPR number belong to no employee and stay out of the grouping.
        if (!m_noegler[i].second.empty())
            m_ansatLinjer[m_noegler[i]].push_back(i);
    }
    return true;
}

int CImportKoersel::Personalegruppe(const CImportLoenSettings& format, const Noegle& noegle)
{
    int persgrp = 0;
    const Firma& firma = m_firmaer[noegle.first];
    const auto ansat = firma.ansatte.find(noegle.second);
    if (ansat != firma.ansatte.end())
        persgrp = ansat->second.persgrp;
    else
    {
        // An employee not yet in the company gets the staff group of a cleared record, as the
        // starting value for a new one.
        CMedarbejderData ny;
        m_tabeller->medarbejdere.ClearRecord(ny);
        persgrp = ny.persgrp;
    }
    if (importfil::FindFelt(format, 34) == -1)
        return persgrp;
    // The employee's first line with a text in field 34 decides. If that text matches no group,
    // the group found above stands, and later lines are not tried. With the values "", "A" and "B"
    // only "A" is looked up.
    for (std::size_t i : m_ansatLinjer[noegle])
    {
        const std::string value = importfil::TekstVaerdi(m_linjer[i], format, 34);
        if (value.empty())
            continue;
        if (const auto nr =
                importstamdata::VaelgNummer(34, value, m_settings.FindFirma(noegle.first)))
            persgrp = *nr;
        break;
    }
    return persgrp;
}

bool CImportKoersel::FindStandardLinje(const std::string& key, int persgrp,
                                       const std::string& seNr, const CTfStockData*& linje)
{
    // The cache has three states: a null pointer is not read yet, id -1 is read with no such line,
    // and any other id is the line itself.
    auto& cached = m_standardLinjer[{key, persgrp, seNr}];
    if (!cached)
    {
        CTfStockTabel& stock = m_tabeller->stock;
        auto data = std::make_unique<CTfStockData>();
        data->id = -1;
        const Laeseudfald udfald =
            stock
                .Laes(stock.TableSql("select * from %s where key = ? and se_nr = ? and "
                                     "persgrp = ?"),
                      {key, seNr, persgrp})
                .Foerste([&](CTabelRecordset& rs) { CTfStockTabel::ReadRow(*data, rs); });
        // A failed read leaves the entry null, so the next call reads again; finding no row is an
        // answer and is cached.
        if (udfald != Laeseudfald::Ok && udfald != Laeseudfald::IngenRaekke)
            return false;
        cached = std::move(data);
    }
    // The pointer handed out is owned by m_standardLinjer and is valid until Koer empties it.
    linje = cached->id == -1 ? nullptr : cached.get();
    return true;
}
