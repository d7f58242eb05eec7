#pragma once

#include "data/Lagring.h"

#include <string>

class wxFont;

/// What the pages of the employee data sheet ask of the window that hosts the sheet (the
/// pay view; tests use a small host of their own).
class IDataSheetHost
{
public:
    virtual ~IDataSheetHost() = default;

    /// Copies every page into a scratch record and lets the pages that show computed
    /// amounts calculate them again; stores nothing.
    virtual void RefreshPages() = 0;
    /// Stores the shown employee's period now, as the pay view's own store does, and says
    /// what that came to (a refusal or a failure told once): a step that runs on the stored
    /// values goes on only on Gemt. Not virtual, so that no caller drops the outcome.
    [[nodiscard]] lagring::Udfald SaveCurrent() { return DoSaveCurrent(); }
    /// Reads the shown employee's period again into the pages.
    virtual void ReloadEmployee() = 0;
    /// After a step that wrote the employee's lines: reads the period with them, stores it
    /// computed anew, and reads it as stored. A store that fails (told) leaves the computed
    /// period shown, unstored, for the view's next store.
    void ReloadAndStore()
    {
        ReloadEmployee();
        if (SaveCurrent() == lagring::Udfald::Gemt)
            ReloadEmployee();
    }
    /// The employee's name or number was edited on the master-data page.
    virtual void OnNameChanged(const std::string& navn) = 0;
    virtual void OnEmployeeNumberChanged(const std::string& medarbnr) = 0;
    /// The production-unit number moves between the eIndkomst and the statistics page
    /// while the pages show the employee's newest row.
    virtual void CopyPNummerToStatistik(const std::string& pnummer) = 0;
    virtual void CopyPNummerToEIndkomst(const std::string& pnummer) = 0;
    virtual std::string GetEIndkomstPNummer() = 0;
    /// The ATP hours of the pay page as they stand (hourly hours plus the lines' hours).
    virtual double GetAtpTimer() = 0;
    /// Alt + letter typed inside the sheet (an upper-case letter); true when handled.
    virtual bool HandleAltKey(int key) = 0;
    /// True while the shown period lies after its disposition date (red background).
    virtual bool IsAfterDispositionDate() const = 0;
    /// The host's dialog font, or null for the default.
    virtual const wxFont* GetDialogFont() const = 0;

private:
    virtual lagring::Udfald DoSaveCurrent() = 0;
};
