#include "pay/CPeriodeLager.h"

#include "data/CSettings.h"
#include "pay/CLoenVisning.h"
#include "pay/LoenAdvarsler.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

namespace ui = platform::ui;

CPeriodeLager::CPeriodeLager(CLoenDatabase& db, const CSettings& settings,
                             CLoenVisning& visning, IPeriodeSkaerm& skaerm)
    : m_db(db), m_settings(settings), m_visning(visning), m_skaerm(skaerm)
{
}

bool CPeriodeLager::LaesPeriode(const std::string& seNr, const std::string& cprNr,
                                const std::string& entry)
{
    // A period that cannot be read leaves the one shown as it was, with its edits.
    CMedarbejderData record;
    CMedarbejdereExtraData extra;
    if (!m_visning.LaesPeriode(seNr, cprNr, entry, record, extra))
        return false;
    m_ugemt = false;
    m_redigeret = m_gemt = std::move(record);
    m_extra = m_gemtExtra = std::move(extra);
    m_laast = m_redigeret.nyeste && CLoenVisning::ErEfterDispositionsdato(m_redigeret);
    // What was read holds no typed name.
    m_navneCpr.clear();
    m_vistNavn.clear();
    return true;
}

bool CPeriodeLager::GemFoerSkift()
{
    m_skifter = true;
    const bool ok = Gem(true, false);
    m_skifter = false;
    return ok;
}

bool CPeriodeLager::GemFoerLukning(bool kanBlive)
{
    // The view closes whatever else is answered: nothing can be left to fill in later.
    // Only "Annuller" keeps it open with the edits, where it can stay.
    m_lukker = true;
    m_kanBlive = kanBlive;
    m_annulleret = false;
    (void)Gem(true, false);
    m_lukker = false;
    m_kanBlive = true;
    return !m_annulleret;
}

bool CPeriodeLager::Gem(bool ask, bool printed)
{
    if (m_gemmer)
        return true;
    m_gemmer = true;
    bool ok = true;
    // A store from the keyboard or a closing tab moves no focus: the field being typed in
    // gives up its edit first, as if it had been left.
    m_skaerm.CommitPendingEdits();
    // Every field of every page is checked first: a text that does not fit its field is
    // named, keeps the focus and nothing is stored; the edits stay shown. Only a closing
    // view, which cannot stay, stores the rest (the refused field keeps its stored value).
    // Edits a page cannot store for lack of fields are asked about next, before any store.
    const auto kontrolleret = [this] {
        return (m_skaerm.FelterGodkendt() || m_lukker) && EgneAendringerUdfyldt();
    };
    if (m_flere)
        m_skaerm.ApplyToEmployees();
    else if (m_aktuelVist && m_redigeret.nyeste && !m_laast)
        ok = kontrolleret() && GemPeriode(ask, printed);
    else if ((!m_redigeret.nyeste || m_laast) && m_skaerm.HasOwnChanges())
        ok = kontrolleret() && GemEgneRaekker(ask);
    m_gemmer = false;
    // A name the pages refused was shown outside them as typed; once the rest is stored,
    // the list and the selector show the stored name.
    if (ok && !m_vistNavn.empty() && m_navneCpr == m_gemt.cpr_nr && m_vistNavn != m_gemt.navn
        && !m_ugemt)
    {
        m_skaerm.ShowName(m_gemt.cpr_nr, m_gemt.navn);
        m_navneCpr.clear();
        m_vistNavn.clear();
    }
    // Another copy changed the row: what it stored is shown instead of the refused edits
    // (a change of employee reads its own row anyway).
    if (m_aendretAndetSted && !m_skifter)
        m_skaerm.ReloadEmployee();
    m_aendretAndetSted = false;
    return ok;
}

