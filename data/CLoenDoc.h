#pragma once

#include <string>
#include <vector>

/// The one document shared by every view: the current company and the few values one
/// screen hands to the screen it opens next. It stores nothing in a file.
class CLoenDoc
{
public:
    /// The current company: 8 digits, "" when none is chosen, "00000000" for the placeholder.
    const std::string& GetSeNr() const { return m_seNr; }
    void SetSeNr(const std::string& seNr) { m_seNr = seNr; }

    const std::string& GetFirmaNavn() const { return m_firmaNavn; }
    void SetFirmaNavn(const std::string& navn) { m_firmaNavn = navn; }

    /// CPR numbers (10 digits) chosen for the pay view; empty means all current employees.
    std::vector<std::string>& ValgteMedarbejdere() { return m_valgteMedarbejdere; }
    const std::vector<std::string>& ValgteMedarbejdere() const { return m_valgteMedarbejdere; }

    /// "" or "Feriekort": which screen the holiday view shows.
    const std::string& GetFerieMode() const { return m_ferieMode; }
    void SetFerieMode(const std::string& mode) { m_ferieMode = mode; }

    /// Value for the view opened next: 1 LetLøn or 2 eIndkomst for the income report,
    /// the run number for statistics editing.
    int GetViewParameter() const { return m_viewParameter; }
    void SetViewParameter(int value) { m_viewParameter = value; }

private:
    std::vector<std::string> m_valgteMedarbejdere;
    std::string m_seNr;
    std::string m_firmaNavn;
    std::string m_ferieMode;
    int m_viewParameter = 0;
};
