#include "holiday/CFerieData.h"

#include "employees/CFerieAar.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/CNedskrivFerie.h"

#include "employees/CTillaegFradragTabel.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Fletning.h"
#include "data/Laesefejl.h"
#include "data/SkaermDato.h"
#include "data/SkriveFejl.h"
#include "data/Blik.h"
#include "data/TabelRows.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>

using platform::CDateTime;
using platform::db::CDaoException;
namespace ui = platform::ui;

namespace
{
constexpr const char* kNedskrivningIkkeGemt =
    "Nedskrivningen kunne ikke gemmes. Intet er ændret.";
constexpr const char* kDeleteLine = "delete from %s where id=?";
constexpr const char* kDeleteLedgerRow = "delete from %s where id = ?";
constexpr const char* kDeleteNedskriv = "delete from %s where se_nr = ? and cpr_nr = ? and id = ?";
/// The year's rows of the employee, in the ledger or the write-downs by the act.
constexpr const char* kVistBetingelse = "se_nr = ? and cpr_nr = ? and aar = ?";
constexpr const char* kBundet =
    "Nedskrivningen kan ikke fjernes da den er knyttet til en tidligere lønperiode";

bool SameDate(const CDateTime& a, const CDateTime& b)
{
    return a == b && a.GetStatus() == b.GetStatus();
}

bool IsZero(const CDateTime& d)
{
    return d.GetOleDate() == 0.0;
}

bool SameRow(const CFerieregnskabData& a, const CFerieregnskabData& b)
{
    return tabelkolonner::Equal(a, b, CFerieregnskabTabel::Kolonner());
}

/// Tells that the write-down was not stored, with the cause of the failed write.
void IkkeGemt(const skrivefejl::CSkrivning& skrivning)
{
    ui::Warning(skrivning.Tekst(kNedskrivningIkkeGemt));
}

void Information(const std::string& text)
{
    ui::Message(text, ui::Buttons::Ok, ui::Icon::Information, "Information");
}

/// "Udbetaling af optjent ferie, 3 feriedage"; singular for one day or less.
std::string PayoutText(double dage)
{
    CBeloebFormat format;
    return platform::text::Format(dage > 1.0 ? "Udbetaling af optjent ferie, %s feriedage"
                                             : "Udbetaling af optjent ferie, %s feriedag",
                                  format.FormatTrimDecimals(dage).c_str());
}

void SetPayoutValues(CTillaegFradragData& line, const CFerienedskrivData& w)
{
    line.text = PayoutText(w.dage);
    line.antal = 0.0;
    line.sats = 0.0;
    line.total = w.godtg;
    line.bKunTotal = true;
    line.bAmbi = true;
    line.bFerie = line.bSH = line.bPens = line.bFast = line.bSygedagp = line.bATP =
        line.bFritvalg = line.bFerieberettiget = false;
}
} // namespace

std::string CFerieData::VistTabel() const
{
    return IsOldAct() ? CFerieregnskabTabel::kTableName : CFerienedskrivTabel::kTableName;
}

platform::db::Params CFerieData::VistParams() const
{
    return {m_strSeNr, m_strCprNr, m_nAar};
}

bool CFerieData::LaesVisteRaekker()
{
    m_visteRaekker.clear();
    try
    {
        platform::db::CDaoDatabase& db = m_database->GetDatabase();
        // The look first: what is read after it can only be newer.
        m_blik = blik::Laes(db);
        if (db.TableExists(VistTabel()))
            m_visteRaekker =
                platform::db::LaesViste(db, VistTabel(), kVistBetingelse, VistParams());
        return true;
    }
    catch (const CDaoException&)
    {
        return false;
    }
}

bool CFerieData::SomVist(bool& aendret)
{
    aendret = platform::db::TjekAlle(m_database->GetDatabase(), VistTabel(), kVistBetingelse,
                                     VistParams(), m_visteRaekker,
                                     m_blik)
              != platform::db::Syn::Som;
    return !aendret;
}

void CFerieData::FortaelAendret()
{
    ui::Warning(platform::text::Format(
        "Ferieregnskabet for %d for %s er blevet ændret fra en anden arbejdsstation, efter at "
        "det blev vist. Intet er ændret herfra; listen viser nu det gemte.",
        m_nAar, m_strNavn.c_str()));
    SelectAar(m_selectedAar);
}

