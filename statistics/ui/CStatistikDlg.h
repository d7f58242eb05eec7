#pragma once

#include "statistics/CStatistikSide.h"

#include "data/CMedarbejderData.h"
#include "employees/ui/CDataSheetPage.h"

class wxButton;
class wxChoice;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

/// Page "Statistik" (dialog 173) of the employee data sheet: the statistics attributes in
/// force at the start of the period shown. A change is stored as a row valid from that day
/// when the pay view stores the period, inside the same transaction.
class CStatistikDlg : public CDataSheetPage
{
public:
    enum
    {
        IDD = 173,
        ID_ARBEJDSSTED = 1486,
        ID_VILKAAR = 1487,
        ID_DISCO_KNAP = 1488,
        ID_SAERLIGF = 1489,
        ID_DISCO = 1490,
        ID_JOBSTATUS = 1491,
        ID_NORMALUGE = 1492,
        ID_FERIEDAGE = 1493,
        ID_DISCO08 = 1494,
        ID_DISCO08_KNAP = 1495,
        ID_STOREBEDEDAG = 1496,
        ID_ARBEJDSSTED_TEKST = 1667,
        ID_STOREBEDEDAG_TEKST = 1668,
        ID_DISCO08_TEKST = 1828,
        ID_DISCO_TEKST = 1829,
        ID_INFO = 1875
    };

    CStatistikDlg(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;
    /// The page stores its own rows; the pay record takes nothing from it.
    void SavePage(CMedarbejderData&, CMedarbejdereExtraData&) override {}

    /// Stores the fields for the period loaded on their own; false when that failed.
    bool SaveToRecord();
    bool HasOwnChanges() override;
    void OwnStored() override;
    void DiscardOwnChanges() override;
    std::string OwnChangesMissing() override;
    void SetPNummer(const std::string& pnummer) override;
    void OnDisco(bool disco08);
    void OnKillFocusDisco();
    CStatistikSide& Side() { return m_side; }
    wxWindow* Control(int id) const { return FindWindow(id); }
    CStatistikSideFelter Felter() const;

protected:
    void BuildControls() override;

private:
    bool DoWriteOwn() override;
    void CreateControls();
    void Show(const CStatistikSideFelter& felter);
    void WarnOnce();
    /// The user's edit: it counts as a change of the pay view's period.
    void OnEdited();

    CStatistikSide m_side;
    CMedarbejderData m_record;
    bool m_showing = false;
};
