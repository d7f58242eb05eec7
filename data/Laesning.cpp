/*
 * Ties a read to its table by the opening number in m_aabning: while the table still reports that
 * number, the recordset is this read's own and may be read and closed.
 */
#include "data/Laesning.h"

#include "data/CTabel.h"

CLaesning::CLaesning(CLaesning&& other) noexcept
    : m_tabel(std::exchange(other.m_tabel, nullptr)), m_aabning(other.m_aabning),
      m_udfald(other.m_udfald),
      m_fejltekst(std::move(other.m_fejltekst))
{
}

CLaesning& CLaesning::operator=(CLaesning&& other) noexcept
{
    if (this != &other)
    {
        // The read held so far must be closed first, since the next lines overwrite the pointer
        // and number that find it.
        Luk();
        m_tabel = std::exchange(other.m_tabel, nullptr);
        m_aabning = other.m_aabning;
        m_udfald = other.m_udfald;
        m_fejltekst = std::move(other.m_fejltekst);
    }
    return *this;
}

CLaesning::~CLaesning()
{
    Luk();
}

CTabelRecordset& CLaesning::Recordset()
{
    return m_tabel->Recordset();
}

void CLaesning::Fejl(const platform::db::CDaoException& e)
{
    m_udfald = Laeseudfald::Laesefejl;
    m_fejltekst = e.what();
}

bool CLaesning::Egen() const
{
    return m_tabel && m_tabel->Aabning() == m_aabning;
}

bool CLaesning::KanLaese()
{
    // Only an outcome of Ok is changed, so an earlier engine message is kept.
    if (m_udfald == Laeseudfald::Ok && !Egen())
    {
        m_udfald = Laeseudfald::Laesefejl;
        m_fejltekst = "Tabellen er åbnet igen, siden læsningen begyndte.";
    }
    return m_udfald == Laeseudfald::Ok;
}

void CLaesning::Luk()
{
    if (Egen())
        m_tabel->CloseIfOpen();
    // With no table left, a second Luk does nothing.
    m_tabel = nullptr;
}
