#pragma once

#include <string>
#include <vector>

class CLandeListe;
class CLoenDatabase;
class CLoenDoc;
class CSettings;
class CSettingsStore;
class CTFTekstHistorik;
class CView;

/// What a screen asks of the running program besides the database and the settings it is
/// given: writing those settings, the lists kept for the whole run, and opening, finding
/// and closing the other views. The application object is one; a screen made on its own
/// (in a test or a benchmark) gets one that opens nothing.
class ISwitchboard
{
public:
    /// Writes the screen's settings to "settings.dat"; every change of a setting is
    /// followed by this.
    virtual void SaveSettings() = 0;
    /// Reads "settings.dat" again, dropping changes not saved.
    virtual void LoadSettings() = 0;
    /// The store the settings are read from and saved through: a change that checks the
    /// file under its lock (the departments' delete) saves through it itself.
    virtual CSettingsStore& GetSettingsStore() = 0;
    virtual const CLandeListe& GetLandeListe() const = 0;
    /// The earlier addition/deduction texts, kept for the whole run.
    virtual CTFTekstHistorik& GetTFTekster() = 0;

    /// The shared document; none before the main window exists.
    virtual CLoenDoc* GetActiveDoc() = 0;
    /// Closes the views n excludes, then makes a new frame and view n.
    virtual void CreateView(int n) = 0;
    /// The first open view of number n, or null.
    virtual CView* IsViewOpen(int n) const = 0;
    /// Asks the frame of view n to close (it may ask the user first); nothing when none.
    /// Each close below is true when every view it asked has closed, false when one stayed
    /// (the user answered "Annuller" to its save question): the caller then changes nothing.
    /// Not virtual, so that the compiler holds every caller to the result; the switchboard
    /// implements the Do... functions.
    [[nodiscard]] bool CloseView(int n) { return DoCloseView(n); }
    /// Closes every open view whose number is in numbers.
    [[nodiscard]] bool CloseViews(const std::vector<int>& numbers) { return DoCloseViews(numbers); }
    [[nodiscard]] bool CloseCompanyViews(const std::string& seNr, bool includeMainMenu)
    {
        return DoCloseCompanyViews(seNr, includeMainMenu);
    }
    [[nodiscard]] bool CloseAllButCompanyList() { return DoCloseAllButCompanyList(); }
    /// Closes every view but the company list and the main menu.
    [[nodiscard]] bool CloseWorkViews() { return DoCloseWorkViews(); }
    /// Open views in the order they were made; frames that are closing are left out.
    virtual std::vector<CView*> GetViews() const = 0;
    /// Asked by a child frame before it closes: true lets it close.
    virtual bool QueryCloseView(CView* activeView) = 0;
    /// Takes a view out of the switchboard (its frame closes or it is destroyed).
    virtual void ForgetView(CView* view) = 0;
    /// A company's SE number (or, with equal numbers, its data) changed: the views of an
    /// old number close, the company list and the main menu update their rows.
    virtual void OnCompanySeNrChanged(const std::string& oldSeNr,
                                      const std::string& newSeNr) = 0;
    /// An employee's name or number changed: an open employee list updates its row.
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
    ISwitchboard() = default;
    ~ISwitchboard() = default;
    ISwitchboard(const ISwitchboard&) = delete;
    ISwitchboard& operator=(const ISwitchboard&) = delete;

private:
    virtual bool DoCloseView(int n) = 0;
    virtual bool DoCloseViews(const std::vector<int>& numbers) = 0;
    virtual bool DoCloseCompanyViews(const std::string& seNr, bool includeMainMenu) = 0;
    virtual bool DoCloseAllButCompanyList() = 0;
    virtual bool DoCloseWorkViews() = 0;
};

/// What a view or a dialog is given when it is made: the database and the settings it works
/// on and the switchboard it reaches the rest of the program through.
struct SkaermKontekst
{
    CLoenDatabase* db;
    CSettings& settings;
    ISwitchboard& switchboard;
};
