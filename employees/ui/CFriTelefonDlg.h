#pragma once

#include "data/ui/CStdDialog.h"

#include <array>

class wxCheckBox;

/// Dialog 194 "Fri telefon m.m.": whether holiday pay, SH, free-choice accrual and pension
/// are computed of one staff benefit (1 free phone etc., 2 health insurance, 3 board and
/// lodging, 4 free car). OK writes the four choices only when the period may be edited.
class CFriTelefonDlg : public CStdDialog
{
public:
    enum
    {
        ID_FERIE = 1755,
        ID_SH = 1756,
        ID_FRITVALG = 1757,
        ID_PENSION = 1758,
        ID_FORKLARING = 1759,
        ID_GENDAN = 1802
    };

    /// The four flags of the benefit, in the order holiday pay, SH, free choice, pension.
    CFriTelefonDlg(bool editable, int kind, std::array<bool*, 4> flags,
                   wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    bool m_editable;
    std::array<bool*, 4> m_flags;
    std::array<wxCheckBox*, 4> m_boxes{};
};
