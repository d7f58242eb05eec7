#include "pay/CPeriodeFjern.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CGemtFerieregnskabTabel.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <optional>

using platform::CDateTime;
using platform::db::Params;

namespace
{
constexpr const char* kTael = "Tael";
constexpr const char* kTaeladm = "Taeladm";
constexpr const char* kStatistik = "Statistik";
constexpr const char* kFerienedskriv = "Ferienedskriv";

// The rows a period adds beside its pay row: lines, counter values and attachments,
// statistics; the holiday write-downs are set free; the balance snapshot goes.
bool SletPeriodensRaekker(CLoenDatabase* database, CTabelSaet& tabeller, const std::string& seNr,
                          const std::string& cprNr, const CDateTime& linjeSlut,
                          const CDateTime& slut, const CDateTime& start)
{
    if (!tabeller.Run(CTillaegFradragTabel::kTableName,
                      "delete from %s where se_nr = ? and cpr_nr = ? and slutdato = ?",
                      {seNr, cprNr, linjeSlut})
        || !tabeller.Run(kTael, "delete from %s where se_nr = ? and cpr_nr = ? and slut = ?",
                         {seNr, cprNr, slut})
        || !tabeller.Run(kTaeladm, "delete from %s where se_nr = ? and cpr_nr = ? and ophoer = ?",
                         {seNr, cprNr, slut})
        || !tabeller.Run(kStatistik, "delete from %s where se_nr = ? and cpr_nr = ? and dato = ?",
                         {seNr, cprNr, start}))
        return false;
    if (!tabeller.Run(kFerienedskriv,
                      "update %s set slutdato = 0, tfid = 0 where slutdato = ? and cpr_nr = ? "
                      "and se_nr = ?",
                      {slut, cprNr, seNr}))
        return false;
    CGemtFerieregnskabTabel gemt(database);
    return !gemt.TableExists() || gemt.DeletePeriode(cprNr, seNr, slut);
}

// The card valid at the date keeps the tax-free amount left after the restored period.
// False, with why in aarsag, when the card could not be written.
bool RetFrikort(CLoenDatabase* database, const std::string& seNr, const std::string& cprNr,
                const CDateTime& dato, double rest, const skrivefejl::CSkrivning& skrivning,
                std::string& aarsag)
{
    CSkattekortTabel kort(database);
    CSkattekortData card;
    if (!kort.FindValidCard(seNr, cprNr, dato, card) || card.frikort == rest)
        return true;
    card.frikort = rest;
    if (kort.WriteCard(card, false))
        return true;
    aarsag = skrivefejl::TabelTekst(skrivning, CSkattekortTabel::kTableName);
    return false;
}

std::vector<std::string> Tabeller()
{
    return {CTillaegFradragTabel::kTableName, kTael, kTaeladm, kStatistik, kFerienedskriv,
            CMedarbejdereTabel::kTableName, CMedarbejdereExtraTabel::kTableName};
}

// aarsag: why a row could not be written, when the write itself has not told it.
void Fejl(const std::string& cprNr, const std::string& aarsag = {})
{
    std::string tekst =
        platform::text::Format("Lønperioden for %s kunne ikke fjernes. Intet er ændret.",
                               numre::FormatCprNr(cprNr).c_str());
    if (!aarsag.empty())
        tekst += "\n\n" + aarsag;
    platform::ui::Warning(tekst);
}

// The employee's current row, which the removal starts from. A read that failed (told by
// the table, with its cause), also one of the rows its calculation reads, is no missing
// row: the removal fails and changes nothing. Nullopt then; false when there is none.
std::optional<bool> LaesAktuel(CLoenDatabase* database, CMedarbejdereTabel& tabel,
                               const std::string& seNr, const std::string& cprNr,
                               CMedarbejderData& r)
{
    const laesefejl::CFejlTaeller fejl(database->GetDatabase());
    const bool fundet = tabel.ReadCurrent(seNr, cprNr, r);
    if (tabel.ReadFailed() || fejl.Fejlet())
    {
        Fejl(cprNr);
        return std::nullopt;
    }
    return fundet;
}
} // namespace

