#include "pay/CPeriodeFjern.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/RaekkeBeskeder.h"
#include "data/SkriveFejl.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CGemtFerieregnskabTabel.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

#include <functional>
#include <optional>

using platform::CDateTime;
using platform::db::Params;

namespace
{
constexpr const char* kTael = "Tael";
constexpr const char* kTaeladm = "Taeladm";
constexpr const char* kStatistik = "Statistik";
constexpr const char* kFerienedskriv = "Ferienedskriv";

std::vector<std::string> Tabeller()
{
    return {CTillaegFradragTabel::kTableName, kTael, kTaeladm, kStatistik, kFerienedskriv,
            CMedarbejdereTabel::kTableName, CMedarbejdereExtraTabel::kTableName};
}

void Fejl(const std::string& cprNr, const std::string& aarsag)
{
    std::string tekst =
        platform::text::Format("Lønperioden for %s kunne ikke fjernes. Intet er ændret.",
                               numre::FormatCprNr(cprNr).c_str());
    if (!aarsag.empty())
        tekst += "\n\n" + aarsag;
    platform::ui::Warning(tekst);
}

// The statements of one removal, each told by none: the first that fails keeps its table and
// the cause in aarsag, which the removal tells once.
class CSkriv
{
public:
    CSkriv(CTabelSaet& saet, const skrivefejl::CSkrivning& skrivningen, std::string& aarsag)
        : tabeller(saet), skrivning(skrivningen), m_aarsag(aarsag)
    {
    }
    bool Run(const std::string& tabel, const char* format, const Params& params)
    {
        return tabeller.Run(tabel, format, params) || TabelFejl(tabel);
    }
    bool TabelFejl(const std::string& tabel)
    {
        m_aarsag = skrivefejl::TabelTekst(skrivning, tabel);
        return false;
    }
    bool Fejl(std::string aarsag)
    {
        m_aarsag = std::move(aarsag);
        return false;
    }

