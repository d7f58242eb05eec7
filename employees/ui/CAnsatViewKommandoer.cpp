// The maintenance commands of the employee list: new, delete, change CPR number, move to
// and show the terminated employees, periods and year totals.
#include "employees/ui/CAnsatView.h"

#include "data/CLoenDoc.h"
#include "data/ui/CChildFrame.h"
#include "companies/ui/CArkivDlg.h"
#include "data/ui/ListeKolonner.h"
#include "employees/ui/CCprNummerDlg.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/listctrl.h>

namespace ui = platform::ui;
using platform::text::Format;

namespace
{

constexpr int kPayView = 4;
constexpr int kHolidayLedger = 13;
constexpr int kPayEntrySheet = 19;
// Views that show the employees a command changes, and views that show none.
constexpr int kEmployeeList = 3;
constexpr int kMainMenu = 2;
constexpr int kCompanyList = 1;

bool Ask(const std::string& text, ui::Default standard = ui::Default::First)
{
    return ui::Message(text, ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!", standard)
           == ui::Answer::Yes;
}

void Tell(const std::string& text, const std::string& caption = "Information")
{
    ui::Message(text, ui::Buttons::Ok, ui::Icon::Information, caption);
}

} // namespace

bool CAnsatView::CloseViews(std::initializer_list<int> numbers)
{
    return std::all_of(numbers.begin(), numbers.end(),
                       [this](int n) { return Switchboard().CloseView(n); });
}

bool CAnsatView::CloseOtherViews()
{
    std::vector<int> numbers;
    for (CView* view : Switchboard().GetViews())
    {
        const int n = view->GetViewNumber();
        if (view != this && n != kEmployeeList && n != kMainMenu && n != kCompanyList)
            numbers.push_back(n);
    }
    return Switchboard().CloseViews(numbers);
}

std::vector<std::string> CAnsatView::GoneAfterReading(const std::vector<std::string>& cprNumre)
{
    // The rows as the user saw them, for the message.
    const CAnsatRaekker foer = m_raekker;
    FillList();
    return CAnsatRaekker::Del(cprNumre, foer, m_raekker).borte;
}

bool CAnsatView::ChosenStillListed(const std::vector<std::string>& cprNumre)
{
    const std::vector<std::string> borte = GoneAfterReading(cprNumre);
    // A list that could not be read has told so and closes.
    if (m_lukker)
        return false;
    FortaelFjernedeRaekker("Medarbejderen", "Medarbejderne", borte);
    return borte.empty();
}

bool CAnsatView::ValgteStadigVist()
{
    const std::vector<std::string> valgte = CollectSelected();
    return !valgte.empty() && ChosenStillListed(valgte);
}

bool CAnsatView::ValgteTilbage(std::vector<std::string>& borte)
{
    const std::vector<std::string> valgte = CollectSelected();
    if (valgte.empty())
        return false;
    borte = GoneAfterReading(valgte);
    if (m_lukker)
        return false;
    // The selection stands on the rows read: those gone are no longer chosen.
    if (!SelectedRows().empty())
        return true;
    FortaelBorte(borte);
    return false;
}

bool CAnsatView::Udfoert(VistUdfald udfald, bool& laesIgen)
{
    laesIgen = laesIgen || udfald == VistUdfald::Borte || udfald == VistUdfald::Aendret;
    return udfald == VistUdfald::Gjort;
}

void CAnsatView::FortaelBorte(const std::vector<std::string>& borte, bool laesIgen)
{
    if (borte.empty() && !laesIgen)
        return;
    FortaelFjernedeRaekker("Medarbejderen", "Medarbejderne", borte);
    FillList();
}

AnsatValg CAnsatView::MakeValg()
{
    AnsatValg valg(Kontekst(), this, m_seNr);
    valg.cprNumre = CollectSelected();
    valg.flereValgt = m_flereValgt;
    return valg;
}

bool CAnsatView::AskNumber(bool skiftMode, std::string& nummer, bool& udland,
                           platform::CDateTime& foedsel)
{
    int resultat = kCprAfbrudt;
    udland = false;
    {
        CCprNummerDlg dlg(this, resultat, nummer, skiftMode);
        dlg.ShowModal();
    }
    if (resultat == kCprUdlaending)
    {
        udland = true;
        CUdenlandskMedarbejderDlg dlg(this, resultat, nummer, foedsel, m_db);
        dlg.ShowModal();
    }
    return resultat == kCprAngivet;
}

bool CAnsatView::AskFreeNumber(const std::string* gammel, std::string& nummer, bool& udland,
                               platform::CDateTime& foedsel)
{
    for (;;)
    {
        nummer.clear();
        if (!AskNumber(gammel != nullptr, nummer, udland, foedsel))
            return false;
        // A number changed to itself needs no test.
        if (gammel != nullptr && nummer == *gammel)
            return true;
        // A new employee may take a number that has only closed rows; a changed number
        // must be unused altogether.
        switch (m_ansatte.FindCpr(nummer, gammel == nullptr))
        {
        case CprOpslag::Fri: return true;
        case CprOpslag::Fejl: return false;
        case CprOpslag::Brugt: Tell("Cpr-nummeret er allerede brugt!"); break;
        }
    }
}

void CAnsatView::OnNewEmployee()
{
    if (!CloseViews({kPayView}))
        return;
    std::string cpr;
    bool udland = false;
    platform::CDateTime foedsel;
    if (!AskFreeNumber(nullptr, cpr, udland, foedsel))
        return;
    // Read again first: the number may have been freed by another workstation while the
    // list still shows its old employee, who must not stay beside the new one.
    FillList();
    if (m_lukker)
        return;
    const auto medarbNr = m_ansatte.OpretMedarbejder(cpr, udland, foedsel);
    if (!medarbNr)
        return;
    // Known by its row as written, as the list's other rows are.
    AnsatRaekke ny{cpr, *medarbNr, "Ny medarbejder", udland};
    if (const auto vist = m_ansatte.LaesVist(cpr))
        ny.vist = *vist;
    const long row = m_raekker.Append(std::move(ny));
    m_liste->SetItemCount(static_cast<long>(m_raekker.Count()));
    TilpasKolonner(*m_liste);
    SelectOnly(row);
    OnItemChanged();
}

void CAnsatView::OnDelete()
{
    // An employee gone before the command is named with the others at the end; one gone or
    // changed elsewhere while it asks is told by the delete; the rest are still asked for.
    std::vector<std::string> borte;
    bool laesIgen = false;
    // The rows as the user saw them: the delete acts on them under the list's look, so that
    // what another workstation stored under an employee after it refuses his delete.
    const CAnsatRaekker vist = m_raekker;
    if (!ValgteTilbage(borte))
        return;
    const std::vector<long> rows = SelectedRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        const long row = *it;
        AnsatRaekke ansat = m_raekker.Row(static_cast<std::size_t>(row));
        if (const long saa = vist.Find(ansat.cprNr); saa >= 0)
            ansat = vist.Row(static_cast<std::size_t>(saa));
        if (!Ask(Format("Slet medarbejderen: %s %s?", ColumnText(row, 0).c_str(),
                        ansat.navn.c_str()),
                 ui::Default::No))
            continue;
        // A screen that stays with its edits ("Annuller") keeps the employee.
        if (!CloseViews({kPayView, kPayEntrySheet, kHolidayLedger}))
            break;
        // Nothing of the employee is gone when the delete fails; the table layer has said
        // why, and the rest are left.
        const VistUdfald udfald = m_ansatte.SletMedarbejder(ansat.Vist());
        if (udfald == VistUdfald::Fejlet)
            break;
        if (!Udfoert(udfald, laesIgen))
            continue;
        RemoveRow(row);
        Tell(Format("%s er slettet!", ansat.navn.c_str()));
    }
    FortaelBorte(borte, laesIgen);
    OnItemChanged();
}

