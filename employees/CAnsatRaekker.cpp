/*
 * Keeps the employee rows in list order beside a hash index from stored CPR number to first row,
 * and answers the list's questions about texts and positions. Set and Remove rebuild the index
 * because positions change, while Append only adds to it. SetNavn and SetMedarbNr leave it alone,
 * since they change neither the order nor the CPR numbers.
 */
#include "employees/CAnsatRaekker.h"

#include "data/Numre.h"

#include <utility>

namespace
{

// Scans the rows instead of using the index, which knows just the first row of a number. The
// positions returned ascend, and there are none when no row matches. change must not touch cprNr,
// as the index is not rebuilt afterwards.
template <typename Change>
std::vector<long> ChangeRows(std::vector<AnsatRaekke>& rows, const std::string& cprNr,
                             Change change)
{
    std::vector<long> changed;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].cprNr == cprNr)
        {
            change(rows[i]);
            changed.push_back(static_cast<long>(i));
        }
    return changed;
}

} // namespace

const std::array<AnsatKolonne, 3>& CAnsatRaekker::Kolonner()
{
    // The lambdas capture nothing, so they convert to the function pointer in AnsatKolonne.
    // Navngivet relies on column 0 being the CPR number and column 2 the name.
    static const std::array<AnsatKolonne, 3> kolonner = {{
        {"CPR-nr", 120, [](const AnsatRaekke& r) { return numre::FormatCprNr(r.cprNr); }},
        {"Medarb.nr", 110, [](const AnsatRaekke& r) { return r.medarbNr; }},
        {"Navn", 380, [](const AnsatRaekke& r) { return r.navn; }},
    }};
    return kolonner;
}

void CAnsatRaekker::Set(std::vector<AnsatRaekke> rows)
{
    m_rows = std::move(rows);
    BuildIndex();
}

std::string CAnsatRaekker::Tekst(long row, long kolonne) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size() || kolonne < 0
        || static_cast<std::size_t>(kolonne) >= Kolonner().size())
        return {};
    return Kolonner()[static_cast<std::size_t>(kolonne)].tekst(
        m_rows[static_cast<std::size_t>(row)]);
}

std::string CAnsatRaekker::Navngivet(long row) const
{
    // Without this test a missing row would give the two separating blanks instead of an empty
    // text.
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return {};
    return Tekst(row, 0) + "  " + Tekst(row, 2);
}

CAnsatRaekker::Deling CAnsatRaekker::Del(const std::vector<std::string>& valgte,
                                         const CAnsatRaekker& foer, const CAnsatRaekker& nu)
{
    Deling deling;
    for (const std::string& cpr : valgte)
    {
        // A number that foer does not know either adds an empty text to borte, so the two lists
        // together have as many entries as valgte.
        if (nu.Find(cpr) >= 0)
            deling.tilbage.push_back(cpr);
        else
            deling.borte.push_back(foer.Navngivet(foer.Find(cpr)));
    }
    return deling;
}

long CAnsatRaekker::Find(const std::string& cprNr) const
{
    const auto found = m_index.find(cprNr);
    return found != m_index.end() ? found->second : -1;
}

long CAnsatRaekker::Append(AnsatRaekke row)
{
    const long index = static_cast<long>(m_rows.size());
    // The key is taken before row is moved from. emplace keeps an existing entry, so a repeated
    // number still finds its first row.
    m_index.emplace(row.cprNr, index);
    m_rows.push_back(std::move(row));
    return index;
}

void CAnsatRaekker::Remove(std::size_t row)
{
    if (row >= m_rows.size())
        return;
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
    // Every later row moves up one.
    BuildIndex();
}

std::vector<long> CAnsatRaekker::SetNavn(const std::string& cprNr, const std::string& navn)
{
    return ChangeRows(m_rows, cprNr, [&navn](AnsatRaekke& r) { r.navn = navn; });
}

std::vector<long> CAnsatRaekker::SetMedarbNr(const std::string& cprNr,
                                             const std::string& medarbNr)
{
    return ChangeRows(m_rows, cprNr, [&medarbNr](AnsatRaekke& r) { r.medarbNr = medarbNr; });
}

void CAnsatRaekker::BuildIndex()
{
    m_index.clear();
    m_index.reserve(m_rows.size());
    // The first row of a number counts.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_index.emplace(m_rows[i].cprNr, static_cast<long>(i));
}
