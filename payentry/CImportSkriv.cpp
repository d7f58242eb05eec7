// The writing steps of the pay-data import, all inside one transaction: employees made
// present, new pay periods, master data, period amounts and lines, and the register.
#include "payentry/ImportTabeller.h"

#include "data/CImportLoenSettings.h"
#include "data/CSettings.h"
#include "data/CBeloebFormat.h"
#include "data/Laesefejl.h"
#include "data/VistAnsat.h"
#include "employees/CAnsatListe.h"
#include "pay/CNyLoenperiode.h"
#include "payentry/ImportStamdata.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

using platform::CDateTime;
using platform::db::CDaoException;
namespace ui = platform::ui;

namespace
{
constexpr const char* kAfbrudt = "Fejl - importen afbrydes";

Loenperiode PeriodeAf(const CMedarbejderData& m)
{
    return {m.startdato, m.slutdato, m.dispdato};
}

/// Every "\n" written as two characters becomes a line break.
std::string Linjeskift(std::string text)
{
    std::size_t pos = 0;
    while ((pos = text.find("\\n", pos)) != std::string::npos)
    {
        text.replace(pos, 2, "\r\n");
        pos += 2;
    }
    return text;
}

void Mangler(const std::string& cprNr, const std::string& seNr)
{
    ui::Message(platform::text::Format("Medarbejderen med CPR-nr %s og SE-nr %s findes ikke!",
                                       cprNr.c_str(), seNr.c_str()),
                ui::Buttons::Ok, ui::Icon::Error, kAfbrudt);
}

/// The employee changed on another workstation while the import's questions waited: the
/// run stops and its transaction takes back everything it wrote.
void AendretAndetSted(const std::string& cprNr, const std::string& seNr, const char* hvad)
{
    ui::Message(platform::text::Format("Medarbejderen med CPR-nr %s og SE-nr %s %s fra en anden "
                                       "arbejdsstation, mens importen ventede. Intet er "
                                       "importeret; start importen igen.",
                                       cprNr.c_str(), seNr.c_str(), hvad),
                ui::Buttons::Ok, ui::Icon::Error, kAfbrudt);
}
} // namespace

bool CImportKoersel::Skriv(CImportLoenSettings& format)
{
    const platform::db::CAendring aendringsnavn("CImportKoersel::Skriv", platform::db::kUdenSkaerm);
    // The new periods are asked for first: while the user answers, the database is not
    // locked for the other copies of the program.
    m_nyePerioder.clear();
    if (m_harPerioder && !VaelgNyePerioder())
        return false;
    m_perioder.clear();
    m_klar = 0;
    m_vist = 0;
    m_afbrudt = false;
    bool skrevet = false;
    // Everything is written in one transaction that a failure rolls back; the chosen new
    // periods are started inside it too: a run failing anywhere leaves every table as it was.
    try
    {
        platform::db::CTransaction transaktion(m_db->GetDatabase());
        skrevet = GoerAnsatteKlar() && NyePerioder() && SkrivLinjer(format);
        if (skrevet)
            transaktion.Commit();
    }
    catch (const CDaoException&)
    {
        FejlIDatabasen();
        m_importId = 0;
        skrevet = false;
    }
    // The progress is over, and the transaction gone, before the user is told more.
    if (m_fremskridt)
        m_fremskridt(m_linjer.size(), m_linjer.size());
    if (m_afbrudt)
        ui::Message("Importen blev afbrudt, og intet er importeret.", ui::Buttons::Ok,
                    ui::Icon::Information, "Information");
    return skrevet;
}

bool CImportKoersel::SkrivLinjer(CImportLoenSettings& format)
{
    for (ImportLinie& linje : m_linjer)
        linje.done = false;
    for (std::size_t d = 0; d < m_linjer.size(); ++d)
        if (!m_linjer[d].done && !ImporterAnsat(format, d))
            return false;
    if (m_tfIds.empty())
        return true;
    CGemImportData data;
    data.tid = platform::clock::Now();
    data.startid = m_tfIds.front();
    data.slutid = *std::max_element(m_tfIds.begin(), m_tfIds.end());
    m_importId = m_tabeller->register_.Insert(data, m_tfIds);
    if (m_importId != 0)
        return true;
    FejlIDatabasen();
    return false;
}