void CAnsatView::OnChangeCpr()
{
    if (!ValgteStadigVist())
        return;
    const std::vector<long> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    const AnsatRaekke ansat = m_raekker.Row(static_cast<std::size_t>(rows[0]));
    const std::string& gammel = ansat.cprNr;
    std::string ny;
    bool udland = false;
    platform::CDateTime foedsel;
    if (!AskFreeNumber(&gammel, ny, udland, foedsel))
        return;
    // The other views hold the old number: they close first, and one that stays with its
    // edits ("Annuller") keeps the old number.
    if (!CloseOtherViews())
        return;
    // Whole or not at all; a refusal or a failure has been told and leaves the old number.
    bool laesIgen = false;
    if (!Udfoert(m_ansatte.SkiftCpr(ansat.Vist(), ny), laesIgen))
    {
        FortaelBorte({}, laesIgen);
        return;
    }
    FillList();
    Tell("CPR-nummeret er skiftet", ui::kAppTitle);
}

void CAnsatView::OnMoveToTerminated()
{
    std::vector<std::string> borte;
    bool laesIgen = false;
    if (!ValgteTilbage(borte))
        return;
    const std::vector<long> rows = SelectedRows();
    std::vector<std::string> valgte;
    for (long row : rows)
        valgte.push_back(m_raekker.Row(static_cast<std::size_t>(row)).cprNr);
    const auto uden = m_ansatte.UdenOphoersdato(valgte);
    if (!uden)
    {
        FortaelBorte(borte);
        return;
    }
    if (!uden->empty())
    {
        std::string linjer;
        for (const std::string& cpr : *uden)
        {
            const long row = m_raekker.Find(cpr);
            const std::string navn = row >= 0 ? ColumnText(row, 2) : std::string();
            linjer += cpr + "  " + navn + "\r\n";
        }
        if (!Ask("Følgende medarbejdere har ikke nogen ophørsdato. Skat vil fortsætte med at "
                 "sende skattekort for disse medarbejdere. Afbryd og indsæt en ophørsdato i "
                 "Løn-vinduet så næste eIndkomst/LetLøn-indberetning vil indeholde en "
                 "afmelding af skattekort.\r\n\r\n"
                 + linjer + "\r\nFortsæt med at flytte medarbejdere til arkiv (nej)?",
                 ui::Default::No))
        {
            FortaelBorte(borte);
            return;
        }
    }
    if (rows.size() > 1
        && !Ask(Format("Overfør %d medarbejdere til \"Ophørte medarbejdere\"",
                       static_cast<int>(rows.size()))))
    {
        FortaelBorte(borte);
        return;
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        const long row = *it;
        if (rows.size() == 1
            && !Ask(Format("Overfør %s %s til \"Ophørte medarbejdere\"",
                           ColumnText(row, 0).c_str(), ColumnText(row, 2).c_str())))
            continue;
        if (!CloseViews({kPayView, kPayEntrySheet, kHolidayLedger}))
            break;
        const VistUdfald udfald =
            m_ansatte.FlytTilOphoerte(m_raekker.Row(static_cast<std::size_t>(row)).Vist());
        if (udfald == VistUdfald::Fejlet)
            break;
        if (Udfoert(udfald, laesIgen))
            RemoveRow(row);
    }
    FortaelBorte(borte, laesIgen);
    OnItemChanged();
}

