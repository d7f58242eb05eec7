#pragma once

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/VistAnsat.h"
#include "employees/ui/CDataSheetPage.h"
#include "employees/ui/CLoenDlg.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <wx/panel.h>

class CBesked;
class CDiverse;
class CFirmaSettings;
class CFritvalgDlg;
class CSkattekort;
class CTFDlg;
class CTaellevaerk;
class CStamdata;
class CeIndkomst;
class wxBookCtrlEvent;
class wxIdleEvent;
class wxNotebook;

/// The employee data sheet: one employee's data for one pay period on twelve tabbed pages,
/// hosted by the pay view. All twelve pages always exist; for several employees at once
/// only the message page is shown. The host loads the pages, saves them back, and is asked
/// by the pages for what lies outside the sheet (IDataSheetHost).
/// A page makes its controls when it is first shown or asked for, or else while the program
/// is idle; it then catches up on the last load and calculation. Every store, and every
/// question about the pages' own rows, first builds the pages still missing, so that what is
/// stored is what twelve built pages give.
class CDataPropertySheet : public wxPanel
{
public:
    enum Side
    {
        kTillaegFradrag = 0,
        kStamdata,
        kSkattekort,
        kLoen,
        kDiverse,
        kPension,
        kBesked,
        kTaellevaerk,
        kEIndkomst,
        kStatistik,
        kFritvalg,
        kFeriefridage,
        kAntalSider
    };

    /// The tab caption of each page, by index.
    static const char* GetCaption(int index);

    /// Makes the page of a later subsystem, which registers it once.
    using PageFactory = CDataSheetPage* (*)(wxWindow* parent, IDataSheetHost* host,
                                            const DataArkKontekst& kontekst);
    /// Registers the factory of the page at the index. Returns true, so that the page's
    /// own file can register it in one line.
    static bool RegisterPage(int index, PageFactory factory);

    CDataPropertySheet(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst,
                       bool several);
    ~CDataPropertySheet() override;

    bool IsSeveral() const { return m_several; }
    /// The page object of an index (shown or not), built.
    CDataSheetPage* GetPage(int index) const;
    /// Whether the page of an index has made its controls yet.
    bool IsBuilt(int index) const;
    /// Builds every page still missing and brings them up to the last load and calculation.
    void BuildAllPages();
    CStamdata* GetStamdata() const;
    /// The line page: the pay view commits, hands on and stores its lines itself.
    CTFDlg* GetTF() const;
    /// The counter page: the pay view stores its values (SaveToRecord) only when it stores
    /// the period, never on a refresh.
    CTaellevaerk* GetTaellevaerk() const;
    CSkattekort* GetSkattekort() const;
    CLoenDlg* GetLoen() const;
    CBesked* GetBesked() const;
    CDiverse* GetDiverse() const;
    CFritvalgDlg* GetFritvalg() const;
    /// The pay page's ATP hours: what the host answers the pages' GetAtpTimer with.
    double GetAtpTimer() const;
    CeIndkomst* GetEIndkomst() const;
    /// The number of shown tabs.
    int GetShownCount() const;
    /// The index of the shown tab's page, -1 when none is shown.
    int GetActiveIndex() const;
    /// Shows the page of an index; false when it is not one of the shown tabs.
    bool SetActivePage(int index);

    /// The master-data page's department and staff-group lists for the company.
    void FillGroupCombos(const CFirmaSettings* firma);
    /// Fills every page in sheet order from the period (several mode: empties the message).
    void LoadPages(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                   const DataArkRedigering& redigering);
    /// Fills the pages that show the period's record and extra record again (a refused
    /// store laid the user's edit over what is stored now); the line, counter and statistics
    /// pages keep what they hold, edits not yet stored included.
    void LoadRecordPages(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                         const DataArkRedigering& redigering);
    /// Every page takes the edit of a field not yet left, as if the field had been left.
    void CommitPendingEdits();
    /// The pages that keep rows of their own (CDataSheetPage::HasOwnChanges and the rest),
    /// all together. Nothing in several mode.
    bool HasOwnChanges() const;
    [[nodiscard]] bool WriteOwn();
    void OwnStored();
    void DiscardOwnChanges();
    /// The first page whose own edits lack required fields, with what they lack
    /// (CDataSheetPage::OwnChangesMissing); nullopt when none does.
    std::optional<std::pair<int, std::string>> OwnChangesMissing() const;
    /// Copies the pages back in sheet order; the line page and the statistics page store
    /// their own data and are left out. Nothing in several mode.
    void SavePages(CMedarbejderData& record, CMedarbejdereExtraData& extra);
    /// Several mode: writes the typed message into each employee's current period, as
    /// shown. The CPR numbers of the employees skipped are returned.
    std::vector<std::string> ApplyToEmployees(std::vector<VistAnsat>& ansatte,
                                              const std::string& seNr);

    /// The pay view's scratch record, calculator, line table and lines after RefreshPages,
    /// for the master-data and pay pages.
    void SetCalcContext(const CLoenDlg::CalcContext& context);
    /// The page side of the host's RefreshPages. With a calculator: copies the pages into
    /// the scratch record, lets the S&H and free-choice pages calculate and show it and hands the context to
    /// the master-data and pay pages. Without one those pages only show their fields again.
    void RefreshComputed(CMedarbejderData& scratch, CMedarbejdereExtraData& extra,
                         data::services::ILoenBeregning* beregner, CTillaegFradragTabel* tabel,
                         const std::vector<CTillaegFradragData>* linjer);
    /// Paints the sheet red while the host says the period lies after its disposition date.
    void UpdateBackground();
    /// The keyboard step of every page (Alt keys, main-menu shortcuts).
    void OnCharHook(wxKeyEvent& event);

private:
    /// The last load, which a page built later is filled from.
    struct Indlaesning
    {
        CMedarbejderData record;
        CMedarbejdereExtraData extra;
        DataArkRedigering redigering;
    };
    /// The last calculation of RefreshComputed, which is run again when a page is built.
    struct Beregning
    {
        CMedarbejderData* scratch = nullptr;
        CMedarbejdereExtraData extra;
        data::services::ILoenBeregning* beregner = nullptr;
        CTillaegFradragTabel* tabel = nullptr;
        const std::vector<CTillaegFradragData>* linjer = nullptr;
    };

    void CreatePages(const DataArkKontekst& kontekst);
    /// The page of an index, built and caught up first.
    CDataSheetPage* Built(int index) const;
    /// Builds the page and fills it as the pages built earlier were filled; calculate: the
    /// last calculation is run again with it.
    void BuildPage(int index, bool calculate);
    /// RefreshComputed on the pages built so far.
    void Compute(CMedarbejderData& scratch, CMedarbejdereExtraData& extra,
                 data::services::ILoenBeregning* beregner, CTillaegFradragTabel* tabel,
                 const std::vector<CTillaegFradragData>* linjer);
    /// Copies the built pages back (SavePages' step).
    void SaveBuiltPages(CMedarbejderData& record, CMedarbejdereExtraData& extra);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnIdle(wxIdleEvent& event);

    IDataSheetHost* m_host;
    bool m_several;
    wxNotebook* m_notebook = nullptr;
    std::array<CDataSheetPage*, kAntalSider> m_pages{};
    const CFirmaSettings* m_firma = nullptr;
    bool m_firmaSat = false;
    std::optional<Indlaesning> m_indlaesning;
    std::optional<Beregning> m_beregning;
};