bool CImportKoersel::Fremskridt(std::size_t linjer)
{
    m_klar += linjer;
    if (!m_fremskridt)
        return true;
    // Told at every 1/200 of the file: often enough to move, seldom enough to cost
    // nothing.
    const std::size_t skridt = std::max<std::size_t>(1, m_linjer.size() / 200);
    if (m_klar - m_vist < skridt)
        return true;
    m_vist = m_klar;
    m_afbrudt = !m_fremskridt(std::min(m_klar, m_linjer.size()), m_linjer.size());
    return !m_afbrudt;
}

bool CImportKoersel::GoerAnsatteKlar()
{
    const platform::db::CAendring aendringsnavn("CImportKoersel::GoerAnsatteKlar", platform::db::kDel);
    std::set<Noegle> tjekket;
    for (std::size_t i = 0; i < m_linjer.size(); ++i)
    {
        const auto& [seNr, cprNr] = m_noegler[i];
        Firma& firma = m_firmaer[seNr];
        const auto ansat = firma.ansatte.find(cprNr);
        // An employee the run read is written only while his row is still the current row
        // of his numbers: one whose number moved to another meanwhile gets nothing of the
        // file, nor does the row that has the number now.
        if (ansat != firma.ansatte.end() && tjekket.insert(m_noegler[i]).second
            && (!ansat->second.vist
                || TjekVistAnsat(m_db, seNr, VistAnsat{cprNr, "", *ansat->second.vist},
                                 SomVist::SammeAnsat)
                       != platform::db::Syn::Som))
        {
            // The row kept its numbers: another period became the current one.
            const bool nyPeriode =
                ansat->second.vist
                && !platform::db::LaesViste(m_db->GetDatabase(), ansat->second.vist->tabel,
                                            "rowid = ? and se_nr = ? and cpr_nr = ?",
                                            {ansat->second.vist->id, seNr, cprNr})
                        .empty();
            AendretAndetSted(cprNr, seNr,
                             nyPeriode ? "har fået sin lønperiode ændret"
                                       : "er slettet eller har fået et andet nummer");
            return false;
        }
        if (ansat == firma.ansatte.end())
        {
            // The list of employees was read before the questions; another copy of the
            // program may have created this one since. Its rows are never replaced.
            CAnsatListe ansatte(m_db, seNr);
            const CprOpslag opslag = ansatte.FindCpr(cprNr, false);
            if (opslag != CprOpslag::Fri)
            {
                if (opslag == CprOpslag::Brugt)
                    AendretAndetSted(cprNr, seNr, "er oprettet");
                return false;
            }
            // Created as the employee list creates one, with the file's period dates.
            const Loenperiode periode = m_filPerioder[i];
            const bool udland = platform::text::Length(cprNr) != 10;
            const auto tilpas = [&](CMedarbejderData& m) {
                m.startdato = periode.start;
                m.slutdato = periode.slut;
                m.dispdato = periode.disp;
                if (m.startdato.GetOleDate() != 0.0 && m.slutdato.GetOleDate() != 0.0)
                {
                    const double dage = std::floor(m.slutdato.GetOleDate()
                                                   - m.startdato.GetOleDate());
                    m.antal_uge_fradrag = dage < 12;
                    m.antal_14dage_fradrag = dage >= 12 && dage <= 24;
                    m.antal_md_fradrag = dage >= 25;
                    m.antal_dag_fradrag = false;
                }
                m_tabeller->beregner.SetAgeFlags(m);
            };
            if (!ansatte.OpretMedarbejder(cprNr, udland, platform::clock::Today(), tilpas))
            {
                // The list has told why (the company deleted meanwhile, a failed
                // statement); a cause that meets every write is named besides.
                SpoergVedBlokering();
                return false;
            }
            CMedarbejderData ny;
            m_tabeller->medarbejdere.ClearRecord(ny);
            firma.ansatte[cprNr] = Firma::Ansat{false, ny.persgrp, std::nullopt};
            // Made by the run itself: its own row.
            tjekket.insert(m_noegler[i]);
        }
        else if (ansat->second.stoppet)
        {
            CMedarbejdereTabel& tabel = m_tabeller->medarbejdere;
            if (tabel.ExecuteSql(tabel.TableSql("update %s set stoppet = 0 where se_nr = ? and "
                                                "cpr_nr = ? and stoppet = -1"),
                                 {seNr, cprNr})
                == -1)
            {
                FejlIDatabasen();
                return false;
            }
            ansat->second.stoppet = false;
        }
    }
    return true;
}

