#pragma once

#include "platform/DateTime.h"

class CLandeListe;
class CLoenDatabase;
class CSettings;
class ISwitchboard;

/// What every page of the employee data sheet works with: the database, the settings,
/// the application's unsaved-change flag and the country list.
struct DataArkKontekst
{
    CLoenDatabase* database = nullptr;
    CSettings* settings = nullptr;
    /// Set by every user edit on a page; the pay view reads and clears it.
    bool* unsavedChanges = nullptr;
    const CLandeListe* lande = nullptr;
    /// The running program's lists and settings writer; none for a page made on its own.
    ISwitchboard* switchboard = nullptr;
    /// The page makes its controls only when Build() is called (the data sheet builds a page
    /// when it is first needed); otherwise its constructor makes them.
    bool deferBuild = false;
};

/// The loaded flag and the change step shared by the data-sheet pages: only the user's own
/// edits count as changes, and an edit after the period's disposition date is warned about.
class CDataSideTilstand
{
public:
    static constexpr const char* kAdvarsel =
        "Den valgte ændring foretages efter periodens dispositionsdato!\n\n"
        "Denne advarsel fjernes via menupunktet Opsætning - Generel...";

    explicit CDataSideTilstand(const DataArkKontekst& kontekst);

    /// Start of a load: the page fills its controls; edits meanwhile do not count.
    void BeginLoad(const platform::CDateTime& dispdato);
    void EndLoad() { m_loaded = true; }
    bool IsLoaded() const { return m_loaded; }
    /// Clears or sets the flag around a page's own writes to its controls.
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    const platform::CDateTime& GetDispdato() const { return m_dispdato; }

    /// The change step: marks unsaved changes and warns when the edit comes after the
    /// disposition date and the warning setting is on. Nothing while not loaded.
    void WarnAfterDispositionDate();
    /// Marks unsaved changes without the warning (a value handed over by another page).
    void MarkUnsaved();

    const DataArkKontekst& Kontekst() const { return m_kontekst; }

private:
    DataArkKontekst m_kontekst;
    platform::CDateTime m_dispdato;
    bool m_loaded = false;
};
