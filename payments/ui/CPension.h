#pragma once

#include "employees/ui/CDataSheetPage.h"
#include "payments/CPensionRegler.h"

#include <array>

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

/// Page "P&ension" (dialog 112) of the employee data sheet: the period's three pension
/// schemes with company, report format, receiving account, and own and company shares.
class CPension : public CDataSheetPage
{
public:
    enum
    {
        IDD = 112,
        ID_SELSKAB = 1077,     // + 2 per scheme: 1077, 1079, 1081
        ID_REG_NR = 1083,      // 1083 to 1085
        ID_KONTO_NR = 1086,    // 1086 to 1088
        ID_EGET_BELOEB = 1089, // 1089 to 1091
        ID_EGEN_PCT = 1092,    // 1092 to 1094
        ID_FIRMA_BELOEB = 1095,
        ID_FIRMA_PCT = 1098,
        ID_AMP_PLUS_EGEN = 1101,
        ID_VIS_NAVN = 1102, // 1102 to 1104
        ID_FORMAT = 1780    // 1780 to 1782
    };

    CPension(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);

    void LoadFromRecord(const CMedarbejderData& record, bool editable);
    /// False when a number was refused (the record keeps its old one; the page shows it).
    bool SaveToRecord(CMedarbejderData& record);

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;
    void SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra) override;

    /// The control of scheme i (0 Pensionsordning, 1 AMP, 2 Anden pension) for the id of
    /// the first scheme's control.
    wxWindow* Control(int firstId, int ordning) const;

protected:
    void BuildControls() override;

private:
    struct Ordning
    {
        wxTextCtrl* selskab = nullptr;
        wxChoice* format = nullptr;
        wxCheckBox* visNavn = nullptr;
        wxTextCtrl* regNr = nullptr;
        wxTextCtrl* kontoNr = nullptr;
        std::array<wxTextCtrl*, 4> beloeb{};
    };

    PensionFelter GetFelter() const;

    CPensionRegler m_regler;
    std::array<Ordning, 3> m_ordninger;
    wxCheckBox* m_ampPlusEgen = nullptr;
};