CPeriodeLager::Svar CPeriodeLager::SpoergOmGem()
{
    if (!m_ugemt)
        return Svar::Nej;
    if (!m_settings.bSpoergGem)
    {
        m_ugemt = false;
        return Svar::Ja;
    }
    // "Annuller" (Escape) returns to the edits, where the view can stay.
    const ui::Answer svar = ui::Message(
        platform::text::Format("Skal ændringerne for %s gemmes ?", m_redigeret.navn.c_str()),
        m_kanBlive ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo, ui::Icon::Question,
        "Gem ændringer?");
    if (svar == ui::Answer::Cancel && m_kanBlive)
    {
        m_annulleret = true;
        return Svar::Annuller;
    }
    m_ugemt = false;
    if (svar == ui::Answer::Yes)
        return Svar::Ja;
    // The pages' name and number were shown outside the view; they go back to the stored.
    if (m_navneCpr == m_gemt.cpr_nr)
    {
        m_skaerm.ShowName(m_gemt.cpr_nr, m_gemt.navn);
        m_navneCpr.clear();
        m_vistNavn.clear();
    }
    if (m_gemt.medarbnr != m_redigeret.medarbnr)
        m_skaerm.ShowEmployeeNumber(m_gemt.cpr_nr, m_gemt.medarbnr);
    return Svar::Nej;
}

bool CPeriodeLager::EgneAendringerUdfyldt()
{
    const auto mangler = m_skaerm.OwnChangesMissing();
    if (!mangler)
        return true;
    const std::string tekst = platform::text::Format(
        "Ændringerne på siden \"%s\" kan ikke gemmes, før siden er udfyldt. Der mangler: %s.",
        mangler->caption.c_str(), mangler->felter.c_str());
    if (m_lukker)
        ui::Message(tekst + "\n\nVinduet lukkes, og ændringerne på siden gemmes ikke.",
                    ui::Buttons::Ok, ui::Icon::Warning, "Siden er ikke udfyldt");
    else if (ui::Message(tekst + "\n\nVil du udfylde siden nu? Svarer du Nej, gemmes "
                                 "ændringerne på siden ikke.",
                         ui::Buttons::YesNo, ui::Icon::Warning, "Siden er ikke udfyldt",
                         ui::Default::Yes)
             == ui::Answer::Yes)
    {
        // The edits stay shown, on the page that lacks the fields.
        m_skaerm.ShowPage(mangler->side);
        return false;
    }
    m_skaerm.DiscardPageOwnChanges(mangler->side);
    return true;
}

bool CPeriodeLager::GemEgneRaekker(bool ask)
{
    // An older or locked period: only the statistics page can be edited.
    if (!m_skaerm.HasOwnChanges())
        return true;
    if (ask)
        switch (SpoergOmGem())
        {
        case Svar::Annuller: return false;
        case Svar::Nej: m_skaerm.DiscardOwnChanges(); return true;
        case Svar::Ja: break;
        }
    const bool ok = m_visning.GemSider([this] { return m_skaerm.WriteOwn(); });
    if (ok)
        m_skaerm.OwnStored();
    else
        m_ugemt = true;
    return ok;
}

bool CPeriodeLager::GemPeriode(bool ask, bool printed)
{
    // The line page keeps its lines in memory until the period is stored: they count as a
    // change of their own, and the store calculates with them once written. The statistics
    // and counter pages too keep their edits until then.
    const IPeriodeSkaerm::SideAendringer sider = m_skaerm.SavePages(m_redigeret, m_extra);
    const bool uaendret = m_redigeret.IsEqual(m_gemt) && m_extra.IsEqual(m_gemtExtra)
                          && !sider.linjer && !sider.statistik && !sider.taeller && !printed;
    // A changed tax card is stored without a question.
    const Svar svar = sider.skattekort || uaendret || !ask ? Svar::Ja : SpoergOmGem();
    if (svar == Svar::Annuller)
        return false;
    const bool gem = sider.skattekort || (!uaendret && svar == Svar::Ja);
    if (!gem)
    {
        if (sider.statistik)
            m_skaerm.DiscardOwnChanges();
        return true;
    }
    if (!m_visning.Gem(m_redigeret, m_extra, m_gemtExtra, printed,
                       [this] { return m_skaerm.WritePageRows(); }))
    {
        if (m_visning.AendretAndetSted())
        {
            // Refused, as the user was told: nothing is left to store.
            m_skaerm.DiscardOwnChanges();
            m_aendretAndetSted = true;
            return true;
        }
        // The edits are still to be stored: the next store asks again.
        m_ugemt = true;
        return false;
    }
    m_skaerm.PageRowsStored();
    // Told once, when the computed pay first lacks what the rules require.
    if (const std::string linje = loenadvarsler::Linje(m_db, m_redigeret);
        !linje.empty() && loenadvarsler::Linje(m_db, m_gemt).empty())
        ui::Warning(loenadvarsler::Besked({linje}));
    m_gemt = m_redigeret;
    m_gemtExtra = m_extra;
    return true;
}
