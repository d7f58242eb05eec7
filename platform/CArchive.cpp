/*
 * Turns values into the archive's byte stream and back, with each Write method mirrored by a Read
 * method that must consume exactly the same bytes. Writes append to m_bytes, while reads move
 * m_pos forward after Need has checked that enough bytes remain. Nothing in the stream names the
 * type of a plain value, so the reader must ask for values in the order they were written. Classes
 * and objects draw from one running number, which both directions have to advance in step for
 * class references to resolve.
 */
#include "platform/CArchive.h"

#include "platform/Text.h"

#include <bit>
#include <cstring>

// Numbers are copied between memory and stream without swapping bytes, so a big-endian build would
// read and write another format.
static_assert(std::endian::native == std::endian::little, "the archive is little-endian");

namespace platform
{

namespace
{

// An object starts with a 16-bit tag: 0xFFFF announces a new class, the high bit plus a number
// refers to a known class, and 0x7FFF says that a 32-bit tag follows.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
constexpr std::size_t kMaxClassName = 64;

// UTF-16LE bytes as UTF-8; unpaired surrogates become '?'.
std::string Utf16ToUtf8(const std::string& raw)
{
    std::string out;
    const std::size_t units = raw.size() / 2;
    auto unit = [&raw](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(raw[2 * i]))
               | static_cast<std::uint32_t>(static_cast<unsigned char>(raw[2 * i + 1])) << 8;
    };
    for (std::size_t i = 0; i < units; ++i)
    {
        std::uint32_t cp = unit(i);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00
            && unit(i + 1) < 0xE000)
        {
            // Joins a surrogate pair into one code point: 0xD83D 0xDE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600. The extra step of i skips the second half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        }
        else if (cp >= 0xD800 && cp < 0xE000)
        {
            cp = '?';
        }
        text::AppendUtf8(out, cp);
    }
    return out;
}

} // namespace

CArchive::CArchive() : m_storing(true)
{
}

CArchive::CArchive(std::string bytes) : m_storing(false), m_bytes(std::move(bytes))
{
    m_loaded.emplace_back(); // number 0 is the empty reference
}

void CArchive::WriteRaw(const void* data, std::size_t n)
{
    m_bytes.append(static_cast<const char*>(data), n);
}

void CArchive::WriteByte(std::uint8_t v)
{
    const CValueScope value(*this);
    WriteRaw(&v, 1);
}

void CArchive::WriteWord(std::uint16_t v)
{
    const CValueScope value(*this);
    WriteRaw(&v, 2);
}

void CArchive::WriteDWord(std::uint32_t v)
{
    const CValueScope value(*this);
    WriteRaw(&v, 4);
}

void CArchive::WriteDouble(double v)
{
    const CValueScope value(*this);
    WriteRaw(&v, 8);
}

void CArchive::WriteDate(const CDateTime& v)
{
    // The two writes below open scopes of their own, but m_depth only returns to 0 when this one
    // ends, so a date records a single end position.
    const CValueScope value(*this);
    WriteInt(static_cast<std::int32_t>(v.GetStatus()));
    WriteDouble(v.GetOleDate());
}

void CArchive::WriteString(std::string_view utf8)
{
    const CValueScope value(*this);
    const std::string bytes = text::ToCp1252(utf8).bytes;
    // The prefix counts converted bytes, not the bytes of the UTF-8 input: "ø" has two bytes there
    // but is written with length 1.
    const std::size_t n = bytes.size();
    // A length up to 254 takes one byte; 255 is written as 0xFF and the word 255.
    if (n < 0xFF)
    {
        WriteByte(static_cast<std::uint8_t>(n));
    }
    else
    {
        WriteByte(0xFF);
        // The word 0xFFFE is kept free as the double-byte marker, so a text of 65534 bytes already
        // takes the four-byte length.
        if (n < 0xFFFE)
        {
            WriteWord(static_cast<std::uint16_t>(n));
        }
        else
        {
            WriteWord(0xFFFF);
            WriteDWord(static_cast<std::uint32_t>(n));
        }
    }
    WriteRaw(bytes.data(), n);
}

void CArchive::WriteCount(std::size_t count)
{
    const CValueScope value(*this);
    if (count < 0xFFFF)
    {
        WriteWord(static_cast<std::uint16_t>(count));
    }
    else
    {
        WriteWord(0xFFFF);
        WriteDWord(static_cast<std::uint32_t>(count));
    }
}

void CArchive::WriteObjectClass(const std::string& className, std::uint16_t schema)
{
    const CValueScope value(*this);
    if (auto it = m_storedClasses.find(className); it != m_storedClasses.end())
    {
        // From 0x7FFF up a number no longer fits beside the class bit: 0x8000 | 0x7FFF would be
        // 0xFFFF, the tag of a new class.
        if (it->second < kBigObjectTag)
        {
            WriteWord(static_cast<std::uint16_t>(kClassTag | it->second));
        }
        else
        {
            WriteWord(kBigObjectTag);
            WriteDWord(kBigClassTag | it->second);
        }
    }
    else
    {
        WriteWord(kNewClassTag);
        WriteWord(schema);
        WriteWord(static_cast<std::uint16_t>(className.size()));
        WriteRaw(className.data(), className.size());
        // The class takes a number before its object does. The first object of a first class uses
        // 1 for the class and 2 for itself; a second object of it is written as 0x8001 and becomes
        // number 3.
        m_storedClasses.emplace(className, ++m_count);
    }
    ++m_count; // the object's own number
}

void CArchive::Need(std::size_t n) const
{
    // Compares with the bytes left, because m_pos + n could wrap for a huge n; m_pos never passes
    // the size.
    if (m_bytes.size() - m_pos < n)
        throw CArchiveException("archive ends early");
}

