#pragma once

// A Kestrup data folder built byte by byte, for the tests and the benchmark of the DOS data
// import.
#include "data/CSettings.h"
#include "platform/FileIo.h"
#include "platform/Text.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestruptest
{

namespace fs = std::filesystem;

/// A Kestrup file built byte by byte.
class CBytes
{
public:
    explicit CBytes(std::size_t size) : m_bytes(size, '\0') {}
    CBytes& U16(std::size_t at, unsigned v)
    {
        m_bytes[at] = static_cast<char>(v & 0xff);
        m_bytes[at + 1] = static_cast<char>(v >> 8);
        return *this;
    }
    CBytes& Byte(std::size_t at, unsigned v)
    {
        m_bytes[at] = static_cast<char>(v);
        return *this;
    }
    CBytes& Float(std::size_t at, float v)
    {
        std::memcpy(&m_bytes[at], &v, 4);
        return *this;
    }
    CBytes& Double(std::size_t at, double v)
    {
        std::memcpy(&m_bytes[at], &v, 8);
        return *this;
    }
    /// Text in the DOS code page.
    CBytes& Text(std::size_t at, const std::string& utf8)
    {
        const std::string dos = platform::text::ToDos(utf8).bytes;
        m_bytes.replace(at, dos.size(), dos);
        return *this;
    }
    CBytes& Date(std::size_t at, int y, int m, int d)
    {
        return U16(at, static_cast<unsigned>(y)).Byte(at + 2, m).Byte(at + 3, d);
    }
    void Write(const fs::path& path) const
    {
        fs::create_directories(path.parent_path());
        if (!platform::file::WriteAllReplacing(path, m_bytes))
            throw std::runtime_error("kunne ikke skrive " + path.string());
    }

private:
    std::string m_bytes;
};

/// "FIRMAER.DAT" of that size naming the company keys, with AM-bidrag amPct %, holiday
/// pay 12.5 % and SH 4 %, and "ATP_AUD.DAT" (100, 101 ... 112).
inline void WriteFolder(const fs::path& kestrup, std::size_t firmaerSize,
                        const std::vector<std::string>& keys, float amPct = 8.0f)
{
    const std::size_t slots = firmaerSize <= 8000 ? 50 : 100;
    CBytes firmaer(firmaerSize);
    firmaer.U16(3, static_cast<unsigned>(keys.size())).Float(21, amPct).Float(33, 12.5f);
    firmaer.Float(37, 4.0f);
    for (std::size_t i = 0; i < keys.size(); ++i)
        firmaer.Text(41 + 100 * slots + 9 * i, keys[i]);
    firmaer.Write(kestrup / "FIRMAER.DAT");
    CBytes atp(13 * 4);
    for (std::size_t i = 0; i < 13; ++i)
        atp.Float(4 * i, static_cast<float>(100 + i));
    atp.Write(kestrup / "ATP_AUD.DAT");
}

/// The company's folder: master data naming the employees, three departments, one
/// further account mapping.
inline void WriteCompany(const fs::path& kestrup, const std::string& key,
                         const std::string& navn, const std::vector<std::string>& cprs)
{
    const fs::path k = kestrup / (key + ".VIR");
    CBytes info(4792);
    info.Text(0, navn).Text(144, "12345678").Text(4366 + 7 * 3, "2000");
    for (std::size_t i = 0; i < cprs.size(); ++i)
        info.Text(162 + 42 * i + 31, cprs[i]);
    info.U16(4362, static_cast<unsigned>(cprs.size()));
    info.Write(k / "firminfo.dat");
    CBytes afd(3 * 51);
    afd.Text(0, "Kontor").Text(51, "Værksted").Text(102, "Lager");
    afd.Write(k / "afdeling.dat");
    CBytes tilfra(36);
    tilfra.Text(0, "  2Bøder").Text(30, "  4711");
    tilfra.Write(k / "tilfra.bgf");
}

/// The employee's "LQNOPL.DAT" of that size: a period paid out on its last day, a name,
/// three named line slots;
/// fill changes it further.
inline void WriteEmployee(const fs::path& kestrup, const std::string& key,
                          const std::string& cpr, std::size_t size,
                          const std::function<void(CBytes&)>& fill = {})
{
    CBytes lq(size);
    lq.Date(519, 2026, 11, 1).Date(540, 2026, 11, 30).Date(561, 2026, 11, 30);
    lq.Text(100, "Søren Ø").Text(348, "123");
    lq.Text(573 + 29 * 9, "Tillæg").Double(3517 + 8 * 2, 500.0);
    lq.Text(573 + 29 * 0, "Timer").Double(2845, 2).Double(2853, 150).Double(2861, 300);
    lq.Text(573 + 29 * 1, "Nul");
    lq.Double(2845 + 24 * 2, 5).Text(573 + 29 * 30, "").Byte(4137, 17).Byte(4138, 16);
    if (fill)
        fill(lq);
    lq.Write(kestrup / (key + ".VIR") / (cpr.substr(0, 8) + "." + cpr.substr(8)) / "LQNOPL.DAT");
}

/// The departments of the company's settings entry, by name; {"-"} when it has no entry.
inline std::vector<std::string> Afdelinger(const CSettings& settings, const std::string& seNr)
{
    const CFirmaSettings* firma = settings.FindFirma(seNr);
    if (firma == nullptr)
        return {"-"};
    std::vector<std::string> navne;
    for (const auto& afd : firma->afdelinger)
        navne.push_back(afd->navn);
    return navne;
}

} // namespace kestruptest
