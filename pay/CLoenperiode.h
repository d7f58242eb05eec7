#pragma once

#include "payments/CBankdage.h"
#include "pay/Loenperiode.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereTabel;
class CSettings;

/// The rules of the pay-period dialog: proposing the next period of one employee or a
/// group with identical periods, keeping the proposal in step with a changed start date,
/// checking the chosen dates and then starting the new period or moving the current one.
class CLoenperiode
{
public:
    /// nyPeriode: start a new period for every CPR number; otherwise change the dates of
    /// the first one's current period.
    CLoenperiode(CLoenDatabase* database, const CSettings& settings, const Loenperiode& current,
                 std::string seNr, std::vector<std::string> cprNumre, bool nyPeriode);
    ~CLoenperiode();
    CLoenperiode(const CLoenperiode&) = delete;
    CLoenperiode& operator=(const CLoenperiode&) = delete;

    /// The periods as the screen shows them, by identity: the period whose dates are changed
    /// must still be that very row (without them no dates are changed).
    void SetViste(const VistePerioder& viste) { m_viste = viste; }
    /// Dates that replace the proposal when all three are set (before Setup).
    void SetDates(const Loenperiode& preset) { m_preset = preset; }
    /// OK only checks the chosen new period and keeps it in GetProposed(); the caller
    /// starts it later (the pay-data import, inside its own transaction).
    void SetOnlyChoose() { m_onlyChoose = true; }
    /// Reads the employees, proposes the period and applies the presets. False when a
    /// current row could not be read (set-up then ends where it was).
    bool Setup();
    /// The period after the one that ends at slut with disposition date disp, by the
    /// first employee's pay form; false when that employee has no current row.
    bool ProposeNextPeriod(const platform::CDateTime& slut, const platform::CDateTime& disp);
    /// The chosen start date moved: the end and disposition date to show when the start
    /// is the first day of a later period, or nothing to change.
    std::optional<Loenperiode> OnStartDateChanged(const Loenperiode& shown);
    /// OK with the chosen dates: the checks, then the start or the move. True when the
    /// dialog closes.
    bool Ok(const Loenperiode& chosen);

    /// Parses the three date texts; -1 when all parse, else the index (0 start, 1 end,
    /// 2 disposition) of the first that does not, after its message.
    static int ParseTexts(const std::array<std::string, 3>& texts, Loenperiode& out);
    /// The three date texts; one that does not parse gives the date 0.
    static Loenperiode ParseTextsQuietly(const std::array<std::string, 3>& texts);
    /// "dd-mm-yyyy", or "" for a date 0.
    static std::string FormatDato(const platform::CDateTime& date);

    bool IsNyPeriode() const { return m_nyPeriode; }
    bool IsSeveral() const { return m_cprNumre.size() > 1; }
    bool UseDatePickers() const { return m_useDatePickers; }
    const Loenperiode& GetCurrent() const { return m_current; }
    const Loenperiode& GetProposed() const { return m_proposed; }
    /// The current period's dates as shown, with "Ingen ..." for a missing date.
    std::array<std::string, 3> GetCurrentTexts() const;
    /// One line per employee read: CPR number in display form, two blanks, name.
    const std::vector<std::string>& GetEmployeeLines() const { return m_linjer; }
    std::string GetEmployeeLabel() const;
    std::string GetNewPeriodLabel() const;
    std::string GetTitle() const;

private:
    /// The period after the one that ends at slut, by the pay form of the row m.
    void ProposeNextPeriod(const CMedarbejderData& m, const platform::CDateTime& slut,
                           const platform::CDateTime& disp);

    CLoenDatabase* m_database;
    const CSettings& m_settings;
    Loenperiode m_current;
    VistePerioder m_viste;
    /// Each employee's periods as Setup read them for a new period.
    VisteAnsatte m_visteAnsatte;
    Loenperiode m_proposed;
    Loenperiode m_preset;
    std::string m_seNr;
    std::vector<std::string> m_cprNumre;
    bool m_nyPeriode;
    bool m_onlyChoose = false;
    bool m_useDatePickers = true;
    std::vector<std::string> m_linjer;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    CBankdage m_bankdage;
};
