#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class wxWindow;
struct SkaermKontekst;

/// The commands of the employee list that other parts of the program carry out. Each
/// part installs its function once (from its own file, like the view and dialog
/// registries); until it is installed the button says that the function is not
/// available yet.
enum class AnsatKommando
{
    /// "S&tart ny lønperiode", after the list has closed the pay view and the pay-entry
    /// sheet and asked about payslips not printed: the change list of one employee
    /// (dialog 204) and the period control's new periods for the chosen employees.
    NyLoenperiode,
    /// "&Afslut periode...": dialog 208 for the company.
    AfslutPeriode,
    /// "&Årstotaler": dialog 140 for the first chosen employee.
    Aarstotaler,
    /// The six payslip outputs.
    UdskrivNye,
    MailNye,
    EksporterNye,
    EksporterPeriode,
    GemPdfNye,
    GemPdfPeriode
};

/// What the employee list hands to a command: the company and the chosen employees. It
/// cannot be made without the list's database, settings and switchboard; the list makes it
/// in one place (CAnsatView::MakeValg).
struct AnsatValg
{
    AnsatValg(const SkaermKontekst& k, wxWindow* vindue, std::string se)
        : seNr(std::move(se)), parent(vindue), kontekst(k)
    {
    }
    /// The context outlives the command: a temporary one would not.
    AnsatValg(SkaermKontekst&&, wxWindow*, std::string) = delete;

    std::string seNr;
    /// Stored CPR numbers of the selected rows, in list order.
    std::vector<std::string> cprNumre;
    /// More than one row was selected.
    bool flereValgt = false;
    /// The employee list, as parent of printing and file dialogs.
    wxWindow* parent;
    /// The database, settings and switchboard of the employee list.
    const SkaermKontekst& kontekst;
};

using AnsatKommandoFunktion = std::function<void(const AnsatValg&)>;

/// Installs the function of a command; returns true, so that a file can install it in one
/// line.
bool SetAnsatKommando(AnsatKommando kommando, AnsatKommandoFunktion funktion);
bool HasAnsatKommando(AnsatKommando kommando);
/// The installed function of a command (empty when none).
AnsatKommandoFunktion GetAnsatKommando(AnsatKommando kommando);
/// Runs the command, or says in Danish that it is not available yet.
void RunAnsatKommando(AnsatKommando kommando, const AnsatValg& valg);