CPeriodeFjern::CPeriodeFjern(CLoenDatabase* database) : m_database(database) {}

bool CPeriodeFjern::DropNewestPeriod(const std::string& seNr, const std::string& cprNr,
                                     std::string& restoredName)
{
    restoredName.clear();
    CTabelSaet tabeller(m_database, Tabeller());
    auto& medarbejdere =
        static_cast<CMedarbejdereTabel&>(tabeller.Get(CMedarbejdereTabel::kTableName));
    CMedarbejderData r;
    const std::optional<bool> aktuel = LaesAktuel(m_database, medarbejdere, seNr, cprNr, r);
    if (!aktuel)
        return false;
    // No current row: nothing to remove.
    if (!*aktuel)
        return true;
    // A period without dates has its lines under the open period's date.
    const CDateTime linjeSlut =
        r.startdato.GetOleDate() == 0 ? CTillaegFradragTabel::OpenPeriodDate() : r.slutdato;

    std::string navn;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    std::string aarsag;
    const bool ok = tabeller.InTransaction(CMedarbejdereTabel::kTableName, [&] {
        if (!SletPeriodensRaekker(m_database, tabeller, seNr, cprNr, linjeSlut, r.slutdato,
                                  r.startdato)
            || !tabeller.Run(CMedarbejdereTabel::kTableName,
                             "delete from %s where se_nr = ? and cpr_nr = ? and nyeste = -1",
                             {seNr, cprNr}))
            return false;

        CMedarbejderData forrige;
        if (medarbejdere.ReadBySql(medarbejdere.TableSql("select * from %s where se_nr = ? and "
                                                         "cpr_nr = ? order by slutdato desc"),
                                   {seNr, cprNr}, forrige))
        {
            if (!tabeller.Run(CMedarbejdereTabel::kTableName,
                              "update %s set nyeste = -1, bset = -1, dabarsel = ? where "
                              "se_nr = ? and cpr_nr = ? and slutdato = ?",
                              {r.dabarsel, seNr, cprNr, forrige.slutdato}))
                return false;
            navn = forrige.navn;
            if (!RetFrikort(m_database, seNr, cprNr, forrige.GetDispSlutDato(),
                            RoundBeloeb(forrige.frikort_rest_sidste_periode), skrivning,
                            aarsag))
                return false;
            // The reopened period's balance is computed again when it is closed anew.
            CGemtFerieregnskabTabel gemt(m_database);
            if (gemt.TableExists() && !gemt.DeletePeriode(cprNr, seNr, forrige.slutdato))
                return false;
        }

        if (!tabeller.Run(CMedarbejdereExtraTabel::kTableName,
                          "delete from %s where se_nr = ? and cpr_nr = ? and nyeste = -1",
                          {seNr, cprNr}))
            return false;
        auto& extraTabel =
            static_cast<CMedarbejdereExtraTabel&>(tabeller.Get(CMedarbejdereExtraTabel::kTableName));
        CMedarbejdereExtraData extra;
        if (extraTabel.ReadBySql(extraTabel.TableSql("select * from %s where se_nr = ? and "
                                                     "cpr_nr = ? order by slutdato desc"),
                                 {seNr, cprNr}, extra)
            && !tabeller.Run(CMedarbejdereExtraTabel::kTableName,
                             "update %s set nyeste = -1 where se_nr = ? and cpr_nr = ? and "
                             "slutdato = ?",
                             {seNr, cprNr, extra.slutdato}))
            return false;
        return true;
    });
    if (!ok)
        Fejl(cprNr, aarsag);
    else
        restoredName = navn;
    return ok;
}

