#include "companies/KestrupFiler.h"

#include "data/CBeloebFormat.h"
#include "platform/FileIo.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fs = std::filesystem;

namespace kestrup
{

unsigned CFil::Byte(std::size_t offset) const
{
    return Has(offset, 1) ? static_cast<unsigned char>(m_bytes[offset]) : 0u;
}

double CFil::Float(std::size_t offset) const
{
    float value = 0;
    if (Has(offset, 4))
        std::memcpy(&value, m_bytes.data() + offset, 4);
    return value;
}

double CFil::Double(std::size_t offset) const
{
    double value = 0;
    if (Has(offset, 8))
        std::memcpy(&value, m_bytes.data() + offset, 8);
    return value;
}

namespace
{
/// The number as the file gives it: to the fewest decimals that lie within its number type's
/// noise (a float holds 100,01 as 100,010002136, and the folder's user typed 100,01).
std::string FilTal(double value, double stoej)
{
    if (std::isfinite(value))
        for (int decimaler = 0; decimaler <= 9; ++decimaler)
        {
            const double faktor = std::pow(10.0, decimaler);
            const double afrundet = std::round(value * faktor) / faktor;
            if (std::fabs(afrundet - value) <= stoej)
                return CFeltArt::TalTekst(afrundet);
        }
    return CFeltArt::TalTekst(value);
}
} // namespace

double CFil::Kontroller(double value, double stoej, std::size_t offset,
                        const std::string& felt, const CFeltArt& art) const
{
    // An amount is kept to the øre, as the program keeps every amount; any other number
    // is kept as its field takes it typed, or refused: a withholding rate of 38,5 is never
    // stored as 39. The noise of the file's number type is no decimal of its own (a float
    // holds 2,2 as 2,2000000477, which would otherwise carry into every amount computed
    // with it).
    if (art.GetSlags() == CFeltArt::Slags::Beloeb
        && art.GetDecimaler() == CBeloebFormat::kTastedeDecimaler)
        stoej = std::max(stoej, 0.005);
    // A damaged file holds infinities, 1e300 or bytes that were never a number: such a value
    // would be stored and computed with (NaN pay, 300-digit amounts in every export).
    const std::optional<std::string> afvisning = art.TalAfvisning(value, stoej);
    if (!afvisning)
        return art.Afrundet(value);
    if (!m_fejl)
        m_fejl = std::isfinite(value)
                     ? platform::text::Format(
                           "filen %s har værdien %s i feltet %s (byte %zu), men %s",
                           m_navn.c_str(), FilTal(value, stoej).c_str(), felt.c_str(),
                           offset, afvisning->c_str())
                     : platform::text::Format(
                           "filen %s har i feltet %s (byte %zu) en værdi, der ikke er et tal",
                           m_navn.c_str(), felt.c_str(), offset);
    return 0;
}

namespace
{
/// How far from its decimals a number of Kestrup may lie and still be that number: its
/// numbers went through floats, which keep 24 bits (also those it stores as doubles, where
/// 38 may stand as 38,0000001).
double FloatStoej(double value)
{
    return std::fabs(value) * 0x1p-23;
}
} // namespace

double CFil::Float(std::size_t offset, const std::string& felt, const CFeltArt& art) const
{
    const double value = Float(offset);
    return Kontroller(value, FloatStoej(value), offset, felt, art);
}

double CFil::Double(std::size_t offset, const std::string& felt, const CFeltArt& art) const
{
    const double value = Double(offset);
    return Kontroller(value, FloatStoej(value), offset, felt, art);
}

unsigned CFil::Uint16(std::size_t offset, const std::string& felt, const CFeltArt& art) const
{
    return static_cast<unsigned>(Kontroller(Uint16(offset), 0, offset, felt, art));
}

std::string CFil::Raw(std::size_t offset, std::size_t width) const
{
    if (offset >= Size())
        return {};
    std::string felt = m_bytes.substr(offset, width);
    return felt.substr(0, felt.find('\0'));
}

std::string CFil::Oem(std::size_t offset, std::size_t width) const
{
    return platform::text::FromDos(Raw(offset, width));
}

std::string CFil::Ansi(std::size_t offset, std::size_t width) const
{
    return platform::text::FromCp1252(Raw(offset, width));
}

platform::CDateTime CFil::Dato(std::size_t offset) const
{
    const int aar = static_cast<int>(Uint16(offset));
    const int md = static_cast<int>(Byte(offset + 2));
    const int dag = static_cast<int>(Byte(offset + 3));
    platform::CDateTime dato;
    // A month or day out of range gives no date rather than a wrong one.
    if (aar == 0 || md == 0 || dag == 0 || !dato.SetDate(aar, md, dag))
        return platform::CDateTime();
    return dato;
}

bool IsDigits(const std::string& s, std::size_t min, std::size_t max)
{
    return s.size() >= min && s.size() <= max &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

fs::path FindFile(const fs::path& path)
{
    std::error_code ec;
    if (fs::exists(path, ec) || !fs::is_directory(path.parent_path(), ec))
        return path;
    const std::string navn = platform::text::ToUpper(path.filename().string());
    for (const auto& entry : fs::directory_iterator(path.parent_path(), ec))
    {
        if (platform::text::ToUpper(entry.path().filename().string()) == navn)
            return entry.path();
    }
    return path;
}

std::optional<CFil> Open(const fs::path& path)
{
    const fs::path fundet = FindFile(path);
    auto bytes = platform::file::ReadAll(fundet);
    if (!bytes)
        return std::nullopt;
    return CFil(std::move(*bytes), fundet.string());
}

bool HasFirmaer(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_regular_file(FindFile(folder / "FIRMAER.DAT"), ec);
}

void ReadRegKonto(const fs::path& firmaMappe, std::string& regnr, std::string& konto)
{
    const auto fil = Open(firmaMappe / "regkonto.txt");
    regnr = fil ? fil->Ansi(0, 4) : std::string();
    konto = fil ? fil->Ansi(4, 10) : std::string();
}

void ReadAfdelinger(const fs::path& firmaMappe, CFirmaSettings& firma)
{
    const auto fil = Open(firmaMappe / "afdeling.dat");
    if (!fil)
        return;
    int nr = 1;
    for (std::size_t pos = 0; fil->Has(pos, 51); pos += 51)
        firma.afdelinger.push_back(std::make_unique<CAfdSettings>(nr++, fil->Oem(pos, 51)));
}

void ReadTilFra(const fs::path& firmaMappe, CFirmaSettings& firma)
{
    const auto fil = Open(firmaMappe / "tilfra.bgf");
    if (!fil)
        return;
    const auto trim = [](std::string s, bool left, bool right) {
        if (left)
            s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size()
                                                                      : s.find_first_not_of(' '));
        if (right)
            s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    for (std::size_t pos = 0; fil->Has(pos, 36); pos += 36)
    {
        const std::string tekst = trim(fil->Raw(pos, 30), true, false);
        int slags = !tekst.empty() && tekst[0] >= '0' && tekst[0] <= '9' ? tekst[0] - '0' : 0;
        // Kestrup numbers the deduction kinds the other way round.
        if (slags == 2 || slags == 3)
            slags = 5 - slags;
        const std::string navn = platform::text::FromDos(tekst.empty() ? tekst : tekst.substr(1));
        const std::string konto = trim(fil->Ansi(pos + 30, 6), true, true);
        firma.bogfkntnumre.push_back(std::make_unique<CBogfSettings>(slags, navn, "", konto, -1));
    }
}

bool CLaeser::ReadFirmaer(const fs::path& folder)
{
    m_fejl.reset();
    const auto fil = Open(folder / "FIRMAER.DAT");
    if (!fil)
        return false;
    m_pladser = fil->Size() <= 8000 ? 50 : 100;
    const std::size_t antal = fil->Uint16(3);
    m_satser.amb_pct = fil->Float(21, "Arbejdsmarkedsbidrags procent", art::Procent());
    m_satser.sats_f_20_gl = fil->Float(25, "Gamle satser, sats før 20.000 km", art::Sats());
    m_satser.sats_e_20_gl = fil->Float(29, "Gamle satser, sats efter 20.000 km", art::Sats());
    m_satser.feriepenge_pct = fil->Float(33, "Feriepenge procent", art::Procent());
    m_satser.sh_pct = fil->Float(37, "Søgnehelligdags procent", art::Procent());
    if (fil->Fejl())
    {
        m_fejl = fil->Fejl();
        return false;
    }
    // A company count above the number of slots takes only the slots there are.
    const std::size_t noegler = 41 + 100 * static_cast<std::size_t>(m_pladser);
    m_noegler.clear();
    m_udenNoegle.reset();
    std::size_t i = 0;
    for (; i < std::min<std::size_t>(antal, m_pladser) && fil->Has(noegler + 9 * i, 9); ++i)
    {
        // The key names the company's folder: anything but an SE number is left out.
        const std::string noegle = fil->Ansi(noegler + 9 * i, 9);
        if (IsDigits(noegle, 8, 8))
            m_noegler.push_back(noegle);
        else
            m_sprunget.push_back("Virksomhed " + noegle);
    }
    // The companies the file counts but holds no key for (it ends first, or counts more
    // than its slots) are left out, named by their place.
    if (i < antal)
        m_udenNoegle = i + 1 == antal
                           ? platform::text::Format("Virksomhed nr. %zu (FIRMAER.DAT)", antal)
                           : platform::text::Format("Virksomhed nr. %zu til %zu (FIRMAER.DAT)",
                                                    i + 1, antal);
    m_hale = fil->Ansi(noegler + 9 * static_cast<std::size_t>(m_pladser) + 14, 6);
    return true;
}

bool CLaeser::ReadAtpAud(const fs::path& folder)
{
    m_fejl.reset();
    const auto fil = Open(folder / "ATP_AUD.DAT");
    if (!fil || !fil->Has(0, 13 * 4))
        return false;
    for (std::size_t i = 0; i < 13; ++i)
        m_satser.atp[i] = fil->Float(4 * i, platform::text::Format("ATP-beløb %zu", i + 1),
                                     art::Beloeb());
    m_fejl = fil->Fejl();
    return !m_fejl;
}

} // namespace kestrup
