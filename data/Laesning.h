#pragma once

#include "data/CTabelDefinition.h"

#include "platform/db/CDaoException.h"
#include "platform/db/CVariant.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

class CTabel;

/// How a read through a table ended.
enum class Laeseudfald
{
    /// Opened, and every row asked for was read.
    Ok,
    /// Opened, but there was no row where one was asked for (Foerste only).
    IngenRaekke,
    /// The statement could not be opened (the table's own message was shown if asked).
    IkkeAabnet,
    /// The engine failed while rows were read; rows read before it stay read.
    Laesefejl
};

/// An open read of one statement through a table object (CTabel::Laes, LaesTabel).
/// Move-only; it closes the table's recordset when it ends, on every path, unless the
/// table has been opened again since (by a newer read or a write), whose recordset it leaves
/// alone; such a superseded read reads nothing more. An engine
/// failure while rows are read is kept as the read's outcome instead of being thrown,
/// so the caller decides, by the value, what the user is told.
class [[nodiscard]] CLaesning
{
public:
    CLaesning(CLaesning&& other) noexcept;
    CLaesning& operator=(CLaesning&& other) noexcept;
    CLaesning(const CLaesning&) = delete;
    CLaesning& operator=(const CLaesning&) = delete;
    ~CLaesning();

    /// Calls read(rs) for every row from the current one on. When read returns bool,
    /// false stops the walk (the outcome stays Ok). The outcome of the whole read.
    template <class F>
    Laeseudfald ForHver(F&& read);
    /// Calls read(rs) on the current row only: IngenRaekke when there is none.
    template <class F>
    Laeseudfald Foerste(F&& read);

    /// The outcome so far.
    Laeseudfald Udfald() const { return m_udfald; }
    /// True when the statement was opened and nothing failed so far.
    bool Ok() const { return m_udfald == Laeseudfald::Ok; }
    /// True when the statement was opened (even if reading failed later).
    bool Aabnet() const { return m_udfald != Laeseudfald::IkkeAabnet; }
    /// The engine's message of a read failure; empty otherwise.
    const std::string& Fejltekst() const { return m_fejltekst; }
    /// The open recordset, for a caller that needs it beyond ForHver/Foerste (only while
    /// Aabnet()). Engine calls on it throw as usual.
    CTabelRecordset& Recordset();

private:
    friend class CTabel;
    CLaesning(CTabel* tabel, std::uint64_t aabning, Laeseudfald udfald)
        : m_tabel(tabel), m_aabning(aabning), m_udfald(udfald)
    {
    }
    void Fejl(const platform::db::CDaoException& e);
    /// True when the table's open recordset is still this read's.
    bool Egen() const;
    /// Ok, or Laesefejl when the table has been opened again since this read.
    bool KanLaese();
    void Luk();

    CTabel* m_tabel;
    std::uint64_t m_aabning;
    Laeseudfald m_udfald;
    std::string m_fejltekst;
};

template <class F>
Laeseudfald CLaesning::ForHver(F&& read)
{
    if (!KanLaese())
        return m_udfald;
    try
    {
        for (CTabelRecordset& rs = Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            if constexpr (std::is_same_v<std::invoke_result_t<F&, CTabelRecordset&>, bool>)
            {
                if (!read(rs))
                    break;
            }
            else
            {
                read(rs);
            }
        }
    }
    catch (const platform::db::CDaoException& e)
    {
        Fejl(e);
    }
    return m_udfald;
}

template <class F>
Laeseudfald CLaesning::Foerste(F&& read)
{
    if (!KanLaese())
        return m_udfald;
    try
    {
        CTabelRecordset& rs = Recordset();
        if (rs.IsEOF())
            return Laeseudfald::IngenRaekke;
        read(rs);
    }
    catch (const platform::db::CDaoException& e)
    {
        Fejl(e);
    }
    return m_udfald;
}
