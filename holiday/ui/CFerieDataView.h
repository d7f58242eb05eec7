#pragma once

#include "holiday/CFerieData.h"

#include "data/ui/CView.h"

#include <memory>
#include <string>

class CLoenDatabase;
class CSettings;
class wxButton;
class wxChoice;
class wxListBox;
class wxListCtrl;

/// View 13 "Ferieregnskab": the holiday ledger of one employee and accrual year, with its
/// write-downs and the holiday card. The rules are CFerieData's; this only shows them.
class CFerieDataView : public CView, private IFerieDataDialoger
{
public:
    enum
    {
        ID_MEDARBEJDER = 1234,
        ID_AAR = 1235,
        ID_LISTE = 1236,
        ID_NYT_AAR = 1233,
        ID_FJERN_AAR = 1244,
        ID_NEDSKRIV = 1238,
        ID_SLET = 1239,
        ID_REDIGER = 1240,
        ID_VIS = 1241,
        ID_UDSKRIV = 1242,
        ID_LUK = 1243
    };

    CFerieDataView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);
    ~CFerieDataView() override;

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override;

    CFerieData& GetData() { return m_data; }
    wxChoice* GetMedarbejdere() const { return m_medarbejdere; }
    wxListBox* GetAar() const { return m_aar; }
    wxListCtrl* GetListe() const { return m_liste; }
    wxButton* GetButton(int id) const;

    void OnSelectMedarbejder();
    void OnSelectAar();
    /// Runs a command of the ledger and shows the result.
    void Run(void (CFerieData::*command)());
    void Print(bool preview) override;

private:
    bool AskNytAar(int& aar) override;
    bool EditOpgoerelse(CFerieopgoerelse& opgoerelse, const std::string& title) override;
    bool EditNedskrivning(CNedskrivFerie& nedskrivning) override;
    bool DoClosePayView() override;

    void CreateControls();
    /// Shows the lists and buttons as the rules left them.
    void ShowState();
    void CloseIfAsked();

    CLoenDatabase* m_db;
    CSettings* m_settings;
    CFerieData m_data;
    std::string m_title;

    wxChoice* m_medarbejdere = nullptr;
    wxListBox* m_aar = nullptr;
    wxListCtrl* m_liste = nullptr;
};
