#include "employees/CForuddefTFLinje.h"

#include "data/CLoenDatabase.h"
#include "data/VistUdvalg.h"

namespace
{
CTfStockData IngenLinje()
{
    CTfStockData line;
    line.id = -1;
    line.persgrp = -1;
    line.kode = -1;
    return line;
}
} // namespace

CForuddefTFLinje::CForuddefTFLinje(CTfStockTabel& tabel) : m_tabel(tabel)
{
    Ingen();
}

void CForuddefTFLinje::Ingen()
{
    m_vist = {{}, IngenLinje()};
}

bool CForuddefTFLinje::Laes(int id)
{
    bool fundet = false;
    blik::Vist<CTfStockData> vist = blik::Vis(m_tabel.GetLoenDatabase()->GetDatabase(), [&] {
        CTfStockData line;
        fundet = m_tabel.ReadById(id, line);
        return line;
    });
    if (!fundet)
    {
        Ingen();
        return false;
    }
    m_vist = std::move(vist);
    return true;
}

Raekkeudfald CForuddefTFLinje::Gem(const CTfStockData& rettet)
{
    blik::Vist<CTfStockData> gemt{m_vist.blik, rettet};
    const Raekkeudfald udfald = m_tabel.GemRettet(m_vist.data, gemt.data, gemt.blik);
    // Stored, or refused for a field both changed: GemRettet gives the row as stored now with
    // the look it read it under, both shown from here on. A refusal leaves the row as stored
    // in place of the typing, which is how it is told from a failed write (the typing back).
    if (udfald == Raekkeudfald::Gjort
        || (udfald == Raekkeudfald::Fejlet && !gemt.data.Equals(rettet)))
        m_vist = std::move(gemt);
    return udfald;
}

Raekkeudfald CForuddefTFLinje::Slet()
{
    const VistUdvalg udvalg{CTfStockTabel::kTableName, "id = ?", {m_vist.data.id}, {},
                            m_vist.blik};
    const Raekkeudfald udfald = m_tabel.Delete(udvalg);
    if (udfald != Raekkeudfald::Fejlet)
        Ingen();
    return udfald;
}
