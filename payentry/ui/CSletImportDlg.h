#pragma once

#include "data/ui/CStdDialog.h"

#include <memory>

class CLoenDatabase;
class CSettings;
class CSletImport;
class wxListBox;

/// Dialog 186 "Slet en tidligere import": the registered imports, newest first; the chosen
/// one is taken back with "&Tilbagefør" or a double click.
class CSletImportDlg : public CStdDialog
{
public:
    static constexpr int IDD = 186;
    static constexpr int ID_LISTE = 1670;
    static constexpr int ID_TILBAGEFOER = 1795;

    CSletImportDlg(CLoenDatabase* db, const CSettings& settings, wxWindow* parent = nullptr);
    ~CSletImportDlg() override;

    bool TransferDataToWindow() override;
    void OnTilbagefoer();
    /// Lists the imports as the rules read them last.
    void VisListe();

private:
    std::unique_ptr<CSletImport> m_regler;
    wxListBox* m_liste = nullptr;
};