void CImportKoersel::IkkeLaest(const Noegle& noegle)
{
    // A row that could not be read has been told with its cause by the table: it is no
    // missing employee.
    if (m_tabeller->medarbejdere.ReadFailed())
        FejlIDatabasen();
    else
        Mangler(noegle.second, noegle.first);
}

bool CImportKoersel::SenestePeriode(const Noegle& noegle, Loenperiode& periode)
{
    const auto fundet = m_perioder.find(noegle);
    if (fundet != m_perioder.end())
    {
        periode = fundet->second;
        return true;
    }
    CMedarbejderData m;
    if (!m_tabeller->medarbejdere.ReadLatest(noegle.first, noegle.second, m))
        return false;
    periode = PeriodeAf(m);
    m_perioder.emplace(noegle, periode);
    return true;
}

bool CImportKoersel::VaelgNyePerioder()
{
    std::vector<bool> taget(m_linjer.size(), false);
    // An employee the run creates gets the file's period and needs none.
    const auto findes = [this](const Noegle& noegle) {
        const Firma& firma = m_firmaer[noegle.first];
        return firma.ansatte.count(noegle.second) != 0;
    };
    for (std::size_t i = 0; i < m_linjer.size(); ++i)
    {
        const Noegle& noegle = m_noegler[i];
        if (taget[i] || !findes(noegle))
            continue;
        Loenperiode nu;
        if (!SenestePeriode(noegle, nu))
        {
            IkkeLaest(noegle);
            return false;
        }
        const Loenperiode& fil = m_filPerioder[i];
        if (fil == nu)
            continue;
        // Everyone of the company whose file dates and present period are the same gets
        // the new period in one go.
        taget[i] = true;
        std::vector<std::string> gruppe{noegle.second};
        std::set<std::string> iGruppe{noegle.second};
        for (std::size_t j = i + 1; j < m_linjer.size(); ++j)
        {
            if (taget[j] || m_noegler[j].first != noegle.first || !(m_filPerioder[j] == fil)
                || !findes(m_noegler[j]))
                continue;
            Loenperiode andens;
            if (!SenestePeriode(m_noegler[j], andens))
            {
                IkkeLaest(m_noegler[j]);
                return false;
            }
            if (!(andens == nu))
                continue;
            taget[j] = true;
            if (iGruppe.insert(m_noegler[j].second).second)
                gruppe.push_back(m_noegler[j].second);
        }
        const std::optional<Loenperiode> valgt = m_periode.VaelgPeriode(noegle.first, gruppe,
                                                                        nu, fil);
        if (!valgt)
        {
            ui::Message("Importen blev afbrudt", ui::Buttons::Ok, ui::Icon::Information,
                        "Information");
            return false;
        }
        m_nyePerioder.push_back({noegle.first, std::move(gruppe), nu, *valgt});
    }
    return true;
}

bool CImportKoersel::NyePerioder()
{
    for (const NyPeriode& ny : m_nyePerioder)
    {
        CNyLoenperiode start(m_db, m_settings);
        if (!start.Start(ny.seNr, ny.cprNumre, ny.nu, ny.valgt))
        {
            ui::Message("Importen blev afbrudt", ui::Buttons::Ok, ui::Icon::Information,
                        "Information");
            return false;
        }
        for (const std::string& cprNr : ny.cprNumre)
            m_perioder.erase({ny.seNr, cprNr});
    }
    return true;
}