    CTabelSaet& tabeller;
    const skrivefejl::CSkrivning& skrivning;

private:
    std::string& m_aarsag;
};

// The balance snapshot of the period that ends at slut.
bool SletSaldo(CSkriv& skriv, const std::string& seNr, const std::string& cprNr,
               const CDateTime& slut)
{
    CGemtFerieregnskabTabel gemt(skriv.tabeller.GetDatabase());
    return !gemt.TableExists() || gemt.DeletePeriode(cprNr, seNr, slut)
           || skriv.TabelFejl(CGemtFerieregnskabTabel::kTableName);
}

// The rows a period adds beside its pay row: lines, counter values and attachments,
// statistics; the holiday write-downs are set free; the balance snapshot goes.
bool SletPeriodensRaekker(CSkriv& skriv, const std::string& seNr, const std::string& cprNr,
                          const CDateTime& linjeSlut, const CDateTime& slut,
                          const CDateTime& start)
{
    for (const visteperioder::PeriodensTabel& t :
         visteperioder::PeriodensRaekker(seNr, cprNr, linjeSlut, slut, start))
        if (!skriv.Run(t.tabel, ("delete from %s where " + t.betingelse).c_str(), t.params))
            return false;
    if (!skriv.Run(kFerienedskriv,
                   "update %s set slutdato = 0, tfid = 0 where slutdato = ? and cpr_nr = ? "
                   "and se_nr = ?",
                   {slut, cprNr, seNr}))
        return false;
    return SletSaldo(skriv, seNr, cprNr, slut);
}

// The card valid at the date keeps the tax-free amount left after the restored period.
bool RetFrikort(CSkriv& skriv, const std::string& seNr, const std::string& cprNr,
                const CDateTime& dato, double rest)
{
    CSkattekortTabel kort(skriv.tabeller.GetDatabase());
    CSkattekortData card;
    if (!kort.FindValidCard(seNr, cprNr, dato, card) || card.frikort == rest)
        return true;
    card.frikort = rest;
    return kort.WriteCard(card, false) || skriv.TabelFejl(CSkattekortTabel::kTableName);
}

Loenperiode PeriodeAf(const CMedarbejderData& m)
{
    return {m.startdato, m.slutdato, m.dispdato};
}

// What the removal depends on, read under its write lock: the current row and the newest
// closed row (none when none was shown) being the very rows shown, by identity, unchanged.
CPeriodeFjern::Udfald Kontroller(CLoenDatabase* database, CMedarbejdereTabel& medarbejdere,
                                 const std::string& seNr,
                                 const std::string& cprNr, const VistePerioder& vist,
                                 CMedarbejderData& aktuel, std::optional<CMedarbejderData>& forrige,
                                 std::vector<platform::db::AndenAendring>& andres)
{
    using Udfald = CPeriodeFjern::Udfald;
    if (!medarbejdere.ReadCurrent(seNr, cprNr, aktuel))
        return medarbejdere.ReadFailed() ? Udfald::Fejlet : Udfald::Borte;
    CMedarbejderData lukket;
    const bool fundet = medarbejdere.ReadBySql(
        medarbejdere.TableSql("select * from %s where se_nr = ? and cpr_nr = ? and nyeste = 0 "
                              "order by slutdato desc"),
        {seNr, cprNr}, lukket);
    if (medarbejdere.ReadFailed())
        return Udfald::Fejlet;
    if (fundet)
        forrige = lukket;
    const CDateTime forrigeSlut = fundet ? lukket.slutdato : CDateTime(0.0);
    // Dates changed since the view's look only by this workstation's own stores are the
    // user's own word.
    if ((!(PeriodeAf(aktuel) == vist.aktuel) || !(forrigeSlut == vist.forrigeSlut))
        && platform::db::AndreHarAendret(database->GetDatabase(), vist.stand,
                                         {platform::db::Omfang::Ansat(seNr, cprNr)}))
        return Udfald::AndenPeriode;
    // What goes with the period goes as it was shown, never with a line added meanwhile, and
    // what the removal writes back (the tax card's rest) is never written over a card typed
    // meanwhile.
    if (visteperioder::Tjek(*database, seNr, cprNr, vist) != platform::db::Syn::Som)
    {
        andres = platform::db::AndresAendringer(database->GetDatabase(), vist.stand,
                                                {platform::db::Omfang::Ansat(seNr, cprNr)});
        return andres.empty() ? Udfald::AndenPeriode : Udfald::RaekkerAendret;
    }
    return Udfald::Fjernet;
}

// The removal's writes, given the current row and the newest closed row as read inside
// its transaction; false when one failed (the CSkriv keeps why).
using Fjernelse = std::function<bool(CSkriv& skriv, const CMedarbejderData& aktuel,
                                     const std::optional<CMedarbejderData>& forrige)>;

// Runs fjernelse in one transaction when the periods are still those shown, and tells
// every other outcome once.
CPeriodeFjern::Udfald Fjern(CLoenDatabase* database, const std::string& seNr,
                            const std::string& cprNr, const VistePerioder& vist,
                            const Fjernelse& fjernelse)
{
    // Under the view's look: a row the removal deletes or writes back that another
    // workstation wrote since refuses it at its commit.
    const platform::db::CAendring aendringsnavn("Fjern", vist.stand);
    using Udfald = CPeriodeFjern::Udfald;
    // The tables bring their columns up to date as they are made: before the transaction.
    CTabelSaet tabeller(database, Tabeller());
    auto& medarbejdere =
        static_cast<CMedarbejdereTabel&>(tabeller.Get(CMedarbejdereTabel::kTableName));
    platform::db::CDaoDatabase& db = database->GetDatabase();
    const skrivefejl::CSkrivning skrivning(db);
    std::string aarsag;
    CSkriv skriv(tabeller, skrivning, aarsag);
    Udfald udfald = Udfald::Fejlet;
    std::vector<platform::db::AndenAendring> andres;
    // A read that failed has been told by its table with the cause; a write that failed is
    // told here, once.
    bool laesningFortalt = false;
    {
        const CStilleSkrivefejl stille;
        try
        {
            platform::db::CTransaction transaktion(db);
            const laesefejl::CFejlTaeller fejl(db);
            CMedarbejderData aktuel;
            std::optional<CMedarbejderData> forrige;
            udfald = Kontroller(database, medarbejdere, seNr, cprNr, vist, aktuel, forrige,
                                andres);
            laesningFortalt = udfald == Udfald::Fejlet;
            if (udfald == Udfald::Fjernet && !fjernelse(skriv, aktuel, forrige))
                udfald = Udfald::Fejlet;
            // A read the removal passed over as a missing row would remove too little.
            else if (udfald == Udfald::Fjernet && fejl.Fejlet())
            {
                udfald = Udfald::Fejlet;
                laesningFortalt = aarsag.empty();
            }
            if (udfald == Udfald::Fjernet)
                transaktion.Commit();
        }
        catch (const platform::db::CDaoException&)
        {
            // Begun or committed, the change met the engine's failure.
            udfald = Udfald::Fejlet;
            laesningFortalt = false;
            if (aarsag.empty())
                aarsag = skrivning.Aarsag();
        }
    }
    const std::string hvem = numre::FormatCprNr(cprNr);
    switch (udfald)
    {
    case Udfald::Fjernet:
        break;
    case Udfald::AndenPeriode:
        platform::ui::Warning(platform::text::Format(
            "Lønperioderne for %s er ændret fra en anden arbejdsstation, siden de blev vist "
            "her. Intet er fjernet.\n\nDe aktuelle data vises nu.",
            hvem.c_str()));
        break;
    case Udfald::RaekkerAendret:
        platform::ui::Warning(platform::text::Format(
            "Data for %s er ændret fra en anden arbejdsstation, siden de blev vist her (%s). "
            "Intet er fjernet.\n\nDe aktuelle data vises nu.",
            hvem.c_str(), AndresAendringerTekst(andres).c_str()));
        break;
    case Udfald::Borte:
        platform::ui::Warning(platform::text::Format(
            "Medarbejderen %s findes ikke længere (slettet fra en anden arbejdsstation). "
            "Intet er fjernet.",
            hvem.c_str()));
        break;
    case Udfald::Fejlet:
        Fejl(cprNr, laesningFortalt || !aarsag.empty() ? aarsag : skrivning.Aarsag());
        break;
    }
    return udfald;
}
} // namespace

