#pragma once

#include "data/ui/CStdDialog.h"
#include "platform/DateTime.h"

class CLoenDatabase;
class CDatoVaelger;
class wxStaticText;
class wxTextCtrl;

/// Dialog 148: the period whose payslips are exported as text ("Eksporter lønafregninger")
/// or saved as PDF files ("Gem lønafregninger som PDF'er"). OK writes the two dates.
class CEksportLoenafregningerDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 148,
        ID_START = 1302,
        ID_SLUT = 1303,
        ID_START_TEKST = 1883,
        ID_SLUT_TEKST = 1884
    };

    /// eksport true keeps the export texts; false shows the PDF texts.
    CEksportLoenafregningerDlg(platform::CDateTime& fra, platform::CDateTime& til, bool eksport,
                               CLoenDatabase* db, wxWindow* parent = nullptr);

    bool TransferDataFromWindow() override;
    bool UsesDatePicker() const { return m_vaelgere; }

private:
    /// Reads one date field; false (after "Fejl i ..." and with the field selected) when
    /// its text is not a date.
    [[nodiscard]] bool ReadDate(CDatoVaelger* picker, wxTextCtrl* edit, const char* felt,
                  platform::CDateTime& date);

    platform::CDateTime& m_fra;
    platform::CDateTime& m_til;
    bool m_vaelgere = true;
    CDatoVaelger* m_startVaelger = nullptr;
    CDatoVaelger* m_slutVaelger = nullptr;
    wxTextCtrl* m_startTekst = nullptr;
    wxTextCtrl* m_slutTekst = nullptr;
};
