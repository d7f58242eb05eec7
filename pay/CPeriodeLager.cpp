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

void CPeriodeLager::Glem()
{
    m_redigeret = m_gemt = CMedarbejderData();
    m_extra = m_gemtExtra = CMedarbejdereExtraData();
    m_ugemt = m_laast = m_aktuelVist = false;
    m_navneCpr.clear();
    m_vistNavn.clear();
    m_skaerm.DiscardOwnChanges();
}

bool CPeriodeLager::Gem(bool ask, bool printed)
{
    return GemSom(Anledning::Gem, ask, printed) == Udfald::Gemt;
}

bool CPeriodeLager::GemFoerSkift()
{
    return GemSom(Anledning::Skift, true, false) == Udfald::Gemt;
}

CPeriodeLager::Udfald CPeriodeLager::GemVedLukning(Lukning lukning)
{
    return GemSom(lukning == Lukning::KanBlive ? Anledning::Lukning : Anledning::TvungenLukning,
                  true, false);
}

CPeriodeLager::Udfald CPeriodeLager::GemSom(Anledning anledning, bool ask, bool printed)
{
    if (m_anledning)
        return Udfald::Gemt;
    m_anledning = anledning;
    // A store from the keyboard or a closing tab moves no focus: the field being typed in
    // gives up its edit first, as if it had been left.
    m_skaerm.CommitPendingEdits();
    Udfald udfald = Udfald::Gemt;
    if (m_flere)
        m_skaerm.ApplyToEmployees();
    else if (m_aktuelVist && m_redigeret.nyeste && !m_laast)
        udfald = Kontrolleret() ? GemPeriode(ask, printed) : Udfald::Afvist;
    else if ((!m_redigeret.nyeste || m_laast) && m_skaerm.HasOwnChanges())
        udfald = Kontrolleret() ? GemEgneRaekker(ask) : Udfald::Afvist;
    m_anledning.reset();
    // A name the pages refused was shown outside them as typed; once the rest is stored,
    // the list and the selector show the stored name.
    if (udfald == Udfald::Gemt && !m_vistNavn.empty() && m_navneCpr == m_gemt.cpr_nr
        && m_vistNavn != m_gemt.navn && !m_ugemt)
    {
        m_skaerm.ShowName(m_gemt.cpr_nr, m_gemt.navn);
        m_navneCpr.clear();
        m_vistNavn.clear();
    }
    // Another copy deleted or replaced the row: what it stored is shown instead of the
    // refused edits; a store that took what was stored since into fields the user left shows
    // them, so that the pages never hold the values from before (a change of employee reads
    // its own row anyway). A store refused for another copy's change to the fields shows the
    // edit laid over what that copy stored; the view stays on it, a change of employee too.
    if (m_bevaret)
        m_skaerm.ShowEdited(m_redigeret, m_extra);
    else if ((m_aendretAndetSted || m_flettet) && anledning != Anledning::Skift)
        m_skaerm.ReloadEmployee();
    m_aendretAndetSted = false;
    m_bevaret = false;
    m_flettet = false;
    return udfald;
}

bool CPeriodeLager::Kontrolleret()
{
    // Every field of every page is checked first: a text that does not fit its field is
    // named, keeps the focus and nothing is stored; the edits stay shown. Only a close that
    // cannot be refused stores the rest (the refused field keeps its stored value). Edits a
    // page cannot store for lack of fields are asked about next, before any store.
    return (m_skaerm.FelterGodkendt() || !KanBlive()) && EgneAendringerUdfyldt();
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
    // "Annuller" (Escape) returns to the edits, where the view can stay. Where it cannot,
    // "Ja" keeps what is shown, and Escape gives it.
    const bool kanBlive = KanBlive();
    const ui::Answer svar = ui::Message(
        platform::text::Format("Skal ændringerne for %s gemmes ?", m_redigeret.navn.c_str()),
        kanBlive ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo, ui::Icon::Question,
        "Gem ændringer?", kanBlive ? ui::Default::First : ui::Default::Yes);
    if (svar == ui::Answer::Cancel && kanBlive)
        return Svar::Annuller;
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
    if (!KanBlive())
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

CPeriodeLager::Udfald CPeriodeLager::GemEgneRaekker(bool ask)
{
    // An older or locked period: only the statistics page can be edited.
    if (!m_skaerm.HasOwnChanges())
        return Udfald::Gemt;
    if (ask)
        switch (SpoergOmGem())
        {
        case Svar::Annuller: return Udfald::Annulleret;
        case Svar::Nej: m_skaerm.DiscardOwnChanges(); return Udfald::Gemt;
        case Svar::Ja: break;
        }
    if (!m_visning.GemSider([this] { return m_skaerm.WriteOwn(); }, !KanBlive()))
    {
        m_ugemt = true;
        return Udfald::Fejlet;
    }
    m_skaerm.OwnStored();
    return Udfald::Gemt;
}

CPeriodeLager::Udfald CPeriodeLager::GemPeriode(bool ask, bool printed)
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
        return Udfald::Annulleret;
    const bool gem = sider.skattekort || (!uaendret && svar == Svar::Ja);
    if (!gem)
    {
        if (sider.statistik)
            m_skaerm.DiscardOwnChanges();
        return Udfald::Gemt;
    }
    if (!m_visning.Gem(m_redigeret, m_extra, m_gemtExtra, printed,
                       [this] { return m_skaerm.WritePageRows(); }, !KanBlive()))
    {
        if (m_visning.RettelserBevaret())
        {
            // Refused, told with both values of each field both changed: the edit stays,
            // over what is now the period as read, and the next store lays it over that.
            m_gemt = m_visning.GemtNu();
            m_gemtExtra = m_visning.GemtExtraNu();
            m_bevaret = true;
            m_ugemt = true;
            return Udfald::Afvist;
        }
        if (m_visning.AendretAndetSted())
        {
            // Refused, as the user was told: nothing is left to store.
            m_skaerm.DiscardOwnChanges();
            m_aendretAndetSted = true;
            return Udfald::Gemt;
        }
        // The edits are still to be stored: the next store asks again.
        m_ugemt = true;
        return Udfald::Fejlet;
    }
    m_skaerm.PageRowsStored();
    m_flettet = m_visning.Flettet();
    // Told once, when the computed pay first lacks what the rules require.
    if (const std::string linje = loenadvarsler::Linje(m_db, m_redigeret);
        !linje.empty() && loenadvarsler::Linje(m_db, m_gemt).empty())
        ui::Warning(loenadvarsler::Besked({linje}));
    m_gemt = m_redigeret;
    m_gemtExtra = m_extra;
    return Udfald::Gemt;
}
