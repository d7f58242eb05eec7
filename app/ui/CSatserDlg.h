#pragma once

#include "app/Opsaetning.h"
#include "data/ui/CStdDialog.h"
#include "data/CBeloebFormat.h"

#include <array>

class CDatoVaelger;
class wxTextCtrl;

/// Dialog 129 "Satser": the general percentages and the mileage rates with their date.
class CSatserDlg : public CStdDialog
{
public:
    enum
    {
        ID_FERIEPENGE_PCT = 1192,
        ID_SH_PCT = 1193,
        ID_AMB_PCT = 1194,
        ID_SATSER_FRA = 1195,
        ID_SATS_F_20 = 1196,
        ID_SATS_E_20 = 1197,
        ID_SATS_EU = 1198,
        ID_SATS_F_20_GL = 1199,
        ID_SATS_E_20_GL = 1200,
        ID_SATS_EU_GL = 1201,
        ID_SATSER_FRA_VAELGER = 1252,
        ID_ATP_SATSER = 1334,
        ID_DABARSEL_SATSER = 1335
    };

    explicit CSatserDlg(wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    /// Reads the fields; an invalid date says "Fejl i dato" and keeps the dialog open.
    /// Changed values are stored and saved, and an open pay view closes.
    bool TransferDataFromWindow() override;

    wxTextCtrl* GetRateCtrl(int index) const { return m_satser[index]; }
    wxTextCtrl* GetDateEdit() const { return m_datoEdit; }
    bool UsesDatePicker() const { return m_datovaelger; }

private:
    void OnRateKillFocus(wxFocusEvent& event);

    std::array<wxTextCtrl*, opsaetning::kSatsCount> m_satser{};
    wxTextCtrl* m_datoEdit = nullptr;
    CDatoVaelger* m_datoVaelger = nullptr;
    bool m_datovaelger = true;
    CBeloebFormat m_format;
};
