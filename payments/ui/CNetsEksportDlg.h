#pragma once

#include "data/FilBesked.h"
#include "data/ui/CStdDialog.h"
#include "payments/NetsOverfoersel.h"

#include <optional>
#include <string>

class CDatoVaelger;
class CLoenDatabase;
class CSettings;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxTextCtrl;

/// Dialog 167 "Eksport til Nets": the transfer file for Nets' wage-transfer service, its
/// printed list and the reading of a receipt.
class CNetsEksportDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 167,
        ID_FRA = 1443,
        ID_TIL = 1444,
        ID_LEVERANDOER = 1445,
        ID_PENSION = 1448,
        ID_FIRMAER = 1449,
        ID_INKLUDER = 1450,
        ID_PENSAM = 1451,
        ID_EKSKLUDER = 1452,
        ID_PKA = 1453,
        ID_DAN_FIL = 1454,
        ID_PENSIONDANMARK = 1455,
        ID_KVITTERING = 1456,
        ID_UDSKRIV = 1457,
        ID_ALLE = 1458,
        ID_FRA_TEKST = 1885,
        ID_TIL_TEKST = 1886
    };

    CNetsEksportDlg(CLoenDatabase* db, const CSettings& settings, wxWindow* parent = nullptr);

    /// False when no active company is a Nets data supplier (the dialog then says so).
    bool HasSupplier() const;
    /// The delivery of the screen's choices; nullopt (after its message) when a date, the
    /// rows or a value cannot be used, or it holds no payment (ikkeDannet: what was then
    /// not made).
    std::optional<NetsLeverance> Build(const std::string& ikkeDannet = kIngenFil);
    /// "&Dan fil til Nets...": Build, ask for the file, write it.
    void OnDanFil();
    /// Writes the delivery to path ("Filen er dannet!" or the error).
    void WriteTo(const NetsLeverance& leverance, const std::string& path);
    void OnAflaesKvittering();
    void PrintList();

    wxListCtrl* GetCompanies() const { return m_firmaer; }
    /// Marks the selected companies included or excluded.
    void MarkSelected(bool included);

private:
    std::optional<platform::CDateTime> ReadDate(bool fra);

    CLoenDatabase* m_db;
    const CSettings& m_settings;
    bool m_vaelgere = true;
    CDatoVaelger* m_fra = nullptr;
    CDatoVaelger* m_til = nullptr;
    wxTextCtrl* m_fraTekst = nullptr;
    wxTextCtrl* m_tilTekst = nullptr;
    wxChoice* m_leverandoer = nullptr;
    std::vector<std::string> m_leverandoerer;
    wxListCtrl* m_firmaer = nullptr;
    std::vector<std::string> m_firmaSe;
    std::vector<bool> m_med;
    wxCheckBox* m_pension = nullptr;
    wxCheckBox* m_penSam = nullptr;
    wxCheckBox* m_pka = nullptr;
    wxCheckBox* m_pensionDanmark = nullptr;
};

/// Dialog 168 "Kvittering fra Nets": the receipt explained, read-only.
class CNetsKvitteringDlg : public CStdDialog
{
public:
    enum
    {
        ID_TEKST = 1459
    };
    CNetsKvitteringDlg(const std::string& path, wxWindow* parent = nullptr);
    std::string GetText() const;

private:
    wxTextCtrl* m_tekst;
};
