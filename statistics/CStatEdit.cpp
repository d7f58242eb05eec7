#include "statistics/CStatEdit.h"

#include "statistics/CStatRefresh.h"

#include "data/Blik.h"
#include "data/CBeloebFormat.h"
#include "data/CLoenDatabase.h"
#include "data/Fletning.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

#include <algorithm>
#include <cmath>

namespace text = platform::text;

const std::vector<std::pair<int, const char*>>& CStatEdit::Aflformer()
{
    static const std::vector<std::pair<int, const char*>> kFormer = {
        {1, "Timeløn"},
        {2, "Timeløn, præstationsbaseret"},
        {3, "Fast løn med overtidsbetaling"},
        {4, "Fast løn uden overtidsbetaling"},
        {5, "Fast løn med provision"},
        {81, "Medarbejdere, der ikke får fast løn, og hvor tidsfaktorer ikke indgår i "
             "lønberegningen"},
        {82, "Medarbejdere, hvor andre tidsfaktorer end præsterede timer indgår i "
             "lønberegningen"},
        {83, "Medarbejdere, der modtager supplerende løn fra andre instanser"},
        {84, "Hjemmearbejdende medarbejdere, hvor arbejdstiden ikke er fastlagt"},
        {91, "Indehavere, bestyrelsesmedlemmer og andre, der ikke er lønmodtagere"},
        {92, "Medarbejdere, der beskattes efter særlige regler"}};
    return kFormer;
}

int CStatEdit::AflformPosition(int aflform)
{
    const auto& former = Aflformer();
    for (std::size_t i = 0; i < former.size(); ++i)
        if (former[i].first == aflform)
            return static_cast<int>(i);
    return -1;
}

CStatEdit::CStatEdit(CLoenDatabase* database, std::string seNr, int statid)
    : m_database(database), m_seNr(std::move(seNr)), m_statid(statid), m_statcpr(database)
{
}

CStatEdit::~CStatEdit() = default;

CStatEdit::Aabning CStatEdit::Open()
{
    // Without its run the form would compute and store values for a year and a kind of run
    // that are not the run's.
    const laesefejl::CFejlTaeller runFejl(m_database->GetDatabase());
    if (!CStatinfoTabel(m_database).FindById(m_statid, m_run))
    {
        // A read that failed has been told by the table, with its cause.
        if (!runFejl.Fejlet())
            platform::ui::Warning("Statistikken findes ikke længere i databasen.");
        return Aabning::IkkeLaest;
    }
    FillStatistikKoder(m_koder, m_run);
    m_tabeller = std::make_unique<CStatSumTabeller>(m_database);
    CMedarbejdereTabel& tabel = m_tabeller->medarbejdere;
    CStatinfoData run = m_run;
    run.se_nr = m_seNr;
    // A list that could not be read has been told to the user; no one is shown then.
    const std::optional<std::vector<std::string>> cprs = RunEmployees(tabel, run);
    if (!cprs)
        return Aabning::IkkeLaest;
    // An employee whose name cannot be read is listed by number; the cause is told once.
    bool navnFejlet = false;
    for (const std::string& cpr : *cprs)
    {
        Medarbejder m;
        m.cprNr = cpr;
        bool fejl = false;
        if (!tabelrows::ReadFirst(
                tabel,
                tabel.TableSql("select navn from %s where se_nr = ? and cpr_nr = ? "
                               "and nyeste = -1"),
                {m_seNr, cpr},
                [&] { m.navn = tabel.Recordset().GetFieldValue("navn").AsText(); }, false,
                &fejl))
            navnFejlet = navnFejlet || fejl;
        m.tekst = numre::FormatCprNr(cpr) + "  " + m.navn;
        // Ascending by name, ignoring case; equal names keep the database's order.
        const std::string key = text::ToUpper(m.navn);
        auto at = std::find_if(m_medarbejdere.begin(), m_medarbejdere.end(),
                               [&](const Medarbejder& o) { return text::ToUpper(o.navn) > key; });
        m_medarbejdere.insert(at, std::move(m));
    }
    if (navnFejlet)
        laesefejl::Meld(m_database->GetDatabase(), tabel.GetTableName());
    return m_medarbejdere.empty() ? Aabning::IngenMedarbejdere : Aabning::Aabnet;
}

