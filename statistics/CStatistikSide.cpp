#include "statistics/CStatistikSide.h"

#include "data/Blik.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Fletning.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"

#include "platform/db/CDaoDatabase.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

#include <algorithm>
#include <cmath>

namespace text = platform::text;

namespace
{

bool IsSet(const platform::CDateTime& date)
{
    return date.IsValid() && date.GetOleDate() != 0.0;
}

std::string Digits(const std::string& s)
{
    std::string digits;
    for (char c : s)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

} // namespace

CStatistikSide::CStatistikSide(CLoenDatabase* database)
    : m_database(database), m_statistik(database), m_disco(database), m_disco08(database),
      m_konv(database)
{
}

bool CStatistikSide::TakeWarning()
{
    const bool due = m_warning;
    m_warning = false;
    return due;
}

std::string CStatistikSide::VilkaarTekst(int vilkaar)
{
    return vilkaar >= 1 && vilkaar <= 3 ? kVilkaarTekster[vilkaar - 1] : "";
}

std::string CStatistikSide::JobstatusTekst(int jobstatus)
{
    for (std::size_t i = 0; i < std::size(kJobstatus); ++i)
        if (kJobstatus[i] == jobstatus)
            return kJobstatusTekster[i];
    return {};
}

std::string CStatistikSide::DiscoTekst(bool gammel, const std::string& code)
{
    if (code.empty())
        return {};
    return code + "  " + (gammel ? m_disco.GetText(code) : m_disco08.GetText(code));
}

std::string CStatistikSide::ForeslaaDisco08(const std::string& gammelKode)
{
    const std::string code = m_konv.FindDisco08(text::Left(text::Trim(gammelKode), 6));
    return code.empty() ? std::string() : DiscoTekst(false, code);
}

bool CStatistikSide::HarIngenKonvertering()
{
    bool empty = true;
    // A table that cannot be counted is not called empty: its pairs may be there.
    if (!tabelrows::ReadFirst(m_konv, m_konv.TableSql("select count(*) as n from %s"), {},
                              [&] { empty = m_konv.Recordset().GetFieldValue("n").AsLong() == 0; },
                              false))
        return false;
    return empty;
}

void CStatistikSide::ReadLoaded(const CMedarbejderData& record)
{
    m_blik = blik::Laes(m_database->GetDatabase());
    m_loadedRow = CStatistikData();
    if (!m_statistik.FindValidAt(record.se_nr, record.cpr_nr, record.startdato, m_loadedRow))
        m_loadedRow = CStatistikData();
}

int CStatistikSide::CountPeriods(const CMedarbejderData& record)
{
    if (m_database == nullptr)
        return 0;
    int periods = 0;
    CMedarbejdereTabel tabel(m_database);
    if (!tabelrows::ReadFirst(
            tabel, tabel.TableSql("select count(*) as n from %s where se_nr = ? and cpr_nr = ?"),
            {record.se_nr, record.cpr_nr},
            [&] { periods = static_cast<int>(tabel.Recordset().GetFieldValue("n").AsLong()); },
            false))
        return 0;
    return periods;
}

void CStatistikSide::Load(const CMedarbejderData& record, bool hasPeriod, int periodCount,
                          CStatistikSideFelter& felter)
{
    felter = CStatistikSideFelter();
    m_hasPeriod = hasPeriod;
    m_warning = false;
    if (!IsSet(record.startdato))
    {
        m_arbejdssted = m_gammelDisco = m_storeBededag = false;
        m_info = "Vælg først en periode under \"Periodens slutdato\" nederst til venstre, for at "
                 "angive, hvilken periode statistik-oplysningerne skal gælde fra. Vælg helst den "
                 "allerførste lønperiode.";
    }
    else
    {
        const int aar = record.GetDispSlutDato().GetYear();
        m_arbejdssted = record.dispdato.GetYear() < 2008;
        m_gammelDisco = aar < 2010;
        m_storeBededag = aar >= 2024;
        m_info = "Udfyldes hvis der indberettes til Danmarks Statistik eller Dansk "
                 "Arbejdsgiverforening.";
    }
    m_loaded = true;
    m_vist = felter;
    if (!hasPeriod)
    {
        m_blik = m_database != nullptr ? blik::Laes(m_database->GetDatabase())
                                       : platform::db::Stand();
        m_loadedRow = CStatistikData();
        return;
    }
    ReadLoaded(record);
    if (m_loadedRow.id != -1)
        Show(m_loadedRow, felter);
    else if (periodCount > 1 && record.nyeste)
        m_warning = true;
    m_vist = felter;
}

void CStatistikSide::Show(const CStatistikData& row, CStatistikSideFelter& felter)
{
    CBeloebFormat format;
    felter.arbejdssted = m_arbejdssted ? row.ds_kode : row.pnummer;
    felter.vilkaar = row.vilkaar >= 1 && row.vilkaar <= 3 ? row.vilkaar - 1 : -1;
    felter.disco = DiscoTekst(true, row.disco);
    felter.disco08 = DiscoTekst(false, row.disco08);
    felter.jobstatus = -1;
    for (int i = 0; i < 4; ++i)
        if (kJobstatus[i] == row.jobstatus)
            felter.jobstatus = i;
    felter.normaluge = format.FormatNoZeroDecimals(row.normaluge);
    felter.feriedageaar = format.FormatNoZeroDecimals(row.feriedageaar);
    const double pct[] = {1.0, 1.5, 2.0};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(row.saerligfpct - pct[i]) < 0.0099)
            felter.saerligf = i;
    if (felter.saerligf == -1)
        felter.saerligfTekst = format.Format(row.saerligfpct) + " %";
    if (m_storeBededag)
        felter.stbededag = row.stbededag == 1 ? 0 : row.stbededag == 2 ? 1 : row.stbededag == 4 ? 3 : 2;
}

