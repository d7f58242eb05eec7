#pragma once

#include "data/ui/CView.h"
#include "print/CEgenUdskriftTabel.h"
#include "print/SelvudValg.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CFirmaSettings;
class CLoenDatabase;
class CSettings;
class CUdskrivPropertySheet;
class wxButton;
class wxChoice;

/// View 17, "Lav selv en udskrift": named user-defined printouts of the current company's
/// pay data, chosen on a sheet of three pages and printed, previewed, saved as PDF or
/// exported ";"-separated. Ticked fields are stored with the printout as they change.
class CSelvudView : public CView
{
public:
    enum
    {
        ID_UDSKRIFT = 1831,
        ID_NY = 1832,
        ID_SLET = 1833,
        ID_OMDOEB = 1834
    };

    CSelvudView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    void OnSelectPrintout();
    void OnNew();
    void OnRename();
    void OnDelete();
    /// Stores the difference between the ticked fields and the stored ones; false when a
    /// write failed (told): the fields stay ticked, and the next store tries again.
    [[nodiscard]] bool SaveFieldSelection();
    /// The choices of one output (the field selection is stored first); nothing when a
    /// typed period date is refused (the refusal is shown).
    std::optional<SelvudValg> BuildValg();

    void Print(bool preview) override;
    void ExportCsv();
    void SaveAsPdf();
    /// The export and the PDF into a chosen file, with the messages that follow.
    void ExportCsvTo(const std::filesystem::path& path);
    void SaveAsPdfTo(const std::filesystem::path& path);

    wxChoice* GetUdskrifter() const { return m_udskrifter; }
    wxButton* GetSlet() const { return m_slet; }
    CUdskrivPropertySheet* GetSheet() const { return m_sheet; }
    std::int32_t GetCurrentId() const { return m_currentId; }

private:
    /// The ticked fields of the shown printout are stored; Fejlet when they could not be
    /// (told): the tab stays with them.
    lagring::Udfald DoStore(lagring::Lukning /*lukning*/) override
    {
        return lagring::Skrevet(SaveFieldSelection());
    }
    void CreateControls();
    /// Stores a printout of that name and returns its id; -1 when it cannot be read back.
    std::int32_t StorePrintout(const std::string& navn);
    /// Stores a printout of that name and adds it to the list; its id, or -1.
    std::int32_t AddPrintout(const std::string& navn);
    /// Stores the first printout, when it is the current one and not stored yet, under that
    /// name with its stored captions; false when it, or one of its fields, could not be
    /// stored (told).
    bool StoreShownFirst(const std::string& navn);
    /// The fields the first printout of a company starts with.
    std::vector<std::string> FirstFields() const;
    /// Reads the shown printout and its stored fields again and ticks them, after a change
    /// of them was refused.
    void ShowStoredFields();

    /// The id of the first printout while it is shown and not stored.
    static constexpr std::int32_t kIkkeGemt = 0;

    CLoenDatabase* m_db;
    CSettings* m_settings;
    const CFirmaSettings* m_firma = nullptr;
    CEgenUdskriftTabel m_udskriftTabel;
    CEgenUdskriftFelterTabel m_felterTabel;
    std::vector<std::int32_t> m_ids;
    std::int32_t m_currentId = -1;
    std::vector<std::string> m_storedCaptions;
    /// The shown printout and its fields as read, for "Slet".
    std::vector<platform::db::VistRaekke> m_vist;
    std::string m_title;

    wxChoice* m_udskrifter = nullptr;
    wxButton* m_slet = nullptr;
    CUdskrivPropertySheet* m_sheet = nullptr;
};
