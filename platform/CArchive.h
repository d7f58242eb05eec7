#pragma once

#include "platform/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

/// Raised by a loading archive when the bytes end early or do not fit the format.
class CArchiveException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The framework's archive format: a little-endian byte stream of integers, doubles,
/// length-prefixed Windows-1252 texts, counts and class records, where classes and objects
/// share one running number. A storing archive collects bytes in memory; a loading
/// archive reads from bytes and throws CArchiveException on bad or missing data.
class CArchive
{
public:
    /// A storing archive.
    CArchive();
    /// A loading archive over the given bytes.
    explicit CArchive(std::string bytes);

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    /// The bytes stored so far (storing) or being read (loading).
    const std::string& Bytes() const { return m_bytes; }
    /// Read position of a loading archive.
    std::size_t Position() const { return m_pos; }
    /// Storing: from now on, appends to ends the position after each value written (a
    /// text, a date, a count or a class announcement is one value), so that two streams of
    /// one layout can be compared value by value. nullptr stops it.
    void RecordValueEnds(std::vector<std::size_t>* ends) { m_valueEnds = ends; }

    void WriteByte(std::uint8_t v);
    void WriteWord(std::uint16_t v);
    void WriteDWord(std::uint32_t v);
    void WriteInt(std::int32_t v) { WriteDWord(static_cast<std::uint32_t>(v)); }
    /// A flag as a 4-byte integer, 0 or 1.
    void WriteBool(bool v) { WriteInt(v ? 1 : 0); }
    void WriteDouble(double v);
    /// Status (4 bytes: 0 valid, 1 invalid, 2 null), then the day number as a double.
    void WriteDate(const CDateTime& v);
    /// A UTF-8 text written in Windows-1252 with its length prefix; characters without a
    /// Windows-1252 form become their base letter or a blank (text::ToCp1252).
    void WriteString(std::string_view utf8);
    /// A list count: 2 bytes, or 0xFFFF and 4 bytes from 0xFFFF up.
    void WriteCount(std::size_t count);
    /// Announces a new object of the class: the class record the first time the class is
    /// written, afterwards a reference to that record.
    void WriteObjectClass(const std::string& className, std::uint16_t schema);

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDWord();
    std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadDWord()); }
    /// Any non-zero integer reads as true.
    bool ReadBool() { return ReadInt() != 0; }
    double ReadDouble();
    CDateTime ReadDate();
    /// A text in UTF-8; also accepts the double-byte form.
    std::string ReadString();
    std::size_t ReadCount();
    /// Reads the announcement of a new object and returns its class name (and schema).
    /// An empty reference, a reference to an object read before, a reference that names
    /// no class and a class name of 64 characters or more are refused.
    std::string ReadObjectClass(std::uint16_t* schema = nullptr);

    /// Writes or reads one value, as the archive's direction says.
    void Transfer(std::int32_t& v);
    void Transfer(bool& v);
    void Transfer(double& v);
    void Transfer(CDateTime& v);
    void Transfer(std::string& v);

private:
    /// Marks the end of one value when the outermost write returns.
    class CValueScope
    {
    public:
        explicit CValueScope(CArchive& ar) : m_ar(ar) { ++m_ar.m_depth; }
        ~CValueScope()
        {
            if (--m_ar.m_depth == 0 && m_ar.m_valueEnds != nullptr)
                m_ar.m_valueEnds->push_back(m_ar.m_bytes.size());
        }
        CValueScope(const CValueScope&) = delete;
        CValueScope& operator=(const CValueScope&) = delete;

    private:
        CArchive& m_ar;
    };

    void Need(std::size_t n) const;
    void WriteRaw(const void* data, std::size_t n);
    std::string ReadRaw(std::size_t n);
    std::size_t ReadLength();

    bool m_storing;
    std::string m_bytes;
    std::size_t m_pos = 0;
    /// Running number of the last class or object; classes and objects share it.
    std::uint32_t m_count = 0;
    /// Storing: the number of each class written.
    std::map<std::string, std::uint32_t, std::less<>> m_storedClasses;
    /// Loading: entry n is the class name of number n, or empty for an object.
    std::vector<std::string> m_loaded;
    std::vector<std::size_t>* m_valueEnds = nullptr;
    int m_depth = 0;
};

} // namespace platform
