#pragma once

#include "data/CBeloebFormat.h"
#include "employees/ui/CDataSheetPage.h"

class wxCheckBox;
class wxTextCtrl;

/// Page "Feriefridage" (dialog 207): the employee's account of extra holiday days, in days
/// and in money.
class CFeriefridageDlg : public CDataSheetPage
{
public:
    enum
    {
        ID_PR_AAR = 1858,
        ID_SALDO_DAGE = 1859,
        ID_SALDO_BELOEB = 1860,
        ID_OPSKRIV_DAGE = 1861,
        ID_OPSKRIV_BELOEB = 1862,
        ID_AFHOLD_DAGE = 1863,
        ID_AFHOLD_SATS = 1864,
        ID_UDBETAL_DAGE = 1865,
        ID_UDBETAL_SATS = 1866,
        ID_NY_SALDO_DAGE = 1867,
        ID_NY_SALDO_BELOEB = 1868,
        ID_OPSPAR_PCT = 1869,
        ID_BEREGN = 1873
    };

    CFeriefridageDlg(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);

    void LoadFromRecord(const CMedarbejderData& record, bool editable);
    void SaveToRecord(CMedarbejderData& record);
    /// Computes and shows the two new balances from the fields as they stand.
    void ShowNySaldo();

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;
    void SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra) override;

protected:
    void BuildControls() override;

private:
    wxTextCtrl* Field(int id) const;
    /// The account as the fields show it.
    void ReadFields(CMedarbejderData& record) const;

    CBeloebFormat m_format;
    wxCheckBox* m_beregn = nullptr;
};
