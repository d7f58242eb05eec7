#pragma once

#include "data/ui/CStdDialog.h"

#include <array>
#include <functional>

class CSettings;
class wxRadioButton;

/// Dialog 172 "Opsætning af lønafregning": for each of the 21 optional amounts of the
/// payslip's year-to-date block, never, always or only when not 0. OK stores the choices
/// and saves the settings; "&Gendan standard" only sets the buttons.
class CLoenafregningOpsaetningDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 172,
        ID_FOERSTE_VALG = 1485,
        ID_GENDAN_STANDARD = 1799
    };

    CLoenafregningOpsaetningDlg(CSettings& settings, std::function<void()> save,
                                wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    /// The radio button of row (0-20) and value (0-2): id 1485 + 3 x row + value.
    wxRadioButton* Button(int row, int value) const;
    void OnGendanStandard();

private:
    void Check(int row, int value);

    CSettings& m_settings;
    std::function<void()> m_save;
    std::array<std::array<wxRadioButton*, 3>, 21> m_buttons{};
};