bool CImportKoersel::ImporterAnsat(CImportLoenSettings& format, std::size_t d)
{
    const Noegle noegle = m_noegler[d];
    const auto& [seNr, cprNr] = noegle;
    CMedarbejderData m;
    if (!m_tabeller->medarbejdere.ReadCurrent(seNr, cprNr, m))
    {
        IkkeLaest(noegle);
        return false;
    }
    if (m_harPerioder && !SammePeriode(noegle, d))
    {
        AendretAndetSted(cprNr, seNr, "har fået sin lønperiode ændret");
        return false;
    }
    CMedarbejdereExtraData extra;
    const laesefejl::CFejlTaeller extraFejl(m_db->GetDatabase());
    const bool harExtra = m_tabeller->extra.ReadCurrent(seNr, cprNr, extra);
    // A row that could not be read is not missing: one made anew would be written over it.
    if (!harExtra && extraFejl.Fejlet())
    {
        FejlIDatabasen();
        return false;
    }
    if (!harExtra)
        extra.SetFromMedarbejder(m);

    const std::vector<std::size_t> linjer = AnsatLinjer(noegle);

    const CFirmaSettings* firma = m_settings.FindFirma(seNr);
    importstamdata::Vaerdi vaerdi;
    vaerdi.ndagpFoerste = std::trunc(importfil::TalVaerdi(m_linjer[d], format, 50));
    for (std::size_t f = 0; f < format.felter.size(); ++f)
    {
        const int kind = format.felter[f]->iVaerdi;
        if (kind < 0 || importfil::ErLinjeFelt(kind))
            continue;
        vaerdi.tekst.clear();
        vaerdi.tal = 0.0;
        vaerdi.dato = CDateTime();
        if (importstamdata::ErTekstVaerdi(kind))
        {
            for (std::size_t i : linjer)
            {
                vaerdi.tekst = importfil::TekstVaerdi(m_linjer[i], format, kind);
                if (!vaerdi.tekst.empty())
                    break;
            }
        }
        else if (kind == 43 || kind == 44)
        {
            const CDateTime dato = importfil::DatoVaerdi(m_linjer[linjer.back()], format, kind);
            vaerdi.dato = dato.IsValid() ? dato : CDateTime();
        }
        else
        {
            const bool summer = format.felter[f]->bSummer;
            for (std::size_t i : linjer)
            {
                const double tal = importfil::TalVaerdi(m_linjer[i], format, kind);
                vaerdi.tal = summer ? vaerdi.tal + tal : std::max(vaerdi.tal, tal);
            }
        }
        if (kind != 54)
        {
            importstamdata::Skriv(kind, vaerdi, firma, m, extra);
            continue;
        }
        // Sick pay is one line of its own, written also when it is 0.
        CTillaegFradragData syg;
        syg.kode = 1;
        syg.cpr_nr = m.cpr_nr;
        syg.se_nr = m.se_nr;
        syg.startdato = m.startdato;
        syg.slutdato = m.slutdato;
        syg.text = "Sygedagpenge";
        syg.antal = 0.0;
        syg.sats = 0.0;
        syg.total = vaerdi.tal;
        syg.bKunTotal = true;
        syg.bSygedagp = true;
        syg.bFerie = syg.bSH = syg.bPens = syg.bAmbi = syg.bFast = syg.bATP = false;
        syg.bFritvalg = false;
        syg.bFerieberettiget = m.afloen_form == 0;
        if (!IndsaetLinje(syg))
            return false;
    }

    if (!SkrivLinjer(format, linjer, m))
        return false;

    if (!m_tabeller->beregner.Compute(m, nullptr, nullptr, extra))
        return false;
    m.bset = false;
    if (!m_tabeller->medarbejdere.Save(m, false))
    {
        ui::Message(m_tabeller->medarbejdere.GetSaveError(), ui::Buttons::Ok, ui::Icon::Error,
                    kAfbrudt);
        return false;
    }
    m_tabeller->taeller.Recompute(m);
    if (!m_tabeller->extra.Save(extra, !harExtra))
    {
        FejlIDatabasen();
        return false;
    }
    // The employee's lines with other period dates are not imported.
    // Both lists are in file order.
    for (std::size_t i : m_ansatLinjer[noegle])
    {
        if (!m_linjer[i].done && i > d && !std::binary_search(linjer.begin(), linjer.end(), i))
            m_forbigaaede.push_back(m_linjer[i].linjeNr);
        m_linjer[i].done = true;
    }
    ++m_antal;
    return true;
}

