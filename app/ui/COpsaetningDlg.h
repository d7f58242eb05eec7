#pragma once

#include "app/Opsaetning.h"
#include "data/ui/CStdDialog.h"

class wxCheckBox;

/// Dialog 155 "Opsætning": the six general options.
class COpsaetningDlg : public CStdDialog
{
public:
    enum
    {
        ID_ADVAR_EFTER_DISP = 1338,
        ID_OPGOER_PAA_EN_DATO = 1339,
        ID_SPOERG_GEM = 1340,
        ID_PENS_AF_FRITVALG = 1341,
        ID_INGEN_DATOVAELGER = 1881,
        ID_TILBAGETRAEKNING_210_211 = 1882
    };

    explicit COpsaetningDlg(wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    /// Stores the options: the settings file only when one of its four changed (closing
    /// the work views first when the pay view must start afresh), a key only when its box
    /// changed; the dialog stays open when the keys could not be stored.
    bool TransferDataFromWindow() override;

private:
    wxCheckBox* Box(int id) const;

    /// The options as shown.
    opsaetning::Options m_vist;
};
