#pragma once

#include "data/CLandeListe.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"

#include <string>
#include <vector>

class CLoenDatabase;
class CTFTekstHistorik;
class CView;

/// What the screens ask of the running program: its settings and database, the shared
/// document and the view switchboard. The application object implements it and registers
/// itself while it lives; screens reach it through Find() and Get().
class ILoenApp
{
public:
    /// The registered program, or null when none runs.
    static ILoenApp* Find();
    /// The registered program.
    static ILoenApp& Get();
    /// Registers the running program; null takes it back.
    static void Register(ILoenApp* app);

    virtual CSettings& GetSettings() = 0;
    virtual CLoenDatabase* GetDatabase() = 0;
    /// Writes "settings.dat"; every change of a setting is followed by this.
    virtual void SaveSettings() = 0;
    /// Reads "settings.dat" again, dropping changes not saved.
    virtual void LoadSettings() = 0;
    virtual const CLandeListe& GetLandeListe() const = 0;
    /// The earlier addition/deduction texts, kept for the whole run.
    virtual CTFTekstHistorik& GetTFTekster() = 0;

    // View switchboard.
    /// The shared document; none before the main window exists.
    virtual CLoenDoc* GetActiveDoc() = 0;
    /// Closes the views n excludes, then makes a new frame and view n.
    virtual void CreateView(int n) = 0;
    /// The first open view of number n, or null.
    virtual CView* IsViewOpen(int n) const = 0;
    /// Asks the frame of view n to close (it may ask the user first).
    virtual void CloseView(int n) = 0;
    /// The view of the main window's active tab, or null.
    virtual CView* GetActiveView() const = 0;
    /// Asked by a child frame before it closes: true lets it close.
    virtual bool QueryCloseView(CView* activeView) = 0;
    /// Open views in the order they were made; frames that are closing are left out.
    virtual std::vector<CView*> GetViews() const = 0;
    /// Takes a view out of the switchboard (its frame closes or it is destroyed).
    virtual void ForgetView(CView* view) = 0;
    virtual void CloseCompanyViews(const std::string& seNr, bool includeMainMenu) = 0;
    virtual void CloseAllButCompanyList() = 0;
    virtual void CloseWorkViews() = 0;
    virtual void CloseDataPensionPrintoutViews() = 0;
    virtual void CloseDataAndEmployeeViews() = 0;
    virtual void OnCompanySeNrChanged(const std::string& oldSeNr,
                                      const std::string& newSeNr) = 0;
    virtual void OnCompanyChanged(const std::string& seNr) = 0;
    virtual void UpdateEmployeeListName(const std::string& cprNr, const std::string& navn) = 0;
    virtual void UpdateEmployeeListNumber(const std::string& cprNr,
                                          const std::string& medarbNr) = 0;

    // Company flags by which the main window enables its commands.
    virtual void SetRealCompany(bool value) = 0;
    virtual void SetPlaceholderCompany(bool value) = 0;
    /// Recomputes both flags from "Virksomhedsdata".
    virtual void RefreshCompanyFlags() = 0;

    // Main window commands that screens start.
    /// Lets the user choose the Bogvik folder ("&Bogvik...").
    virtual void SelectBogvikFolder() = 0;
    /// The statistics editing view returns: once the current event is handled, it closes
    /// and the statistics runs show again.
    virtual void ReturnFromStatistics() = 0;

protected:
    ILoenApp() = default;
    ~ILoenApp() = default;
    ILoenApp(const ILoenApp&) = delete;
    ILoenApp& operator=(const ILoenApp&) = delete;
};
