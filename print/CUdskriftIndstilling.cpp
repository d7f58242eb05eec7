/*
 * Keeps a working copy of the print settings: font, margins and positions once, and a letterhead
 * set for the general settings and for each listed company. The constructor fills it from
 * CSettings, IsChanged compares it with what is stored there, and Apply writes it back to the
 * settings object. The two lists are built in step, so that one index names the same company in
 * both, with index 0 for the general settings. The rest finds a readable picture file, words the
 * error when there is none, and turns the settings into those the report writer takes.
 */
#include "print/CUdskriftIndstilling.h"

#include "data/CSettings.h"
#include "data/Filer.h"
#include "data/Firmaliste.h"
#include "data/Numre.h"
#include "platform/image/CImage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

CUdskriftIndstilling::CUdskriftIndstilling(CSettings& settings, CLoenDatabase* db)
    : m_settings(settings)
{
    skrifttype = settings.sFontName;
    skriftstoerrelse = settings.iFontPointSize;
    topmargin = settings.iTopMargin;
    bundmargin = settings.iBottomMargin;
    venstremargin = settings.iLeftMargin;
    hoejremargin = settings.iRightMargin;
    rudevenstre = settings.iXRude;
    rudetop = settings.iYRude;
    foldestreg = settings.iFoldestreg;

    m_listTexts.push_back("Generelle indstillinger");
    m_sets.push_back(FromSettings(settings));
    // When the company list cannot be read, only the general entry is offered.
    const auto firmaer = LaesFirmaliste(db);
    if (!firmaer)
        return;
    for (const FirmaNavn& firma : *firmaer)
    {
        m_listTexts.push_back(numre::FormatSeNr(firma.seNr) + "  " + firma.navn);
        // Every listed company has a working copy, so that list and copies stay
        // aligned also for a company that has no settings entry yet.
        BrevhovedSet set;
        set.seNr = firma.seNr;
        // The set is added before it is filled, because Stored looks up the company number in
        // m_sets at that index.
        m_sets.push_back(set);
        m_sets.back() = Stored(m_sets.size() - 1);
    }
}

int CUdskriftIndstilling::ClampFontSize(int points)
{
    return std::clamp(points, kMinSkrift, kMaxSkrift);
}

// Tries a display form of the path first and the given path second, and returns the first that
// loads as a picture, or an empty string when neither does.
std::string CUdskriftIndstilling::ChooseBilledfil(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty())
    {
        extension.erase(0, 1);
    }
    // A path with a blank after its first character is taken as it stands; any other is passed
    // through GetVisningsSti.
    std::string display = path.find(' ', 1) != std::string::npos
                              ? path
                              : filer::GetVisningsSti(path, "");
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    const std::string suffix = "." + lower(extension);
    // Puts the extension back if the display form lacks it, ignoring case: "logo" for "logo.PNG"
    // becomes "logo.PNG", while "LOGO.png" is left alone. The size test comes first so that the
    // subtraction cannot wrap around.
    if (!extension.empty() &&
        (display.size() < suffix.size() ||
         lower(display.substr(display.size() - suffix.size())) != suffix))
    {
        display += "." + extension;
    }
    for (const std::string& candidate : {display, path})
    {
        platform::image::CImage image;
        if (image.Load(candidate))
        {
            return candidate;
        }
    }
    return {};
}

std::string CUdskriftIndstilling::BilledfilFejl(const std::string& path)
{
    namespace image = platform::image;
    const std::string navn = std::filesystem::path(path).filename().string();
    const std::string endelse = std::filesystem::path(path).extension().string();
    const image::Format format = image::FormatOfFile(path);
    // The extension decides only when FormatOfFile answers Unknown. The test for an empty
    // extension is needed because substr(1) on an empty string throws.
    if (format == image::Format::Gif
        || (format == image::Format::Unknown
            && image::FormatFromExtension(endelse.empty() ? endelse : endelse.substr(1))
                   == image::Format::Gif))
        return "Billedet \"" + navn + "\" er et GIF-billede, og GIF-billeder kan programmet "
               "ikke læse.\nGem billedet som PNG eller JPEG, og vælg det igen.";
    return "Filen \"" + navn + "\" kan ikke læses som et billede.\nVælg et billede i formatet "
           "PNG, JPEG, TIFF, JPEG-2000 eller BMP (ukomprimeret).";
}

