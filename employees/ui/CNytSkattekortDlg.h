#pragma once

#include "data/ui/CStdDialog.h"

#include "platform/DateTime.h"

class CDatoVaelger;
class CLoenDatabase;
class wxTextCtrl;

/// Dialog 170 "Nyt skattekort": the date from which a new tax card applies, after the
/// newest card's date. A date picker, or a text field when "EXTRA_NO_DATEPICKER" is "1".
class CNytSkattekortDlg : public CStdDialog
{
public:
    enum
    {
        ID_DATOVAELGER = 1471,
        ID_DATOFELT = 1888
    };

    CNytSkattekortDlg(platform::CDateTime& dato, const platform::CDateTime& lower,
                      CLoenDatabase* database, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    /// Refuses an unreadable date and a date not after the lower bound (the dialog stays).
    bool TransferDataFromWindow() override;
    bool UsesPicker() const { return m_picker; }

private:
    platform::CDateTime& m_dato;
    platform::CDateTime m_lower;
    bool m_picker = true;
    CDatoVaelger* m_vaelger = nullptr;
    wxTextCtrl* m_felt = nullptr;
};