bool CPeriodeFjern::EmptyOnlyPeriod(const std::string& seNr, const std::string& cprNr)
{
    CTabelSaet tabeller(m_database, Tabeller());
    auto& medarbejdere =
        static_cast<CMedarbejdereTabel&>(tabeller.Get(CMedarbejdereTabel::kTableName));
    CMedarbejderData r;
    const std::optional<bool> aktuel = LaesAktuel(m_database, medarbejdere, seNr, cprNr, r);
    if (!aktuel)
        return false;
    // No current row: nothing to remove.
    if (!*aktuel)
        return true;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    std::string aarsag;
    const bool ok = tabeller.InTransaction(CMedarbejdereTabel::kTableName, [&] {
        if (!SletPeriodensRaekker(m_database, tabeller, seNr, cprNr, r.slutdato, r.slutdato,
                                  r.startdato))
            return false;
        const CDateTime dato = r.GetDispSlutDato();

        // The pay settings stay; every amount and the dates go.
        CMedarbejderData tom = r;
        tom.Clear();
        tom.afloen_periode = r.afloen_periode;
        tom.afloen_form = r.afloen_form;
        tom.brug_sidste_dato = r.brug_sidste_dato;
        tom.md_fradrag = r.md_fradrag;
        tom._14dage_fradrag = r._14dage_fradrag;
        tom.uge_fradrag = r.uge_fradrag;
        tom.dag_fradrag = r.dag_fradrag;
        tom.traekprocent = r.traekprocent;
        tom.frikort_rest_sidste_periode = r.frikort_rest_sidste_periode;
        tom.antal_md_fradrag = r.antal_md_fradrag;
        tom.antal_14dage_fradrag = r.antal_14dage_fradrag;
        tom.antal_uge_fradrag = r.antal_uge_fradrag;
        tom.antal_dag_fradrag = r.antal_dag_fradrag;
        tom.afdeling = r.afdeling;
        tom.dabarsel = r.dabarsel;
        tom.brugdisp = r.brugdisp;
        tom.mailrentekst = r.mailrentekst;
        tom.dageferiefradrag = r.dageferiefradrag;
        tom.bangivlontimer = r.bangivlontimer;
        tom.barbejdvaek = r.barbejdvaek;
        tom.atpsats = r.atpsats;
        tom.feriekort = r.feriekort;
        tom.koen = r.koen;
        tom.landkode = r.landkode;
        tom.udland = r.udland;
        tom.persgrp = r.persgrp;
        tom.fritvalg_atptimer = r.fritvalg_atptimer;
        tom.fv2opsp = r.fv2opsp;
        tom.fritvalg_pct = r.fritvalg_pct;
        tom.fritvalg_sats = r.fritvalg_sats;
        tom.fritvalg_pens_egne_settings = r.fritvalg_pens_egne_settings;
        tom.fritvalg_beregn_pens = r.fritvalg_beregn_pens;
        tom.startdato = tom.slutdato = tom.dispdato = CDateTime(0.0);
        tom.nyeste = true;
        if (!medarbejdere.Save(tom, false))
        {
            aarsag = medarbejdere.GetSaveError();
            return false;
        }

        auto& extraTabel =
            static_cast<CMedarbejdereExtraTabel&>(tabeller.Get(CMedarbejdereExtraTabel::kTableName));
        CMedarbejdereExtraData extra;
        if (extraTabel.ReadCurrent(seNr, cprNr, extra))
        {
            extra.nyeste = true;
            extra.startdato = extra.slutdato = extra.dispdato = CDateTime(0.0);
            if (!extraTabel.Save(extra, false))
            {
                aarsag = skrivefejl::TabelTekst(skrivning, CMedarbejdereExtraTabel::kTableName);
                return false;
            }
        }
        return RetFrikort(m_database, seNr, cprNr, dato, r.frikort_rest_sidste_periode,
                          skrivning, aarsag);
    });
    if (!ok)
        Fejl(cprNr, aarsag);
    return ok;
}
