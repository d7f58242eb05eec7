#pragma once

#include "pay/CAendringsliste.h"
#include "pay/Loenperiode.h"

#include <memory>
#include <string>
#include <vector>

class CLoenBeregner;
class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;
class CSettings;
class CTillaegFradragTabel;

/// The dialogs the period control shows, bound to wx by the program and scripted by tests.
class IPeriodeDialoger
{
public:
    virtual ~IPeriodeDialoger() = default;
    /// Dialog 204 with an employee's changes; true to go on. closeMode: the period is
    /// closed, not followed by a new one. Of the record, the CPR and SE numbers, the name
    /// and the disposition date are filled, the rest may be default.
    virtual bool ShowAendringer(const CMedarbejderData& record, const CAendringsLinjer& rows,
                                bool closeMode) = 0;
    /// Dialog 108 in new-period mode for a group of employees with one current period.
    virtual void ShowNyLoenperiode(const std::string& seNr, const std::vector<std::string>& cprNumre,
                                   const Loenperiode& current) = 0;
};

/// Carries an employee's pay period through its turning points: closing it (booking it and
/// starting an undated current row) and starting the next period for a set of employees.
class CPeriodeKontrol
{
public:
    CPeriodeKontrol(CLoenDatabase* database, const CSettings& settings);
    virtual ~CPeriodeKontrol();
    CPeriodeKontrol(const CPeriodeKontrol&) = delete;
    CPeriodeKontrol& operator=(const CPeriodeKontrol&) = delete;

    enum class Lukning
    {
        Lukket,
        /// The current row no longer has the chosen period's dates (another copy of the
        /// program closed or moved it): nothing written; told only for a screen's command.
        AndenPeriode,
        /// The employee has no current row: another copy of the program deleted it.
        /// Nothing written; told only for a screen's command.
        Borte,
        /// Nothing changed; told, unless Afbrudt().
        Fejlet,
        /// A row the close needs could not be read: nothing changed. Told with its cause,
        /// or kept for the run's summary inside a laesefejl::CKoersel.
        IkkeLaest
    };

    /// Books the employee's current period and leaves the employee between periods, in one
    /// transaction, when the current row still has the dates of periode, the period the
    /// user chose to close; the check is made inside the transaction.
    /// When the write fails for a cause that meets every employee (the write lock, a full
    /// disk, a read-only file), the cause is told once with the offer to try again; No
    /// sets Afbrudt().
    /// With vist (a screen's command), the employee's rows must also be the very rows the
    /// screen showed, with nothing under the employee changed by another workstation since
    /// (visteperioder::Tjek): a period removed and started again with
    /// the same dates, changed elsewhere, or given a row elsewhere, is AndenPeriode. A
    /// screen's command is told its AndenPeriode or Borte here, naming the employee as navn
    /// shows him; a run (no vist) tells them in its summary. blik, from a run, is the look
    /// of the list the user chose the period from: the close runs under it, and an
    /// employee another workstation changed anything under since is AndenPeriode (also
    /// when the commit finds a row it writes changed elsewhere since).
    Lukning ClosePeriod(const std::string& cprNr, const std::string& seNr,
                        const Loenperiode& periode, const VistePerioder* vist = nullptr,
                        const std::string& navn = {},
                        const platform::db::Stand* blik = nullptr);
    /// The last ClosePeriod failed for a cause that stops the rest of a run.
    bool Afbrudt() const { return m_afbrudt; }

    /// Starts the next period: one new-period dialog per group of employees with the same
    /// latest period; several: each dated employee's changes are shown first, and Cancel
    /// there ends everything.
    void NewPeriodForEmployees(const std::vector<std::string>& cprNumre, bool several,
                               const std::string& seNr, IPeriodeDialoger& dialoger);

    /// The change list of one employee before a new period: when the current period is dated
    /// and has changes since the previous pay run, dialog 204 shows them. False when the
    /// user did not go on there.
    bool AcceptChanges(const std::string& cprNr, const std::string& seNr,
                       IPeriodeDialoger& dialoger);

private:
    bool AcceptChanges(const CMedarbejderData& current, IPeriodeDialoger& dialoger);
    Lukning Close(const std::string& cprNr, const std::string& seNr, const Loenperiode& periode,
                  const VistePerioder* vist, const platform::db::Stand* blik);

    CLoenDatabase* m_database;
    const CSettings& m_settings;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
    std::unique_ptr<CTillaegFradragTabel> m_tfLaes;
    std::unique_ptr<CTillaegFradragTabel> m_tfSkriv;
    std::unique_ptr<CLoenBeregner> m_beregner;
    /// The change list of the run, made at its first use.
    std::unique_ptr<CAendringsliste> m_liste;
    bool m_afbrudt = false;
};