CStatistikData CStatistikSide::Byg(const CStatistikSideFelter& felter) const
{
    CStatistikData ny;
    // A text that does not fit its kind was refused where it was typed: the row keeps the
    // value it had.
    const std::string sted = text::Trim(felter.arbejdssted);
    const bool stedPasser = !ArbejdsstedArt().Kontroller({}, sted);
    if (m_arbejdssted)
        ny.ds_kode = stedPasser ? sted : m_loadedRow.ds_kode;
    else
        ny.pnummer = stedPasser ? sted : m_loadedRow.pnummer;
    ny.vilkaar = felter.vilkaar >= 0 ? felter.vilkaar + 1 : 0;
    ny.disco = Digits(text::Left(text::Trim(felter.disco), 6));
    ny.disco08 = Digits(text::Left(text::Trim(felter.disco08), 6));
    ny.jobstatus = felter.jobstatus >= 0 && felter.jobstatus < 4 ? kJobstatus[felter.jobstatus] : 0;
    ny.normaluge = NormalugeArt().Tal(felter.normaluge).value_or(m_loadedRow.normaluge);
    ny.feriedageaar = FeriedageArt().Tal(felter.feriedageaar).value_or(m_loadedRow.feriedageaar);
    ny.saerligfpct = SaerligfArt().Tal(SaerligfTal(felter)).value_or(m_loadedRow.saerligfpct);
    ny.stbededag = m_storeBededag && felter.stbededag >= 0 ? felter.stbededag + 1 : 3;
    return ny;
}

std::string CStatistikSide::SaerligfTal(const CStatistikSideFelter& felter)
{
    std::string pct = felter.saerligf >= 0 && felter.saerligf < 3 ? kSaerligf[felter.saerligf]
                                                                   : felter.saerligfTekst;
    pct.erase(std::remove(pct.begin(), pct.end(), '%'), pct.end());
    return text::Trim(pct);
}

std::optional<std::string> CStatistikSide::SaerligfFejl(const CStatistikSideFelter& felter)
{
    return SaerligfArt().Kontroller("Særlig feriegodtgørelse (%)", SaerligfTal(felter));
}