bool CFerieData::ReadOldActRows(CFerieregnskabData& newest, CFerieregnskabData* second)
{
    if (!m_regnskab->OpenAar(m_strCprNr, m_strSeNr, m_nAar))
        return false;
    CTabelCloser closer(*m_regnskab);
    bool read = false;
    try
    {
        CTabelRecordset& rs = m_regnskab->Recordset();
        if (!rs.IsEOF())
        {
            CFerieregnskabTabel::ReadRow(newest, rs);
            read = true;
            rs.MoveNext();
            if (second && !rs.IsEOF())
                CFerieregnskabTabel::ReadRow(*second, rs);
        }
    }
    catch (const CDaoException&)
    {
        // No edit or deletion on rows read in part: the action stops, and says so.
        platform::ui::Warning("Ferieregnskabets rækker kunne ikke læses fra databasen.");
        return false;
    }
    return read;
}

void CFerieData::OnNedskrivFerie()
{
    if (!m_saldoLaest)
        return;
    if (IsOldAct())
    {
        // The new row starts as a copy of the balance, so that nothing is written down
        // until the user edits it.
        CFerieregnskabData newest;
        if (!ReadOldActRows(newest, nullptr))
            return;
        CFerieregnskabData row;
        row.cpr_nr = m_strCprNr;
        row.se_nr = m_strSeNr;
        row.aar = m_nAar;
        row.godtg = newest.godtg;
        row.dage = newest.dage;
        row.brutto = newest.brutto;
        row.tid = platform::clock::Now();
        SkrivNyRaekke([&] {
            CFerieregnskabArray rows;
            return m_regnskab->WriteRow(row, true) == 1
                   && m_regnskab->SelectAar(m_strCprNr, m_strSeNr, m_nAar, rows);
        });
    }
    else
    {
        CFerienedskrivData w;
        w.cpr_nr = m_strCprNr;
        w.se_nr = m_strSeNr;
        w.aar = m_nAar;
        w.tid = platform::clock::Now();
        // A scheme that could not be read is not taken for none: the row would be net.
        laesefejl::CKoersel koersel(m_database->GetDatabase());
        CMedarbejdereExtraData extra;
        w.brutto = m_extra->ReadCurrent(m_strSeNr, m_strCprNr, extra) &&
                   extra.feriepengeUdbetaler == "egen" && m_nAar >= 2020;
        if (Laesefejl(koersel))
            return;
        SkrivNyRaekke([&] {
            CFerienedskrivArray rows;
            return m_nedskriv->WriteRow(w, true) == 1
                   && m_nedskriv->SelectAar(m_strCprNr, m_strSeNr, m_nAar, rows);
        });
    }
    SelectAar(m_selectedAar);
}

void CFerieData::SkrivNyRaekke(const std::function<bool()>& skrivOgLaes)
{
    const platform::db::CAendring aendringsnavn("CFerieData::SkrivNyRaekke", m_blik);
    // The new row is kept only while the year's rows can be read back with it: a row the
    // list cannot show would stay behind a message that says nothing changed.
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    try
    {
        platform::db::CTransaction transaction(m_database->GetDatabase());
        if (skrivOgLaes())
        {
            transaction.Commit();
            return;
        }
    }
    catch (const CDaoException&)
    {
        // Told below: nothing is written.
    }
    IkkeGemt(skrivning);
}

void CFerieData::OnRedigerNedskrivning()
{
    if (!m_saldoLaest)
        return;
    if (IsOldAct())
        RedigerGammel();
    else
        RedigerNy();
}