void CAnsatView::OnShowTerminated()
{
    // The dialog closes the list itself when it moves an employee back.
    COphoerteDlg dlg(Kontekst(), m_seNr);
    dlg.ShowModal();
}

void CAnsatView::OnNewPeriod()
{
    if (!ValgteStadigVist())
        return;
    const AnsatValg valg = MakeValg();
    if (valg.cprNumre.empty())
        return;
    if (!CloseViews({kPayView, kPayEntrySheet}))
        return;
    const int aendrede = m_ansatte.CountIkkeUdskrevne(valg.cprNumre);
    if (aendrede != 0
        && !Ask(Format(
            "%d af de valgte medarbejdere er blevet ændret siden lønafregningen sidst blev "
            "udskrevet. Hvis der fortsættes nu vil bogføringen muligvis ikke stemme, og et "
            "større afstemningsarbejde ved årsafslutningen vil muligvis kræves. Vær "
            "opmærksom på, at ændringer for den nye lønperiode først skal foretages efter "
            "'Afslut lønperiode' eller 'Start ny lønperiode'.\n\nEn god idé vil være at svare "
            "Nej, tryk 'Vis lønafregning' og sammenlign med den lønafregning, medarbejderen "
            "har fået.\n\nFortsæt alligevel ?",
            aendrede),
            ui::Default::No))
        return;
    // The change list of one employee and the period control belong to the pay periods,
    // which install the command.
    RunAnsatKommando(AnsatKommando::NyLoenperiode, valg);
}

void CAnsatView::OnClosePeriod()
{
    // The period's rows change under the pay screens: they close first, and one that stays
    // with its edits ("Annuller") keeps the period open.
    if (!CloseViews({kPayView, kPayEntrySheet}))
        return;
    // The dialog starts from the chosen employees, when there are any: those still there.
    if (!CollectSelected().empty() && !ValgteStadigVist())
        return;
    // Dialog 208 "Afslut periode" belongs to the pay periods.
    RunAnsatKommando(AnsatKommando::AfslutPeriode, MakeValg());
}

void CAnsatView::OnYearTotals()
{
    if (!ValgteStadigVist())
        return;
    const AnsatValg valg = MakeValg();
    if (valg.cprNumre.empty())
        return;
    if (!CloseViews({kPayView, kPayEntrySheet}))
        return;
    // Dialog 140 "Årstotaler" belongs to the payslips.
    RunAnsatKommando(AnsatKommando::Aarstotaler, valg);
}

void CAnsatView::OnPayslipCommand(AnsatKommando kommando)
{
    if (!ValgteStadigVist())
        return;
    const AnsatValg valg = MakeValg();
    if (valg.cprNumre.empty())
        return;
    RunAnsatKommando(kommando, valg);
}