std::string CArchive::ReadRaw(std::size_t n)
{
    Need(n);
    std::string out = m_bytes.substr(m_pos, n);
    m_pos += n;
    return out;
}

std::uint8_t CArchive::ReadByte()
{
    Need(1);
    return static_cast<std::uint8_t>(m_bytes[m_pos++]);
}

std::uint16_t CArchive::ReadWord()
{
    Need(2);
    std::uint16_t v;
    // memcpy, since the position in the stream need not be aligned for the type.
    std::memcpy(&v, m_bytes.data() + m_pos, 2);
    m_pos += 2;
    return v;
}

std::uint32_t CArchive::ReadDWord()
{
    Need(4);
    std::uint32_t v;
    std::memcpy(&v, m_bytes.data() + m_pos, 4);
    m_pos += 4;
    return v;
}

double CArchive::ReadDouble()
{
    Need(8);
    double v;
    std::memcpy(&v, m_bytes.data() + m_pos, 8);
    m_pos += 8;
    return v;
}

CDateTime CArchive::ReadDate()
{
    const std::int32_t status = ReadInt();
    CDateTime v(ReadDouble());
    // Any status other than 0 and 2 loads as Invalid. With status 0 the verdict of the constructor
    // stands, so a day number out of range is Invalid too.
    if (status == 2)
        v.SetStatus(CDateTime::Status::Null);
    else if (status != 0)
        v.SetStatus(CDateTime::Status::Invalid);
    return v;
}

std::size_t CArchive::ReadLength()
{
    const std::uint8_t b = ReadByte();
    if (b < 0xFF)
        return b;
    const std::uint16_t w = ReadWord();
    if (w < 0xFFFE)
        return w;
    // The marker belongs only at the start of a text, where ReadString consumes it before asking
    // for the length.
    if (w == 0xFFFE)
        throw CArchiveException("misplaced double-byte text marker");
    return ReadDWord();
}

std::string CArchive::ReadString()
{
    // The double-byte form: 0xFF, 0xFFFE, then the length prefix again and two bytes per
    // character.
    if (m_bytes.size() - m_pos >= 3 && static_cast<std::uint8_t>(m_bytes[m_pos]) == 0xFF
        && static_cast<std::uint8_t>(m_bytes[m_pos + 1]) == 0xFE
        && static_cast<std::uint8_t>(m_bytes[m_pos + 2]) == 0xFF)
    {
        // The three bytes were only peeked at until here, so an ordinary text still has its whole
        // prefix for ReadLength.
        m_pos += 3;
        const std::size_t n = ReadLength();
        // Halving the bytes left avoids 2 * n, which could wrap where size_t has 32 bits.
        if (n > (m_bytes.size() - m_pos) / 2)
            throw CArchiveException("archive ends early");
        // The program keeps 8-bit texts: what Windows-1252 cannot hold becomes its base letter
        // or a blank (text::ToCp1252).
        const std::string utf8 = Utf16ToUtf8(ReadRaw(2 * n));
        return text::FromCp1252(text::ToCp1252(utf8).bytes);
    }
    const std::size_t n = ReadLength();
    return text::FromCp1252(ReadRaw(n));
}

std::size_t CArchive::ReadCount()
{
    const std::uint16_t w = ReadWord();
    if (w != 0xFFFF)
        return w;
    return ReadDWord();
}

std::string CArchive::ReadObjectClass(std::uint16_t* schema)
{
    const std::uint16_t tag = ReadWord();
    if (tag == kNewClassTag)
    {
        const std::uint16_t classSchema = ReadWord();
        const std::uint16_t length = ReadWord();
        if (length == 0 || length >= kMaxClassName)
            throw CArchiveException("bad class name");
        std::string name = ReadRaw(length);
        // Two entries, the class name and an empty one for the object, match the two numbers that
        // WriteObjectClass uses up.
        m_loaded.push_back(name);
        m_loaded.emplace_back();
        m_count += 2;
        if (schema)
            *schema = classSchema;
        return name;
    }
    // Brings both forms to one 32-bit layout with the class flag in the top bit: 0x8001 becomes
    // 0x80000001.
    const std::uint32_t obTag = tag == kBigObjectTag
                                    ? ReadDWord()
                                    : (static_cast<std::uint32_t>(tag & kClassTag) << 16)
                                          | (tag & ~kClassTag & 0xFFFFu);
    // An empty reference or one to an object read before would put no object, or the
    // same object twice, into the caller's list.
    if (!(obTag & kBigClassTag))
        throw CArchiveException("reference to an object where a new object belongs");
    const std::uint32_t index = obTag & ~kBigClassTag;
    // An empty entry is the number of an object, or 0, and so cannot name a class.
    if (index == 0 || index >= m_loaded.size() || m_loaded[index].empty())
        throw CArchiveException("bad class reference");
    // The new object takes its number even though only its class is returned; otherwise later
    // references would be off by one.
    m_loaded.emplace_back();
    ++m_count;
    return m_loaded[index];
}

void CArchive::Transfer(std::int32_t& v)
{
    if (m_storing)
        WriteInt(v);
    else
        v = ReadInt();
}

void CArchive::Transfer(bool& v)
{
    if (m_storing)
        WriteBool(v);
    else
        v = ReadBool();
}

void CArchive::Transfer(double& v)
{
    if (m_storing)
        WriteDouble(v);
    else
        v = ReadDouble();
}

void CArchive::Transfer(CDateTime& v)
{
    if (m_storing)
        WriteDate(v);
    else
        v = ReadDate();
}

void CArchive::Transfer(std::string& v)
{
    if (m_storing)
        WriteString(v);
    else
        v = ReadString();
}

} // namespace platform