void CFerieData::RedigerGammel()
{
    const platform::db::CAendring aendringsnavn("CFerieData::RedigerGammel", m_blik);
    // The dialog starts from the rows the list shows, the newest its balance: a change made
    // elsewhere since is found in the write transaction, never taken for what the user saw.
    if (m_vist.empty())
        return;
    CFerieregnskabData redigeret = m_vist.back();
    const CFerieregnskabData forrige =
        m_vist.size() > 1 ? m_vist[m_vist.size() - 2] : CFerieregnskabData();
    const CFerieregnskabData laest = redigeret;
    if (m_raekker.size() == 1)
    {
        CFerieopgoerelse opgoerelse(redigeret);
        const std::string title = platform::text::Format("Ferieopgørelse for %d for %s", m_nAar,
                                                         m_strNavn.c_str());
        if (!m_dialoger.EditOpgoerelse(opgoerelse, title))
            return;
        opgoerelse.Ok();
    }
    else
    {
        CNedskrivFerie nedskrivning(forrige, redigeret);
        if (!m_dialoger.EditNedskrivning(nedskrivning))
            return;
        nedskrivning.Ok();
    }
    // Only what the user changed is laid over the row as it stands now; the amount and the
    // days are one value, refused when another workstation changed them too. The row must
    // still be the year's newest (its balance).
    using D = CFerieregnskabData;
    static const std::vector<fletning::Gruppe<D>> kGrupper = {
        {"Feriepengene og feriedagene", {&D::godtg, &D::dage}, nullptr, {"godtg", "dage"}},
        {nullptr, {&D::memo}, "Bemærkning", {"memo"}}};
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    bool flyttet = false;
    bool laesefejl = false;
    std::string modstrid;
    const bool gjort = tabelrows::StilleTransaktion(m_database, [&] {
        CFerieregnskabArray rows;
        laesefejl = !m_regnskab->SelectAar(m_strCprNr, m_strSeNr, m_nAar, rows);
        flyttet = !laesefejl && (rows.empty() || rows.back().id != laest.id);
        if (laesefejl || flyttet)
            return false;
        const CFerieregnskabData& nu = rows.back();
        fletning::Resultat<D> flettet = fletning::Flet<D>(
            laest, redigeret, nu, kGrupper,
            platform::db::AndreFelter(m_database->GetDatabase(), m_blik,
                                      CFerieregnskabTabel::kTableName, nu.id));
        modstrid = flettet.modstrid;
        if (!modstrid.empty())
            return false;
        redigeret = flettet.raekke;
        return SameRow(redigeret, nu) || m_regnskab->WriteRow(redigeret, false) == 1;
    });
    if (!gjort)
    {
        if (!modstrid.empty())
        {
            ui::Warning(fletning::ModstridTekst(modstrid, "Listen viser nu det gemte."));
            SelectAar(m_selectedAar);
        }
        else if (flyttet)
            FortaelAendret();
        else if (!laesefejl)
            IkkeGemt(skrivning);
        return;
    }
    // The list shows what is stored, also where another workstation changed it, with the
    // look it was read under: the next store judges against what it shows.
    FillFerieListe();
    SetKnapper();
}