BrevhovedSet CUdskriftIndstilling::FromSettings(const CSettings& s)
{
    // The empty company number marks the general set. The values are given by position here and in
    // FromFirma, so both must follow the member order of BrevhovedSet.
    return {"", s.iBrevhoved, s.sBilledfil, s.iBilledX, s.iBilledY, s.iBilledBredde,
            s.bFjernBillede};
}

BrevhovedSet CUdskriftIndstilling::FromFirma(const CFirmaSettings& f)
{
    return {f.sSeNr, f.iBrevhoved, f.sBilledfil, f.iBilledX, f.iBilledY, f.iBilledBredde,
            f.bFjernBillede};
}

// What the settings hold now for entry i, which must be a valid index. A company without an entry
// gives the values of a fresh CFirmaSettings, so an untouched working copy compares equal and does
// not count as a change.
BrevhovedSet CUdskriftIndstilling::Stored(std::size_t i) const
{
    if (i == 0)
    {
        return FromSettings(m_settings);
    }
    const std::string& seNr = m_sets[i].seNr;
    const CFirmaSettings* firma = m_settings.FindFirma(seNr);
    return firma != nullptr ? FromFirma(*firma) : FromFirma(CFirmaSettings(seNr));
}

bool CUdskriftIndstilling::IsChanged() const
{
    if (skrifttype != m_settings.sFontName || skriftstoerrelse != m_settings.iFontPointSize ||
        topmargin != m_settings.iTopMargin || bundmargin != m_settings.iBottomMargin ||
        venstremargin != m_settings.iLeftMargin || hoejremargin != m_settings.iRightMargin ||
        rudevenstre != m_settings.iXRude || rudetop != m_settings.iYRude ||
        foldestreg != m_settings.iFoldestreg)
    {
        return true;
    }
    for (std::size_t i = 0; i < m_sets.size(); ++i)
    {
        if (!(m_sets[i] == Stored(i)))
        {
            return true;
        }
    }
    return false;
}

// Font, margins and positions are written unconditionally. After that, set 0 goes to the general
// settings and the others to their companies' entries.
void CUdskriftIndstilling::Apply()
{
    CSettings& s = m_settings;
    s.sFontName = skrifttype;
    s.iFontPointSize = skriftstoerrelse;
    s.iTopMargin = topmargin;
    s.iBottomMargin = bundmargin;
    s.iLeftMargin = venstremargin;
    s.iRightMargin = hoejremargin;
    s.iXRude = rudevenstre;
    s.iYRude = rudetop;
    s.iFoldestreg = foldestreg;
    for (std::size_t i = 0; i < m_sets.size(); ++i)
    {
        const BrevhovedSet& set = m_sets[i];
        if (i == 0)
        {
            s.iBrevhoved = set.brevhoved;
            s.sBilledfil = set.billedfil;
            s.iBilledX = set.billedvenstre;
            s.iBilledY = set.billedtop;
            s.iBilledBredde = set.billedbredde;
            s.bFjernBillede = set.billedskjul;
            continue;
        }
        CFirmaSettings* firma = s.FindFirma(set.seNr);
        if (firma == nullptr)
        {
            // A company without an entry gets one only if its set differs from the defaults, so
            // applying does not fill the settings with entries nobody changed. The comparison must
            // come before the new entry is added, since Stored would then find that one.
            if (set == Stored(i))
            {
                continue;
            }
            s.firmaer.push_back(std::make_unique<CFirmaSettings>(set.seNr));
            firma = s.firmaer.back().get();
        }
        firma->iBrevhoved = set.brevhoved;
        firma->sBilledfil = set.billedfil;
        firma->iBilledX = set.billedvenstre;
        firma->iBilledY = set.billedtop;
        firma->iBilledBredde = set.billedbredde;
        firma->bFjernBillede = set.billedskjul;
    }
}

// An empty font name or a size of 0 or less keeps the default from UdskriftSettings. Margins are
// copied as they are, since 0 is a usable margin.
UdskriftSettings MakeUdskriftSettings(const CSettings& settings)
{
    UdskriftSettings u;
    if (!settings.sFontName.empty())
    {
        u.skrifttype = settings.sFontName;
    }
    if (settings.iFontPointSize > 0)
    {
        u.skriftstoerrelse = settings.iFontPointSize;
    }
    u.topmargin = settings.iTopMargin;
    u.bundmargin = settings.iBottomMargin;
    u.venstremargin = settings.iLeftMargin;
    u.hoejremargin = settings.iRightMargin;
    return u;
}