void CStatEdit::LoadEmployee(int index)
{
    m_spells.clear();
    m_spellBlikke.clear();
    m_spellIndex = -1;
    if (index < 0 || index >= static_cast<int>(m_medarbejdere.size()))
        return;
    blik::Vist<std::vector<CStatcprData>> vist = blik::Vis(m_database->GetDatabase(), [&] {
        return m_statcpr.ReadAll(
            "select * from %s where statid = ? and cpr_nr = ? order by slutopr",
            {m_statid, m_medarbejdere[index].cprNr});
    });
    m_spells = std::move(vist.data);
    m_spellBlikke.assign(m_spells.size(), vist.blik);
}

std::string CStatEdit::SpellText(const CStatcprData& spell) const
{
    if (m_run.type == 1)
        return text::Format("%d. kvartal", m_run.kvt + 1);
    return spell.start.Format("%d/%m") + " - " + spell.slut.Format("%d/%m");
}

void CStatEdit::LoadSpell(int index)
{
    if (index < 0 || index >= static_cast<int>(m_spells.size()))
        return;
    m_spellIndex = index;
    m_spell = m_loadedSpell = m_spells[index];
    m_hourly = CStatistikKoder::ErTimeloen(m_spell.aflform);
    Recompute();
}

bool CStatEdit::Recompute()
{
    m_ikkeLaest.clear();
    if (m_spellIndex < 0)
        return true;
    const laesefejl::CFejlTaeller fejl(m_database->GetDatabase());
    // The field values with the look they are read under: what a correction is stored under.
    blik::Vist<bool> vist = blik::Vis(m_database->GetDatabase(), [&] {
        return SumStatistikKoder(m_koder, m_run, m_loadedSpell, *m_tabeller);
    });
    m_feltBlik = std::move(vist.blik);
    if (vist.data)
        return true;
    m_ikkeLaest = fejl.Fejlet() ? laesefejl::Aarsag(m_database->GetDatabase())
                                : std::string("Databasen kunne ikke læses.");
    return false;
}

bool CStatEdit::SaveSpell()
{
    if (m_spellIndex < 0 || m_spell.IsEqual(m_loadedSpell))
        return true;
    platform::db::Stand& blik = m_spellBlikke[static_cast<std::size_t>(m_spellIndex)];
    // Under the look the spell shown was read under.
    const platform::db::CAendring aendringsnavn("CStatEdit::SaveSpell", blik);
    // Only what the user changed since the spell was read is written over it as it now
    // stands (a refresh of the run may have changed it meanwhile); the reported start and
    // end are one value.
    using S = CStatcprData;
    static const std::vector<fletning::Gruppe<S>> kGrupper = fletning::Grupper<S>(
        m_statcpr.GetKolonner(), {{"Periodens start- og slutdato", {&S::start, &S::slut}}});
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    bool borte = false;
    std::string modstrid;
    CStatcprData gemt = m_spell;
    const fletning::Udfald udfald = fletning::GemFlettet<S>(
        m_database->GetDatabase(), m_statcpr.GetTableName(), blik, m_loadedSpell, gemt, kGrupper,
        [&](S& nu) {
            bool fejlet = false;
            const bool fundet = tabelrows::ReadFirst(
                m_statcpr, m_statcpr.TableSql("select * from %s where id = ?"),
                {m_loadedSpell.id}, [&] { m_statcpr.ReadRow(nu, m_statcpr.Recordset()); },
                false, &fejlet);
            borte = !fundet && !fejlet;
            return fundet;
        },
        [&](const S& ny) { return m_statcpr.Save(ny, false) != -1; },
        modstrid, m_loadedSpell.id);
    switch (udfald)
    {
    case fletning::Udfald::Gemt:
        break;
    case fletning::Udfald::Modstrid:
        // The form shows the spell as stored: m_spell equals the loaded spell again.
        platform::ui::Warning(fletning::ModstridTekst(modstrid));
        break;
    case fletning::Udfald::Fejlet:
        platform::ui::Warning(borte ? std::string(kSpellVaek)
                                    : skrivning.Tekst(kSpellIkkeGemt));
        return false;
    }
    m_spell = m_loadedSpell = m_spells[m_spellIndex] = gemt;
    return udfald == fletning::Udfald::Gemt;
}