void CFerieData::RedigerNy()
{
    // The dialog starts from the write-downs and the balance the list shows; WritePayout
    // finds a change made elsewhere since, in its transaction.
    if (m_nedskrivninger.empty() || m_bTidligerePeriode)
        return;
    CFerienedskrivData redigeret = m_nedskrivninger.back();
    CFerienedskrivData uaendret = redigeret;

    // What decides the payout is read first; a read that failed changes nothing, and is
    // never taken for a missing row or a deleted payout line.
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    CMedarbejderData current;
    const bool hasCurrent = m_medarbejdere->ReadCurrent(m_strSeNr, m_strCprNr, current);
    CMedarbejdereExtraData extra;
    const bool hasExtra = m_extra->ReadCurrent(m_strSeNr, m_strCprNr, extra);
    CTillaegFradragData line;
    const bool lineGone = uaendret.tfid > 0 && !m_tillaeg->ReadById(uaendret.tfid, line);
    if (Laesefejl(koersel))
        return;
    // Payout is offered by the balance before this write-down, so that re-editing one
    // that took the whole balance keeps its line and link.
    const bool offered = hasCurrent && hasExtra && !IsZero(current.slutdato) &&
                         extra.feriepengeUdbetaler == "egen" && m_nAar >= 2020 &&
                         m_saldo.godtg + uaendret.godtg > 0.0;
    const CDateTime payoutDate = offered ? current.slutdato : CDateTime();

    if (lineGone)
    {
        // The payout line was deleted on the pay page: the link is stale. It is cleared with
        // the edit, in its transaction; left stale on "Afbryd", it is found stale again.
        for (CFerienedskrivData* w : {&redigeret, &uaendret})
        {
            w->slutdato = CDateTime();
            w->tfid = 0;
        }
    }

    CNedskrivFerie nedskrivning(m_saldo, redigeret, payoutDate);
    // A write that fails shows the dialog again with the user's edits, until they are
    // stored or the user cancels: an accepted dialog is never taken for a stored edit.
    const CFerienedskrivData udgangspunkt = redigeret;
    for (;;)
    {
        if (!m_dialoger.EditNedskrivning(nedskrivning))
            break;
        nedskrivning.Ok();

        const bool linkUnchanged = SameDate(redigeret.slutdato, uaendret.slutdato) &&
                                   redigeret.tfid == uaendret.tfid;
        if (!lineGone && redigeret.dage == uaendret.dage && redigeret.godtg == uaendret.godtg &&
            redigeret.memo == uaendret.memo && (!offered || linkUnchanged))
            return;

        const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
        // An open pay view that keeps its edits leaves the write-down as it is.
        if (offered && !m_dialoger.ClosePayView())
            break;
        const Skrevet skrevet = WritePayout(uaendret, redigeret, current, offered);
        if (skrevet == Skrevet::Aendret)
        {
            FortaelAendret();
            return;
        }
        if (skrevet == Skrevet::Gjort)
        {
            FillFerieListe();
            SetKnapper();
            return;
        }
        // Neither the write-down nor its payout line has changed: the dialog starts again
        // from the stored write-down, with the user's edits.
        IkkeGemt(skrivning);
        redigeret = udgangspunkt;
    }
    // Cancelled: nothing changed here, and the list stays as it was read.
}

CFerieData::Skrevet CFerieData::WritePayout(const CFerienedskrivData& uaendret,
                                            CFerienedskrivData& redigeret,
                                            const CMedarbejderData& current, bool udbetaling)
{
    const platform::db::CAendring aendringsnavn("CFerieData::WritePayout", m_blik);
    try
    {
        // The write-down and its payout line change together or not at all.
        platform::db::CTransaction transaction(m_database->GetDatabase());
        // Another workstation's change of the year's write-downs while the dialog was open
        // is kept: nothing is written over it.
        bool aendret = false;
        if (!SomVist(aendret))
            return aendret ? Skrevet::Aendret : Skrevet::Fejlet;
        if ((udbetaling && !WritePayoutLine(uaendret, redigeret, current))
            || m_nedskriv->WriteRow(redigeret, false) != 1)
            return Skrevet::Fejlet;
        transaction.Commit();
        return Skrevet::Gjort;
    }
    catch (const platform::db::CAndenArbejdsstation&)
    {
        // The payout line or a write-down written by another workstation after the list's
        // look: nothing is written over it.
        return Skrevet::Aendret;
    }
    catch (const CDaoException&)
    {
        // Told by the caller, with the cause.
        return Skrevet::Fejlet;
    }
}

bool CFerieData::WritePayoutLine(const CFerienedskrivData& uaendret,
                                 CFerienedskrivData& redigeret, const CMedarbejderData& current)
{
    const platform::db::CAendring aendringsnavn("CFerieData::WritePayoutLine", platform::db::kDel);
    const bool slutdatoChanged = !SameDate(redigeret.slutdato, uaendret.slutdato);
    CTillaegFradragTabel& tillaeg = *m_tillaeg;
    if (uaendret.tfid > 0 && (redigeret.tfid == 0 || slutdatoChanged) &&
        tillaeg.ExecuteSql(tillaeg.TableSql(kDeleteLine), {uaendret.tfid}) == -1)
        return false;
    if (!IsZero(redigeret.slutdato) && (uaendret.tfid == 0 || slutdatoChanged))
    {
        CTillaegFradragData line;
        line.kode = 1;
        line.cpr_nr = m_strCprNr;
        line.se_nr = m_strSeNr;
        line.startdato = current.startdato;
        line.slutdato = redigeret.slutdato;
        SetPayoutValues(line, redigeret);
        const int id = tillaeg.InsertRow(line);
        if (id <= 0)
            return false;
        redigeret.tfid = id;
    }
    else if (!slutdatoChanged && redigeret.tfid == uaendret.tfid && redigeret.tfid > 0 &&
             (redigeret.godtg != uaendret.godtg || redigeret.dage != uaendret.dage))
    {
        CTillaegFradragData line;
        const laesefejl::CFejlTaeller fejl(m_database->GetDatabase());
        if (tillaeg.ReadById(redigeret.tfid, line))
        {
            SetPayoutValues(line, redigeret);
            if (!tillaeg.WriteRow(line, false))
                return false;
        }
        // A line that could not be read keeps its amount: the write-down is not
        // changed apart from it.
        else if (fejl.Fejlet())
            return false;
    }
    return true;
}

