#pragma once

#include "data/ui/CStdDialog.h"
#include "platform/DateTime.h"

#include <filesystem>
#include <string>

class CDatoVaelger;
class CLoenDatabase;
class CSettings;
class wxTextCtrl;

/// Dialog 190: the pay items of the company's pay runs between two dates as an Excel
/// workbook. It stays open after an export.
class CEksportExcelDlg : public CStdDialog
{
public:
    static constexpr int IDD = 190;
    static constexpr int ID_EKSPORTER = 1689;
    static constexpr int ID_FRA = 1690;
    static constexpr int ID_TIL = 1691;
    static constexpr int ID_FRA_TEKST = 1882;
    static constexpr int ID_TIL_TEKST = 1883;

    CEksportExcelDlg(std::string seNr, CLoenDatabase* db, const CSettings& settings,
                     wxWindow* parent = nullptr);

    bool UsesDatePicker() const { return m_vaelgere; }
    /// "&Eksporter til fil": the period, then the save dialog, then WriteTo.
    void WriteFile();
    /// Checks the period and writes the workbook to path; false when nothing was written.
    bool WriteTo(const std::filesystem::path& path);

private:
    [[nodiscard]] bool ReadPeriod(platform::CDateTime& fra, platform::CDateTime& til);
    [[nodiscard]] bool ReadDate(CDatoVaelger* picker, wxTextCtrl* edit, const char* message,
                  platform::CDateTime& date);

    std::string m_seNr;
    CLoenDatabase* m_db;
    const CSettings& m_settings;
    bool m_vaelgere = true;
    CDatoVaelger* m_fraVaelger = nullptr;
    CDatoVaelger* m_tilVaelger = nullptr;
    wxTextCtrl* m_fraTekst = nullptr;
    wxTextCtrl* m_tilTekst = nullptr;
};
