#pragma once

#include "data/CFirmaSettings.h"
#include "data/CSatsRegister.h"
#include "data/FeltArt.h"
#include "platform/DateTime.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// Reads the data files of the older DOS payroll program Kestrup: files in, values out. No
/// database.
namespace kestrup
{

/// The little-endian fields of one Kestrup file; a read past the end gives 0 or "".
class CFil
{
public:
    /// navn: the file as messages name it.
    explicit CFil(std::string bytes, std::string navn = {})
        : m_bytes(std::move(bytes)), m_navn(std::move(navn))
    {
    }

    std::size_t Size() const { return m_bytes.size(); }
    bool Has(std::size_t offset, std::size_t size) const { return offset + size <= Size(); }

    unsigned Byte(std::size_t offset) const;
    unsigned Uint16(std::size_t offset) const { return Byte(offset) | (Byte(offset + 1) << 8); }
    double Float(std::size_t offset) const;
    double Double(std::size_t offset) const;
    /// A number that is stored: as its field (art) takes it typed, an amount to the øre,
    /// else 0, the first such field kept for Fejl(). felt is the field's label in the
    /// message.
    double Float(std::size_t offset, const std::string& felt, const CFeltArt& art) const;
    double Double(std::size_t offset, const std::string& felt, const CFeltArt& art) const;
    unsigned Uint16(std::size_t offset, const std::string& felt, const CFeltArt& art) const;
    /// The first number read with its field's kind that it does not take: the file, the
    /// field, its byte, the value in Danish form and why; nothing while every one fitted.
    const std::optional<std::string>& Fejl() const { return m_fejl; }
    /// The field's bytes up to the first zero byte.
    std::string Raw(std::size_t offset, std::size_t width) const;
    /// A text in the DOS code page.
    std::string Oem(std::size_t offset, std::size_t width) const;
    /// A text taken byte for byte in the Windows code page.
    std::string Ansi(std::size_t offset, std::size_t width) const;
    /// uint16 year, byte month, byte day; no date when any is 0.
    platform::CDateTime Dato(std::size_t offset) const;

private:
    /// value when art takes it (within stoej, the noise of the file's number type), else 0
    /// with the field noted.
    double Kontroller(double value, double stoej, std::size_t offset, const std::string& felt,
                      const CFeltArt& art) const;

    std::string m_bytes;
    std::string m_navn;
    mutable std::optional<std::string> m_fejl;
};

/// True when s has min to max characters, all digits.
bool IsDigits(const std::string& s, std::size_t min, std::size_t max);
/// The file of that name in the folder, in any case of the name (the files come from DOS).
std::filesystem::path FindFile(const std::filesystem::path& path);
/// The file's bytes, found in any case of its name; nothing when it cannot be read.
std::optional<CFil> Open(const std::filesystem::path& path);

/// The range a field of a number takes when typed: amounts, counts of hours and
/// kilometres, and percentages, as the employee's pages take them.
namespace art
{
inline CFeltArt Beloeb() { return CFeltArt::Beloeb(); }
inline CFeltArt Antal() { return CFeltArt::Antal(-999999.99, 999999.99); }
inline CFeltArt Procent() { return CFeltArt::Procent(); }
/// The mileage rates as the rates dialog takes them.
inline CFeltArt Sats() { return CFeltArt::Beloeb(0, kMaxBeloeb); }
} // namespace art

/// The program-wide rates Kestrup keeps, as read.
struct Satser
{
    double amb_pct = 0;
    double sats_f_20_gl = 0;
    double sats_e_20_gl = 0;
    double feriepenge_pct = 0;
    double sh_pct = 0;
    CSatsTabel atp{};
};

/// True when the folder holds "FIRMAER.DAT", in any case of the name.
bool HasFirmaer(const std::filesystem::path& folder);
/// Reads the company's registration and account number; both empty without the file.
void ReadRegKonto(const std::filesystem::path& firmaMappe, std::string& regnr,
                  std::string& konto);
/// Adds the company's departments from "afdeling.dat", numbered from 1.
void ReadAfdelinger(const std::filesystem::path& firmaMappe, CFirmaSettings& firma);
/// Adds the company's addition and deduction accounts from "tilfra.bgf".
void ReadTilFra(const std::filesystem::path& firmaMappe, CFirmaSettings& firma);

/// What the program-wide files hold: the company keys, the keys left out, the rates and the
/// number of company slots.
class CLaeser
{
public:
    /// Reads "FIRMAER.DAT": slots, rates and company keys; false without the file, or when
    /// a percentage is not one of 0 to 100 or a mileage rate not one the rates dialog takes
    /// (GetFejl).
    [[nodiscard]] bool ReadFirmaer(const std::filesystem::path& folder);
    /// Reads the 13 ATP rates of "ATP_AUD.DAT"; false without the file, when it is short or
    /// when an amount is not one the rates dialog takes (GetFejl).
    [[nodiscard]] bool ReadAtpAud(const std::filesystem::path& folder);
    /// Why the last read of a file with a value out of its field's range failed.
    const std::optional<std::string>& GetFejl() const { return m_fejl; }

    const std::vector<std::string>& GetFirmaNoegler() const { return m_noegler; }
    const Satser& GetSatser() const { return m_satser; }
    /// Company keys that are not 8 digits: left out, never used as a folder name.
    const std::vector<std::string>& GetSprunget() const { return m_sprunget; }
    /// The companies "FIRMAER.DAT" counts but holds no key for, by their place; nothing
    /// when it holds every key.
    const std::optional<std::string>& GetUdenNoegle() const { return m_udenNoegle; }
    int GetPladser() const { return m_pladser; }

    /// Notes one more key left out, so the import's skips follow the reader's.
    void AddSprunget(std::string noegle) { m_sprunget.push_back(std::move(noegle)); }
    void ClearSprunget() { m_sprunget.clear(); }

private:
    std::vector<std::string> m_noegler;
    std::vector<std::string> m_sprunget;
    Satser m_satser;
    int m_pladser = 0;
    std::string m_hale;
    std::optional<std::string> m_udenNoegle;
    std::optional<std::string> m_fejl;
};

} // namespace kestrup
