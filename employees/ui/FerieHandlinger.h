#pragma once

#include <functional>
#include <optional>
#include <string>

class CLoenDatabase;
class CMedarbejderData;
class CSettings;
class wxWindow;

/// The holiday and pay steps that the data sheet's pages start: the holiday subsystem
/// installs its dialogs and the pay subsystem the leaving-allowance run, each from a static
/// initialiser in its own file (which the program and the window tests keep by linking the
/// ui library whole). A step that is not installed is a programming error that stops the
/// program, naming the step (data::Installeret).
namespace feriehandlinger
{

/// The months of a holiday supplement.
struct Periode
{
    int fraAar = 0;
    int fraMd = 0;
    int tilAar = 0;
    int tilMd = 0;
};

/// What the holiday-allowance dialog gives: the holiday-entitled pay, the percent and the
/// accrual year.
struct Ferietillaeg
{
    double grundlag = 0.0;
    double pct = 0.0;
    int aar = 0;
};

/// The outcome of the leaving-allowance run that the page acts on.
struct Fratraedelse
{
    /// The lines were written: the page reloads and stores the employee.
    bool linjer = false;
    /// The eIndkomst page gets the gross lines' sum.
    bool opdaterEIndkomst = false;
    double bruttoLinjer = 0.0;
    /// The notice for the user after the employee has been stored.
    std::string besked;
};

struct Handlinger
{
    /// The months of a holiday supplement; nullopt when cancelled.
    std::function<std::optional<Periode>(wxWindow* parent)> periode;
    /// The holiday supplement for the months (tillaegMode) or the leaving allowance by
    /// year; nullopt when cancelled.
    std::function<std::optional<Ferietillaeg>(bool tillaegMode, const std::string& seNr,
                                              const std::string& cprNr, const Periode& periode,
                                              wxWindow* parent, CLoenDatabase* database)>
        tillaeg;
    /// The introduction to the leaving allowance; false when cancelled.
    std::function<bool(wxWindow* parent)> intro;
    /// Writes the leaving allowance for the accrual year on the period's record.
    std::function<Fratraedelse(CLoenDatabase* database, const CSettings& settings,
                               const CMedarbejderData& periode, const std::string& ordning,
                               int aar, double loen, double pct)>
        fratraedelse;
};

/// The installed steps; each installer sets its own members.
Handlinger& Installed();

} // namespace feriehandlinger
