/*
 * Decides whether an edit on a data-sheet page counts as a change: BeginLoad closes the gate and
 * EndLoad opens it, and edits made in between neither set the shared flag nor warn.
 */
#include "employees/CDataSideTilstand.h"

#include "data/CSettings.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"

namespace ui = platform::ui;

CDataSideTilstand::CDataSideTilstand(const DataArkKontekst& kontekst) : m_kontekst(kontekst)
{
}

void CDataSideTilstand::BeginLoad(const platform::CDateTime& dispdato)
{
    m_loaded = false;
    m_dispdato = dispdato;
}

void CDataSideTilstand::MarkUnsaved()
{
    if (m_loaded && m_kontekst.unsavedChanges != nullptr)
        *m_kontekst.unsavedChanges = true;
}

void CDataSideTilstand::WarnAfterDispositionDate()
{
    if (!m_loaded)
        return;
    // Marked before the tests below, so the change counts even when no warning is shown.
    MarkUnsaved();
    if (m_kontekst.settings == nullptr || !m_kontekst.settings->bAdvarEfterDisp)
        return;
    if (!m_dispdato.IsValid() || m_dispdato.GetOleDate() == 0.0)
        return;
    // Strictly later: an edit on the disposition date itself gives no warning.
    if (platform::clock::Today() > m_dispdato.DateOnly())
        ui::Message(kAdvarsel, ui::Buttons::Ok, ui::Icon::Warning, "Advarsel");
}
