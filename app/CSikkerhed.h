#pragma once

#include <optional>
#include <string>

class CLoenDatabase;

/// The rules of the security dialog, which sets, changes or removes the database password:
/// which of its controls are enabled and what OK does. Passwords compare exactly.
class CSikkerhed
{
public:
    /// The longest password OK accepts, in characters.
    static constexpr std::size_t kMaxLaengde = 14;

    /// Where the focus goes after a step. Only the opening and the protect box move it:
    /// a step that moves nothing says Standard (at the opening, the dialog's own default),
    /// since GTK selects the whole text of an edit given the focus and the next key would
    /// replace it.
    enum class Fokus
    {
        Standard,
        Kodeord,
        NytKodeord,
        Beskyt
    };

    /// What the controls show.
    struct Tilstand
    {
        bool beskyt = false;
        bool beskytEnabled = true;
        bool kodeordEnabled = false;
        bool nytEnabled = false;
        bool gentagEnabled = false;
        bool okEnabled = true;
        Fokus fokus = Fokus::Standard;
    };

    /// stored: the password the database has now ("" for none).
    explicit CSikkerhed(std::string stored);

    const Tilstand& GetTilstand() const { return m_tilstand; }

    /// The current-password edit changed.
    void OnKodeord(const std::string& kodeord);
    /// The protect box was clicked to this state; the three edits are emptied.
    void OnBeskyt(bool beskyt);
    /// The new-password or the repeat edit changed.
    void OnNytKodeord(const std::string& nyt, const std::string& gentag);

    /// The password OK gives the database ("" removes it), or nothing when OK changes
    /// nothing.
    std::optional<std::string> NytKodeord(const std::string& nyt,
                                          const std::string& gentag) const;

    /// Gives the open database the new password before anything is stored. False, after
    /// telling the user, when the database refused: it keeps its old password.
    bool Anvend(CLoenDatabase& database, const std::string& nyt);

private:
    std::string m_stored;
    Tilstand m_tilstand;
};