bool CImportKoersel::SammePeriode(const Noegle& noegle, std::size_t d)
{
    // The period the run settled on before it took the lock: the new period chosen for the
    // employee's group, else the file's, which was then the employee's latest.
    Loenperiode valgt = m_filPerioder[d];
    for (const NyPeriode& ny : m_nyePerioder)
        if (ny.seNr == noegle.first
            && std::find(ny.cprNumre.begin(), ny.cprNumre.end(), noegle.second)
                   != ny.cprNumre.end())
            valgt = ny.valgt;
    CMedarbejderData nu;
    return m_tabeller->medarbejdere.ReadLatestStored(noegle.first, noegle.second,
                                                     {"slutdato", "dispdato"}, nu)
           && PeriodeAf(nu) == valgt;
}

bool CImportKoersel::IndsaetLinje(const CTillaegFradragData& linje)
{
    const int id = m_tabeller->tf.InsertRow(linje);
    if (id <= 0)
    {
        FejlIDatabasen();
        return false;
    }
    m_tfIds.push_back(id);
    return true;
}

std::vector<std::size_t> CImportKoersel::AnsatLinjer(const Noegle& noegle) const
{
    std::vector<std::size_t> linjer;
    const auto alle = m_ansatLinjer.find(noegle);
    if (alle == m_ansatLinjer.end())
        return linjer;
    const Loenperiode& foerste = m_filPerioder[alle->second.front()];
    for (std::size_t i : alle->second)
        if (m_filPerioder[i] == foerste)
            linjer.push_back(i);
    return linjer;
}

std::vector<CImportKoersel::EgenLinje>
CImportKoersel::GrupperLinjer(CImportLoenSettings& format, const std::vector<std::size_t>& linjer)
{
    bool perKode = false;
    bool perTekst = false;
    for (const auto& felt : format.felter)
    {
        perKode = perKode || (felt->iVaerdi == 6 && felt->bSummer);
        perTekst = perTekst || (felt->iVaerdi == 8 && felt->bSummer);
    }
    // A line joins the first line before it that has its code (when lines are summed by
    // code) or its text and type (when summed by text); the others are written as lines of
    // their own, each with those that joined it. Each line is read once and its first line
    // found by key.
    constexpr std::size_t kIngen = std::numeric_limits<std::size_t>::max();
    std::vector<EgenLinje> egne;
    std::unordered_map<std::string, std::size_t> efterKode;
    std::map<std::pair<std::string, double>, std::size_t> efterTekst;
    for (std::size_t n = 0; n < linjer.size(); ++n)
    {
        const ImportLinie& e = m_linjer[linjer[n]];
        std::string kode = importfil::TekstVaerdi(e, format, 6);
        std::string tekst = importfil::TekstVaerdi(e, format, 8);
        const double type = importfil::TalVaerdi(e, format, 7);
        const importlinje::Tal tal{importfil::TalVaerdi(e, format, 9),
                                   importfil::TalVaerdi(e, format, 10),
                                   importfil::TalVaerdi(e, format, 11)};
        // Code grouping needs a code: lines without one never merge by it. A type that is
        // no number equals nothing.
        const bool medKode = perKode && !kode.empty();
        const bool medTekst = perTekst && !std::isnan(type);
        std::size_t foerste = kIngen;
        if (medKode)
            if (const auto it = efterKode.find(kode); it != efterKode.end())
                foerste = it->second;
        if (medTekst)
            if (const auto it = efterTekst.find({tekst, type}); it != efterTekst.end())
                foerste = std::min(foerste, it->second);
        if (foerste != kIngen)
        {
            egne[foerste].linjer.push_back(linjer[n]);
            egne[foerste].tal.push_back(tal);
            continue;
        }
        if (kode.empty() && !importlinje::GiverLinje(tal))
            continue;
        if (medKode)
            efterKode.emplace(kode, egne.size());
        if (medTekst)
            efterTekst.emplace(std::make_pair(tekst, type), egne.size());
        egne.push_back({{linjer[n]}, {tal}, std::move(kode), std::move(tekst), type});
    }
    return egne;
}