CPeriodeFjern::CPeriodeFjern(CLoenDatabase* database) : m_database(database) {}

CPeriodeFjern::Udfald CPeriodeFjern::DropNewestPeriod(const std::string& seNr,
                                                      const std::string& cprNr,
                                                      const VistePerioder& vist,
                                                      std::string& restoredName)
{
    restoredName.clear();
    std::string navn;
    const Udfald udfald = Fjern(m_database, seNr, cprNr, vist, [&](CSkriv& skriv,
                                                                   const CMedarbejderData& r,
                                                                   const std::optional<
                                                                       CMedarbejderData>&
                                                                       forrige) {
        // The only period is emptied instead (EmptyOnlyPeriod), never left without a row.
        if (!forrige)
            return skriv.Fejl(std::string("Der er ingen tidligere lønperiode at gå tilbage til."));
        // A period without dates has its lines under the open period's date.
        const CDateTime linjeSlut =
            r.startdato.GetOleDate() == 0 ? CTillaegFradragTabel::OpenPeriodDate() : r.slutdato;
        if (!SletPeriodensRaekker(skriv, seNr, cprNr, linjeSlut, r.slutdato, r.startdato)
            || !skriv.Run(CMedarbejdereTabel::kTableName,
                          "delete from %s where se_nr = ? and cpr_nr = ? and nyeste = -1",
                          {seNr, cprNr})
            || !skriv.Run(CMedarbejdereTabel::kTableName,
                          "update %s set nyeste = -1, bset = -1, dabarsel = ? where "
                          "se_nr = ? and cpr_nr = ? and slutdato = ?",
                          {r.dabarsel, seNr, cprNr, forrige->slutdato}))
            return false;
        navn = forrige->navn;
        if (!RetFrikort(skriv, seNr, cprNr, forrige->GetDispSlutDato(),
                        RoundBeloeb(forrige->frikort_rest_sidste_periode))
            // The reopened period's balance is computed again when it is closed anew.
            || !SletSaldo(skriv, seNr, cprNr, forrige->slutdato)
            || !skriv.Run(CMedarbejdereExtraTabel::kTableName,
                          "delete from %s where se_nr = ? and cpr_nr = ? and nyeste = -1",
                          {seNr, cprNr}))
            return false;
        auto& extraTabel = static_cast<CMedarbejdereExtraTabel&>(
            skriv.tabeller.Get(CMedarbejdereExtraTabel::kTableName));
        CMedarbejdereExtraData extra;
        return !extraTabel.ReadBySql(extraTabel.TableSql("select * from %s where se_nr = ? and "
                                                         "cpr_nr = ? order by slutdato desc"),
                                     {seNr, cprNr}, extra)
               || skriv.Run(CMedarbejdereExtraTabel::kTableName,
                            "update %s set nyeste = -1 where se_nr = ? and cpr_nr = ? and "
                            "slutdato = ?",
                            {seNr, cprNr, extra.slutdato});
    });
    if (udfald == Udfald::Fjernet)
        restoredName = navn;
    return udfald;
}

CPeriodeFjern::Udfald CPeriodeFjern::EmptyOnlyPeriod(const std::string& seNr,
                                                     const std::string& cprNr,
                                                     const VistePerioder& vist)
{
    return Fjern(m_database, seNr, cprNr, vist, [&](CSkriv& skriv, const CMedarbejderData& r,
                                                    const std::optional<CMedarbejderData>&) {
        if (!SletPeriodensRaekker(skriv, seNr, cprNr, r.slutdato, r.slutdato, r.startdato))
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
        tom.fritvalg_pct = r.fritvalg_pct;
        tom.fritvalg_sats = r.fritvalg_sats;
        tom.fritvalg_pens_egne_settings = r.fritvalg_pens_egne_settings;
        tom.fritvalg_beregn_pens = r.fritvalg_beregn_pens;
        tom.fv2opsp = r.fv2opsp;
        tom.startdato = tom.slutdato = tom.dispdato = CDateTime(0.0);
        tom.nyeste = true;
        auto& medarbejdere = static_cast<CMedarbejdereTabel&>(
            skriv.tabeller.Get(CMedarbejdereTabel::kTableName));
        if (!medarbejdere.Save(tom, false))
            return skriv.Fejl(medarbejdere.GetSaveError());

        auto& extraTabel = static_cast<CMedarbejdereExtraTabel&>(
            skriv.tabeller.Get(CMedarbejdereExtraTabel::kTableName));
        CMedarbejdereExtraData extra;
        if (extraTabel.ReadCurrent(seNr, cprNr, extra))
        {
            extra.nyeste = true;
            extra.startdato = extra.slutdato = extra.dispdato = CDateTime(0.0);
            if (!extraTabel.Save(extra, false))
                return skriv.TabelFejl(CMedarbejdereExtraTabel::kTableName);
        }
        return RetFrikort(skriv, seNr, cprNr, dato, r.frikort_rest_sidste_periode);
    });
}