std::vector<std::string> CStatistikSide::Mangler(const CStatistikData& row) const
{
    std::vector<std::string> mangler;
    if (m_arbejdssted && row.ds_kode.empty())
        mangler.emplace_back("Danmarks Statistiks arbejdsstedskode");
    if (row.vilkaar < 1)
        mangler.emplace_back("Ansættelsesvilkår");
    if (m_gammelDisco ? row.disco.empty() : row.disco08.empty())
        mangler.emplace_back(m_gammelDisco ? "Arbejdsfunktion (DISCO-kode). Indtil 2009"
                                           : "Arbejdsfunktion (DISCO-kode)");
    if (row.jobstatus == 0)
        mangler.emplace_back("Jobstatus");
    return mangler;
}

CStatistikSide::Plan CStatistikSide::Planlaeg(const CMedarbejderData& record,
                                               const CStatistikSideFelter& felter,
                                               const CStatistikData* nu) const
{
    Plan plan;
    if (!m_loaded || record.cpr_nr.empty() || !IsSet(record.slutdato))
        return plan;
    plan.raekke = Byg(felter);
    CStatistikData& ny = plan.raekke;
    CStatistikData vist = Byg(m_vist);
    if (nu != nullptr)
    {
        // Read again under the write lock (nu): a field is another workstation's only when
        // it changed that column after the page's look.
        const long long id = nu->id != -1 ? nu->id : m_loadedRow.id;
        ny = CStatistikData::Flet(vist, ny, *nu, plan.modstrid,
                                  id == -1 ? std::vector<std::string>()
                                           : platform::db::AndreFelter(
                                                 m_database->GetDatabase(), m_blik,
                                                 m_statistik.GetTableName(), id));
        if (!plan.modstrid.empty())
            return plan;
    }
    const std::vector<std::string> mangler = Mangler(ny);
    const CStatistikData& old = nu != nullptr ? *nu : m_loadedRow;
    if (!mangler.empty())
    {
        // Only the row made for this very period goes. Other edits cannot be stored, yet
        // they are the user's: they count as a change that lacks fields. The production-unit
        // number outside workplace-code mode is left out, as the eIndkomst page fills it.
        if (old.id != -1 && old.dato == record.startdato)
            plan.handling = Handling::Slet;
        else
        {
            if (!m_arbejdssted)
                vist.pnummer = ny.pnummer;
            if (!vist.IsEqual(ny))
            {
                plan.handling = Handling::Mangler;
                plan.mangler = mangler;
            }
        }
        return plan;
    }
    ny.id = old.id;
    ny.se_nr = record.se_nr;
    ny.cpr_nr = record.cpr_nr;
    ny.dato = record.startdato;
    if (old.id != -1)
    {
        const bool nytSted = m_arbejdssted ? ny.ds_kode != old.ds_kode : ny.pnummer != old.pnummer;
        const bool andet = nytSted || ny.vilkaar != old.vilkaar || ny.jobstatus != old.jobstatus
                           || ny.normaluge != old.normaluge || ny.feriedageaar != old.feriedageaar
                           || ny.saerligfpct != old.saerligfpct
                           || (m_storeBededag && ny.stbededag != old.stbededag);
        const bool disco = ny.disco != old.disco || ny.disco08 != old.disco08;
        if (!andet && !disco)
            return plan;
        // A DISCO-08 code added to a row that had none belongs to that row.
        if (!andet && old.disco08.empty() && !ny.disco08.empty() && m_storeBededag)
            ny.dato = old.dato;
    }
    plan.handling = old.id != -1 && ny.dato == old.dato ? Handling::Opdater : Handling::Tilfoej;
    return plan;
}

bool CStatistikSide::HarAendringer(const CMedarbejderData& record,
                                   const CStatistikSideFelter& felter) const
{
    return Planlaeg(record, felter).handling != Handling::Intet;
}

std::string CStatistikSide::Mangler(const CMedarbejderData& record,
                                    const CStatistikSideFelter& felter) const
{
    const std::vector<std::string> mangler = Planlaeg(record, felter).mangler;
    std::string tekst;
    for (std::size_t i = 0; i < mangler.size(); ++i)
        tekst += (i == 0 ? "" : i + 1 == mangler.size() ? " og " : ", ") + mangler[i];
    return tekst;
}