bool CStatEdit::SaveFieldValue(int index, double udtr, double korr)
{
    // Under the look the field values shown were read under: a value the user changed that
    // another workstation stored since refuses the store.
    const platform::db::CAendring aendringsnavn("CStatEdit::SaveFieldValue", m_feltBlik);
    m_feltLaestIgen = false;
    m_feltBevaret = false;
    CStatFeltListe& liste = Shown();
    if (index < 0 || index >= static_cast<int>(liste.vaerdier.size()))
        return true;
    CStatrecData& loaded = liste.vaerdier[index];
    // The shown values have two decimals: compare at that precision.
    auto differs = [](double a, double b) { return std::fabs(a - b) >= 0.005; };
    if (!differs(udtr, loaded.udtr) && !differs(korr, loaded.korr))
        return true;
    // Without the stored corrections a field's row is not known: it would be added again.
    // They are read once more first.
    if (!m_ikkeLaest.empty() && !Recompute())
    {
        platform::ui::Warning(std::string(kKorrektionIkkeGemt)
                              + "\n\nPeriodens gemte værdier kunne ikke læses fra databasen. "
                              + m_ikkeLaest);
        return false;
    }
    CStatrecData edit = loaded;
    edit.statid = m_statid;
    edit.statcprid = m_loadedSpell.id;
    edit.udtr = udtr;
    edit.korr = korr;
    edit.ialt = udtr + korr;
    CStatrecTabel& statrec = m_tabeller->statrec;
    // Under the write lock the spell must still be there, and the field's row the one the
    // form read (a field has one row; a first correction stored since is that row). Only
    // the values the user changed are laid over the row as it stands, and the total is
    // computed again from them; a value the user changed that another workstation stored too
    // after the look refuses the store, and this workstation's own stores never do.
    enum class Syn
    {
        Som,
        SpellVaek,
        Aendret,
        Modstrid
    };
    Syn syn = Syn::Som;
    int id = -1;
    std::vector<fletning::Modstrid> modstrider;
    // The row as stored (or as it stands, refused), the spell's corrections and the look
    // they were read under, under the write lock.
    CStatrecData nu;
    std::vector<CStatrecData> rettelser;
    platform::db::Stand efter;
    bool rettelserLaest = false;
    platform::db::CDaoDatabase& db = m_database->GetDatabase();
    const auto laesEfter = [&] {
        efter = platform::db::LaesStand(db);
        bool komplet = true;
        rettelser = statrec.ReadAll("select * from %s where statid = ? and statcprid = ?",
                                    {m_statid, m_loadedSpell.id}, &komplet);
        return komplet;
    };
    const skrivefejl::CSkrivning skrivning(db);
    const bool gemt = tabelrows::StilleTransaktion(m_database, [&] {
        bool fejlet = false;
        if (!tabelrows::ReadFirst(m_statcpr, m_statcpr.TableSql("select id from %s where id = ?"),
                                  {m_loadedSpell.id}, [] {}, false, &fejlet))
        {
            syn = fejlet ? Syn::Som : Syn::SpellVaek;
            return false;
        }
        const bool fundet =
            loaded.id != -1
                ? tabelrows::ReadFirst(statrec, statrec.TableSql("select * from %s where id = ?"),
                                       {loaded.id},
                                       [&] { statrec.ReadRow(nu, statrec.Recordset()); }, false,
                                       &fejlet)
                : tabelrows::ReadFirst(
                      statrec,
                      statrec.TableSql("select * from %s where statid = ? and statcprid = ? "
                                       "and felt = ? and beloeb = ? order by id"),
                      {m_statid, m_loadedSpell.id, edit.felt, edit.beloeb},
                      [&] { statrec.ReadRow(nu, statrec.Recordset()); }, false, &fejlet);
        if (fejlet)
            return false;
        if (!fundet)
        {
            // The row the form read is gone: nothing to write over.
            if (loaded.id != -1)
            {
                syn = Syn::Aendret;
                return false;
            }
            id = statrec.Save(edit, true);
            nu = edit;
            nu.id = id;
            return id != -1 && laesEfter();
        }
        CStatrecData ny = nu;
        if (loaded.id == -1)
        {
            // A first correction stored since: the commit refuses it when another workstation
            // stored it after the look.
            platform::db::Afhaenger(db, statrec.GetTableName(), nu.id);
            ny.udtr = udtr;
            ny.korr = korr;
        }
        else
        {
            // The values the user changed, each refused only when another workstation
            // changed it too after the look, to another value.
            const std::vector<std::string> andre =
                platform::db::AndreFelter(db, m_feltBlik, statrec.GetTableName(), nu.id);
            const auto andres = [&andre](const char* kolonne) {
                return std::any_of(andre.begin(), andre.end(), [kolonne](const std::string& f) {
                    return f == "*" || text::EqualsNoCase(f, kolonne);
                });
            };
            const struct
            {
                const char* etiket;
                const char* kolonne;
                double CStatrecData::*member;
                double vaerdi;
            } felter[] = {{"Hentet værdi", "udtr", &CStatrecData::udtr, udtr},
                          {"Korrektion (+/-)", "korr", &CStatrecData::korr, korr}};
            for (const auto& f : felter)
            {
                if (!differs(f.vaerdi, loaded.*f.member))
                    continue;
                if (differs(nu.*f.member, loaded.*f.member) && differs(f.vaerdi, nu.*f.member)
                    && andres(f.kolonne))
                    modstrider.push_back({std::string(fletning::kFeltet) + "«" + f.etiket + "»",
                                          f.etiket, CBeloebFormat().Format(f.vaerdi),
                                          CBeloebFormat().Format(nu.*f.member)});
                ny.*f.member = f.vaerdi;
            }
            if (!modstrider.empty())
            {
                syn = Syn::Modstrid;
                rettelserLaest = laesEfter();
                return false;
            }
            // The total is computed again from the merged values and may differ from one
            // another workstation wrote: judged here, not by the commit.
            platform::db::Kendt(db, statrec.GetTableName(), nu.id);
        }
        ny.ialt = ny.udtr + ny.korr;
        id = statrec.Save(ny, false, &nu);
        nu = ny;
        return id != -1 && laesEfter();
    });
    if (!gemt)
    {
        if (syn == Syn::SpellVaek)
            platform::ui::Warning(kSpellVaek);
        else if (syn == Syn::Modstrid)
        {
            // The form shows the values as stored, with the user's typing where the user
            // typed: a store again writes it over them.
            platform::ui::Warning(fletning::BevaretTekst(modstrider));
            // Without every stored correction a field's row would not be known: all are
            // read again then.
            if (rettelserLaest)
                VisRettelser(rettelser, nu, std::move(efter));
            else
                (void)Recompute();
            m_feltLaestIgen = true;
            m_feltBevaret = true;
        }
        else if (syn == Syn::Aendret || skrivning.Afvist())
        {
            // The form shows the field's values as stored now.
            platform::ui::Warning(kKorrektionAendret);
            (void)Recompute();
            m_feltLaestIgen = true;
        }
        else
            platform::ui::Warning(skrivning.Tekst(kKorrektionIkkeGemt));
        return false;
    }
    nu.id = id;
    VisRettelser(rettelser, nu, std::move(efter));
    return true;
}

void CStatEdit::VisRettelser(const std::vector<CStatrecData>& rettelser,
                             const CStatrecData& raekke, platform::db::Stand blik)
{
    // Every field's stored correction as read under the new look; the fetched values are
    // the form's own (computed), but the row stored or refused shows as it stands.
    for (CStatFeltListe* liste : {&m_koder.time, &m_koder.generel})
        for (CStatrecData& v : liste->vaerdier)
        {
            if (v.felt == raekke.felt && v.beloeb == raekke.beloeb)
            {
                v = raekke;
                continue;
            }
            v.id = -1;
            v.korr = 0.0;
            for (const CStatrecData& r : rettelser)
                if (v.felt == r.felt && v.beloeb == r.beloeb)
                {
                    v.id = r.id;
                    v.korr = r.korr;
                }
            v.ialt = v.udtr + v.korr;
        }
    m_feltBlik = std::move(blik);
}
