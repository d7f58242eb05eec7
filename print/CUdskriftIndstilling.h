#pragma once

#include "print/UdskriftSettings.h"

#include <string>
#include <vector>

class CFirmaSettings;
class CLoenDatabase;
class CSettings;

/// One letterhead-and-picture set: the general one or a company's own.
struct BrevhovedSet
{
    /// The company's SE number; "" for the general set.
    std::string seNr;
    int brevhoved = 0;
    std::string billedfil;
    int billedvenstre = 0;
    int billedtop = 0;
    int billedbredde = 0;
    bool billedskjul = false;

    bool operator==(const BrevhovedSet&) const = default;
};

/// The print settings as the print settings dialog edits them: the font, margins,
/// window-envelope position and fold line, and working copies of the general and each
/// active company's letterhead-and-picture set. Nothing reaches the settings before
/// Apply().
class CUdskriftIndstilling
{
public:
    static constexpr int kMinSkrift = 8;
    static constexpr int kMaxSkrift = 24;

    /// Reads the settings and the active companies (by name) from the company table.
    CUdskriftIndstilling(CSettings& settings, CLoenDatabase* db);

    /// Holds a chosen font size to 8..24 points.
    static int ClampFontSize(int points);
    /// The picture file the edit receives for a chosen path: the path with its
    /// extension made visible, else the path itself, whichever loads as a picture;
    /// "" when neither does.
    static std::string ChooseBilledfil(const std::string& path);
    /// What the user is told when ChooseBilledfil found no picture in the file: it is a
    /// GIF picture, or it does not load as a picture at all.
    static std::string BilledfilFejl(const std::string& path);

    /// "Generelle indstillinger", then "12 34 56 78  Navn" for each company.
    const std::vector<std::string>& GetListTexts() const { return m_listTexts; }
    /// Entry i of the list; entry 0 is the general set.
    BrevhovedSet& Set(std::size_t i) { return m_sets.at(i); }
    std::size_t GetSetCount() const { return m_sets.size(); }

    /// True when anything differs from the settings.
    bool IsChanged() const;
    /// Writes everything into the settings (a company without an entry gets one when its
    /// set was changed); the caller saves the settings file.
    void Apply();

    std::string skrifttype;
    int skriftstoerrelse = 12;
    int topmargin = 0;
    int bundmargin = 0;
    int venstremargin = 0;
    int hoejremargin = 0;
    int rudevenstre = 0;
    int rudetop = 0;
    int foldestreg = 0;

private:
    static BrevhovedSet FromSettings(const CSettings& s);
    static BrevhovedSet FromFirma(const CFirmaSettings& f);
    /// The settings' set for entry i, or the defaults of a company without an entry.
    BrevhovedSet Stored(std::size_t i) const;

    CSettings& m_settings;
    std::vector<std::string> m_listTexts;
    std::vector<BrevhovedSet> m_sets;
};

/// The print settings the report writer reads, from the settings object.
UdskriftSettings MakeUdskriftSettings(const CSettings& settings);