void CFerieData::OnSletNedskrivning()
{
    const platform::db::CAendring aendringsnavn("CFerieData::OnSletNedskrivning", m_blik);
    if (!m_saldoLaest)
        return;
    const std::string question = platform::text::Format(
        "Fjern nyeste nedskrivning af ferie for %s for året %d ?", m_strNavn.c_str(), m_nAar);
    if (ui::Message(question, ui::Buttons::YesNoCancel, ui::Icon::Warning, "Advarsel",
                    ui::Default::No) !=
        ui::Answer::Yes)
        return;
    if (IsOldAct())
    {
        // The newest row shown goes, and only while the year is as shown: never the row
        // before it after another workstation removed it first.
        if (m_vist.empty())
            return;
        CFerieregnskabTabel& tabel = *m_regnskab;
        bool aendret = false;
        const bool fjernet = tabelrows::InTransaction(m_database, CFerieregnskabTabel::kTableName, [&] {
            return SomVist(aendret)
                   && tabel.ExecuteCount(tabel.TableSql(kDeleteLedgerRow), {m_vist.back().id}) == 1;
        });
        if (aendret)
            FortaelAendret();
        else if (fjernet)
            SelectAar(m_selectedAar);
        return;
    }
    if (SletNy())
        SelectAar(m_selectedAar);
}

bool CFerieData::SletNy()
{
    const platform::db::CAendring aendringsnavn("CFerieData::SletNy", platform::db::kDel);
    if (m_bTidligerePeriode)
    {
        Information(kBundet);
        return false;
    }
    if (m_nedskrivninger.empty())
        return false;
    const CFerienedskrivData w = m_nedskrivninger.back();
    const bool paidOut = !IsZero(w.slutdato) && w.tfid > 0;
    if (paidOut)
    {
        // A read that failed is not taken for a payout bound to an earlier period.
        laesefejl::CKoersel koersel(m_database->GetDatabase());
        CMedarbejderData current;
        bool found = false;
        std::vector<CTillaegFradragData> lines;
        if (m_medarbejdere->ReadCurrent(m_strSeNr, m_strCprNr, current) &&
            SameDate(current.slutdato, w.slutdato) &&
            m_tillaeg->ReadPeriod(m_strCprNr, m_strSeNr, w.slutdato, lines))
            for (const CTillaegFradragData& line : lines)
                found = found || line.id == w.tfid;
        if (Laesefejl(koersel))
            return false;
        if (!found)
        {
            Information(kBundet);
            return false;
        }
        // An open pay view must not write the deleted line back.
        if (!m_dialoger.ClosePayView())
            return false;
    }
    // The write-down shown goes with its line only while it is still the newest, as shown.
    bool aendret = false;
    const bool fjernet = tabelrows::InTransaction(m_database, CFerienedskrivTabel::kTableName, [&] {
        if (!SomVist(aendret))
            return false;
        CTillaegFradragTabel& tillaeg = *m_tillaeg;
        if (paidOut && tillaeg.ExecuteCount(tillaeg.TableSql(kDeleteLine), {w.tfid}) == -1)
            return false;
        CFerienedskrivTabel& nedskriv = *m_nedskriv;
        return nedskriv.ExecuteCount(nedskriv.TableSql(kDeleteNedskriv),
                                     {m_strSeNr, m_strCprNr, w.id}) == 1;
    });
    if (aendret)
        FortaelAendret();
    return fjernet;
}
