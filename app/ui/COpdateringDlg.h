#pragma once

#include "app/COpdatering.h"
#include "data/ui/CStdDialog.h"

#include <string>
#include <wx/weakref.h>

class wxStaticText;

/// Dialog 203 "Ny opdatering": shows the news of a new version and asks whether to update.
/// "&Ja" ends it as OK, "&Nej", Escape and the close box as Afbryd.
class CNyOpdateringDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 203,
        ID_NYHEDER = 1824
    };

    CNyOpdateringDlg(const std::string& nyheder, wxWindow* parent = nullptr);
};

/// Window 196 "Opdatering hentes": shown without a modal loop while the update's files are
/// fetched; its one line says which.
class COpdateringHentesDlg : public wxDialog
{
public:
    enum
    {
        IDD = 196,
        ID_TEKST = 1770
    };

    explicit COpdateringHentesDlg(wxWindow* parent = nullptr);
    /// Shows the line and paints it at once: the transfer blocks the event loop.
    void SetTekst(const std::string& tekst);
};

/// The update's question and progress in the program's own windows.
class CWxOpdateringVisning : public COpdateringVisning
{
public:
    explicit CWxOpdateringVisning(wxWindow* parent = nullptr) : m_parent(parent) {}
    ~CWxOpdateringVisning() override;
    CWxOpdateringVisning(const CWxOpdateringVisning&) = delete;
    CWxOpdateringVisning& operator=(const CWxOpdateringVisning&) = delete;

    bool Spoerg(const std::string& nyheder) override;
    void VisFremskridt(const std::string& tekst) override;
    void LukFremskridt() override;

    /// The progress window while it is open, else null.
    COpdateringHentesDlg* Fremskridt() const { return m_hentes.get(); }

private:
    wxWindow* m_parent;
    // Gone with its parent window should that close first.
    wxWeakRef<COpdateringHentesDlg> m_hentes;
};
