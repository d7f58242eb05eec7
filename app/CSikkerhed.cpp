/*
 * Holds the state behind the password dialog and carries out the change. Each On method updates
 * m_tilstand from the edits and from m_stored, the password the database has now, and the dialog
 * reads the outcome through GetTilstand. At OK, NytKodeord turns the edits into a password, an
 * empty string or nothing, and Anvend passes a result on to the database.
 */
#include "app/CSikkerhed.h"

#include "data/CLoenDatabase.h"
#include "data/SkriveFejl.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoException.h"

// With a password stored, the box starts ticked and locked until OnKodeord sees the right one. OK
// stays enabled, and with empty edits NytKodeord then returns nothing.
CSikkerhed::CSikkerhed(std::string stored) : m_stored(std::move(stored))
{
    Tilstand& t = m_tilstand;
    if (!m_stored.empty())
    {
        t.beskyt = true;
        t.beskytEnabled = false;
        t.kodeordEnabled = true;
        t.fokus = Fokus::Kodeord;
    }
}

void CSikkerhed::OnKodeord(const std::string& kodeord)
{
    // Only the right current password opens the way to a new one or to removal.
    const bool right = kodeord == m_stored;
    // Set both ways on every change, so altering a correct password locks the controls again.
    m_tilstand.nytEnabled = right;
    m_tilstand.gentagEnabled = right;
    m_tilstand.beskytEnabled = right;
    m_tilstand.fokus = Fokus::Standard;
}

void CSikkerhed::OnBeskyt(bool beskyt)
{
    Tilstand& t = m_tilstand;
    t.beskyt = beskyt;
    if (beskyt)
    {
        // OK stays off until OnNytKodeord finds two equal entries. With a stored password the
        // current one must be typed first; without one the new password can be entered at once.
        t.okEnabled = false;
        const bool stored = !m_stored.empty();
        t.kodeordEnabled = stored;
        t.nytEnabled = !stored;
        t.gentagEnabled = !stored;
        t.fokus = stored ? Fokus::Kodeord : Fokus::NytKodeord;
        return;
    }
    // OK needs no text here: it removes the stored password, or changes nothing if there was none.
    t.okEnabled = true;
    t.kodeordEnabled = t.nytEnabled = t.gentagEnabled = false;
    t.beskytEnabled = true;
    t.fokus = Fokus::Beskyt;
}

void CSikkerhed::OnNytKodeord(const std::string& nyt, const std::string& gentag)
{
    // A password of exactly 14 characters is still accepted.
    m_tilstand.okEnabled =
        !nyt.empty() && nyt == gentag && platform::text::Length(nyt) <= kMaxLaengde;
    m_tilstand.fokus = Fokus::Standard;
}

std::optional<std::string> CSikkerhed::NytKodeord(const std::string& nyt,
                                                  const std::string& gentag) const
{
    // A matching pair takes precedence over the box. The length is not tested here, as okEnabled
    // already depends on it.
    if (!nyt.empty() && nyt == gentag)
        return nyt;
    // An empty string is a request to remove the password, unlike nullopt, which leaves the
    // database alone.
    if (!m_tilstand.beskyt && !m_stored.empty())
        return std::string();
    return std::nullopt;
}

bool CSikkerhed::Anvend(CLoenDatabase& database, const std::string& nyt)
{
    const platform::db::CAendring aendringsnavn("CSikkerhed::Anvend", platform::db::kUdenSkaerm);
    const skrivefejl::CSkrivning skrivning(database.GetDatabase());
    int fejl = 0;
    try
    {
        fejl = database.ChangePassword(database.GetName(), m_stored, nyt);
    }
    catch (const std::exception&)
    {
        // Turns an exception into an error number, so that thrown and returned failures share the
        // handling below.
        fejl = platform::db::jet::kGeneral;
    }
    if (fejl != 0)
    {
        // Another user holding the file open is this change's own refusal; any other
        // failure is told with the engine's cause.
        const std::string tekst = platform::text::Format(
            "Kodeordet kunne ikke ændres (fejl %d). Databasen har stadig det hidtidige kodeord.",
            fejl);
        platform::ui::Error(
            fejl == platform::db::jet::kOpenedExclusively
                ? tekst + "\nAlle andre brugere skal lukke Mirvandtal, før kodeordet kan ændres."
                : skrivning.Tekst(tekst));
        return false;
    }
    // Updated only after success, because ChangePassword needs the password the database really
    // has: after a refusal, a new attempt still sends the old one.
    m_stored = nyt;
    return true;
}