bool CImportKoersel::BeregnLinje(const EgenLinje& egen, int persgrp, const std::string& seNr,
                                 const CTfStockData*& standard, importlinje::Resultat& resultat)
{
    standard = nullptr;
    resultat = {};
    if (egen.kode.empty())
    {
        resultat = importlinje::Beregn(std::nullopt, egen.tal);
        return true;
    }
    if (!FindStandardLinje(egen.kode, persgrp, seNr, standard))
        return false;
    if (standard != nullptr)
        resultat = importlinje::Beregn(
            importlinje::Tal{standard->antal, standard->sats, standard->total}, egen.tal);
    return true;
}

bool CImportKoersel::SkrivLinjer(CImportLoenSettings& format,
                                 const std::vector<std::size_t>& linjer,
                                 const CMedarbejderData& m)
{
    for (const EgenLinje& egen : GrupperLinjer(format, linjer))
    {
        if (!Fremskridt(egen.linjer.size()))
            return false;
        const ImportLinie& e = m_linjer[egen.linjer.front()];
        const std::string& kode = egen.kode;

        CTillaegFradragData tf;
        tf.cpr_nr = m.cpr_nr;
        tf.se_nr = m.se_nr;
        tf.startdato = m.startdato;
        tf.slutdato = m.slutdato;
        tf.bFast = false;
        // As a new line of the pay-entry sheet: holiday-entitled for salaried staff.
        tf.bFerieberettiget = m.afloen_form == 0;
        const CTfStockData* standard = nullptr;
        importlinje::Resultat beregnet;
        if (!BeregnLinje(egen, m.persgrp, m.se_nr, standard, beregnet))
        {
            FejlIDatabasen();
            return false;
        }
        if (!kode.empty())
        {
            if (standard == nullptr)
            {
                // The check found it; the staff group has moved since.
                ui::Message(platform::text::Format(
                                "Linie %d: Opslagskoden \"%s\" findes ikke blandt de faste "
                                "tillæg og fradrag for SE-nr %s og personalegruppen.",
                                e.linjeNr, kode.c_str(), m.se_nr.c_str()),
                            ui::Buttons::Ok, ui::Icon::Error, kAfbrudt);
                return false;
            }
            tf.kode = standard->kode;
            tf.text = egen.tekst.empty() ? standard->text : egen.tekst;
            tf.bFerie = standard->bFerie;
            tf.bSH = standard->bSH;
            tf.bPens = standard->bPens;
            tf.bAmbi = standard->bAmbi;
            tf.bSygedagp = standard->bSygedagp;
            tf.bATP = standard->bATP;
            tf.bFritvalg = standard->bFritvalg;
        }
        else
        {
            const int k = static_cast<int>(std::trunc(egen.type));
            tf.kode = k < 1 ? 1 : k;
            tf.text = egen.tekst;
            tf.bFerie = importfil::TalVaerdi(e, format, 12) != 0.0;
            tf.bSH = importfil::TalVaerdi(e, format, 13) != 0.0;
            tf.bPens = importfil::TalVaerdi(e, format, 14) != 0.0;
            tf.bAmbi = importfil::TalVaerdi(e, format, 15) != 0.0;
            tf.bFritvalg = importfil::TalVaerdi(e, format, 16) != 0.0;
            tf.bSygedagp = importfil::TalVaerdi(e, format, 17) != 0.0;
            tf.bATP = importfil::TalVaerdi(e, format, 18) != 0.0;
        }
        // The amounts as the check computed them: a file it let through holds no value that
        // this line drops or turns around.
        tf.antal = beregnet.antal;
        tf.sats = beregnet.sats;
        tf.total = beregnet.total;
        if (tf.kode < 1 || tf.kode > 4)
            tf.kode = 1;
        tf.bKunTotal = tf.antal == 0.0 && tf.sats == 0.0 && tf.total != 0.0;
        tf.text = Linjeskift(tf.text);
        if (!IndsaetLinje(tf))
            return false;
    }
    return true;
}