CStatistikSide::Skrivning CStatistikSide::SkrivRaekker(const CMedarbejderData& record,
                                                       const CStatistikSideFelter& felter)
{
    Plan plan = Planlaeg(record, felter);
    if (plan.handling == Handling::Intet || plan.handling == Handling::Mangler)
        return Skrivning::Gjort;
    // The row in force as it stands now, under the write lock: another workstation may
    // have changed it, or added a row of its own, since the page read it.
    CStatistikData nu;
    bool fejlet = false;
    if (!m_statistik.FindValidAt(record.se_nr, record.cpr_nr, record.startdato, nu, &fejlet))
    {
        if (fejlet)
            return Skrivning::Fejlet;
        nu = CStatistikData();
    }
    if (m_loadedRow.id != -1 && nu.id != m_loadedRow.id)
    {
        bool komplet = false;
        const std::vector<CStatistikData> vist = m_statistik.ReadAll(
            "select * from %s where id = ?", {m_loadedRow.id}, &komplet);
        if (!komplet)
            return Skrivning::Fejlet;
        if (vist.empty())
        {
            platform::ui::Warning(kFindesIkke);
            return Skrivning::Afvist;
        }
        // The row shown now stands under another employee or company: the row under the
        // number now is one the page never showed, and the user's fields are not laid
        // over it.
        if (vist.front().se_nr != record.se_nr || vist.front().cpr_nr != record.cpr_nr)
        {
            platform::ui::Warning(kAendret);
            return Skrivning::Afvist;
        }
    }
    if (!nu.IsEqual(m_loadedRow))
    {
        plan = Planlaeg(record, felter, &nu);
        if (!plan.modstrid.empty())
        {
            platform::ui::Warning(fletning::ModstridTekst(plan.modstrid, ""));
            return Skrivning::Afvist;
        }
        if (plan.handling == Handling::Intet || plan.handling == Handling::Mangler)
            return Skrivning::Gjort;
    }
    bool ok = true;
    switch (plan.handling)
    {
    case Handling::Intet:
    case Handling::Mangler:
        return Skrivning::Gjort;
    case Handling::Slet:
        ok = m_statistik.DeleteById(nu.id);
        break;
    case Handling::Opdater:
    case Handling::Tilfoej:
        // The row in force was read again here and merged field by field (a field both
        // changed refused above): the layer leaves it to this merge.
        if (nu.id != -1 && nu.id == plan.raekke.id)
            platform::db::Kendt(m_database->GetDatabase(), m_statistik.GetTableName(), nu.id);
        // An update writes only the fields that differ from the row as read now: a value
        // another workstation stored that reads the same as the page's is left as stored.
        ok = m_statistik.Save(plan.raekke, plan.handling == Handling::Tilfoej,
                              nu.id == plan.raekke.id ? &nu : nullptr)
             != -1;
        break;
    }
    return ok && m_statistik.RemoveRepeatedRows(record.se_nr, record.cpr_nr) ? Skrivning::Gjort
                                                                              : Skrivning::Fejlet;
}

bool CStatistikSide::Skriv(const CMedarbejderData& record, const CStatistikSideFelter& felter)
{
    return SkrivRaekker(record, felter) == Skrivning::Gjort;
}

void CStatistikSide::Gemt(const CMedarbejderData& record)
{
    if (m_loaded && m_hasPeriod)
        ReadLoaded(record);
}

bool CStatistikSide::Save(const CMedarbejderData& record, const CStatistikSideFelter& felter)
{
    // Under the look the page read its row under.
    const platform::db::CAendring aendringsnavn("CStatistikSide::Save", m_blik);
    if (!HarAendringer(record, felter))
        return true;
    skrivefejl::Nulstil(*m_database);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    Skrivning udfald = Skrivning::Fejlet;
    try
    {
        // One message, with the cause, for a failure anywhere in the change.
        const CStilleSkrivefejl stille;
        platform::db::CTransaction transaktion(m_database->GetDatabase());
        udfald = SkrivRaekker(record, felter);
        if (udfald == Skrivning::Gjort)
            transaktion.Commit();
    }
    catch (const platform::db::CDaoException&)
    {
        udfald = Skrivning::Fejlet;
    }
    if (udfald == Skrivning::Fejlet)
        platform::ui::Warning(skrivning.Tekst(kIkkeGemt));
    if (udfald != Skrivning::Gjort)
        return false;
    Gemt(record);
    return true;
}
