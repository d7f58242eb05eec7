#pragma once

#include <functional>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;

/// The rules of the reporting setup dialog: who reports, for LetLøn or eIndkomst.
class CLetOpsaetning
{
public:
    CLetOpsaetning(CLoenDatabase* database, CSettings* settings, bool bLet,
                   std::function<void()> gemIndstillinger);

    std::string GetTitel() const { return m_bLet ? "LetLøn opsætning" : "eIndkomst opsætning"; }
    /// The active companies: SE number in display form, two blanks, name; sorted.
    const std::vector<std::string>& GetFirmaer() const { return m_firmaer; }
    /// The text the combo box starts with: the matching entry, or the stored number.
    std::string GetStartTekst() const;
    bool GetFlereFirmaer() const;

    /// Stores the number (its first eight digits) and the flag. False, after the message
    /// "SE-nummeret skal bestå af otte cifre!", when fewer than eight digits were given.
    bool Ok(const std::string& tekst, bool flereFirmaer);

private:
    CSettings* m_settings;
    bool m_bLet;
    std::function<void()> m_gemIndstillinger;
    std::vector<std::string> m_firmaer;
};
