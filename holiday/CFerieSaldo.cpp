#include "holiday/CFerieSaldo.h"

#include "employees/CFerieAar.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/CGemtFerieregnskabTabel.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <cassert>

using platform::CDateTime;

CFerieSaldo::CFerieSaldo(CLoenDatabase* database)
    : m_database(database),
      m_regnskab(std::make_unique<CFerieregnskabTabel>(database)),
      m_gemt(std::make_unique<CGemtFerieregnskabTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database)),
      m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_nedskriv(std::make_unique<CFerienedskrivTabel>(database)),
      m_vaerktoej(database)
{
}

CFerieSaldo::~CFerieSaldo() = default;

bool CFerieSaldo::ComputeSaldi(CFerieSaldoArray& lines)
{
    assert(m_medarbejder);
    lines.clear();
    return m_medarbejder->nyeste ? ComputeCurrent(lines) : ReadSnapshot(lines);
}

bool CFerieSaldo::ComputeCurrent(CFerieSaldoArray& lines, const CMedarbejderData* seneste)
{
    assert(m_medarbejder);
    const CMedarbejderData& m = *m_medarbejder;
    const CDateTime d = m.slutdato;
    const int aarNu = CFerieAar::GetOptjeningsaar(d);
    std::vector<int> aabne;
    CFerieAar::ListAabneOptjeningsaar(d, aabne);

    bool laest = true;
    if (CFerieAar::IsNyFerielovAar(aarNu))
    {
        for (int aar : aabne)
        {
            CFerieregnskabData optjent;
            CFerienedskrivArray nedskrivninger;
            CFerieregnskabData saldo;
            // A year whose balance could not be read is left out, as an old-act year is.
            if (!m_regnskab->ComputeSaldo(m.cpr_nr, m.se_nr, aar, *m_medarbejdere, *m_extra,
                                          *m_nedskriv, optjent, nedskrivninger, saldo, seneste))
            {
                laest = false;
                continue;
            }
            CFerieSaldoLinje line;
            line.cprnr = optjent.cpr_nr;
            line.senr = optjent.se_nr;
            line.aar = optjent.aar;
            line.slutdato = d;
            line.godtg = optjent.godtg;
            line.dage = optjent.dage;
            line.brutto = optjent.brutto;
            line.saldo_godtg = saldo.godtg;
            line.saldo_dage = saldo.dage;
            lines.push_back(line);
        }
        return laest;
    }

    // Old-act years and the freeze year keep their write-downs as ledger rows: the newest
    // row of each earlier open year is its line, and the running year is earned to date.
    for (std::size_t i = 0; i + 1 < aabne.size(); ++i)
    {
        // The year's statement that could not be opened has been told by its table.
        if (!m_regnskab->OpenAar(m.cpr_nr, m.se_nr, aabne[i]))
        {
            laest = false;
            continue;
        }
        CTabelCloser closer(*m_regnskab);
        try
        {
            if (m_regnskab->HasRows())
            {
                CFerieregnskabData row;
                CFerieregnskabTabel::ReadRow(row, m_regnskab->Recordset());
                CFerieSaldoLinje line;
                line.cprnr = row.cpr_nr;
                line.senr = row.se_nr;
                line.godtg = row.godtg;
                line.dage = row.dage;
                line.brutto = row.brutto;
                line.aar = aabne[i];
                line.slutdato = d;
                lines.push_back(line);
            }
        }
        catch (const platform::db::CDaoException&)
        {
            // The year's line is left out; a run keeps the cause and names it once.
            laesefejl::MeldTekst(m_database->GetDatabase(),
                                 platform::text::Format(
                                     "Ferieregnskabet for %d kunne ikke læses fra databasen.",
                                     aabne[i]));
            laest = false;
        }
    }

    // Whether the running year is held gross or net depends on the scheme: one that could
    // not be read leaves the line out rather than show it net.
    std::string udbetaler;
    if (!m_extra->GetFeriepengeUdbetaler(m.se_nr, m.cpr_nr, udbetaler))
        return false;
    CFerieSaldoLinje line;
    line.cprnr = m.cpr_nr;
    line.senr = m.se_nr;
    line.slutdato = d;
    line.aar = aarNu;
    CDateTime first;
    CDateTime last;
    CFerieAar::GetOptjeningsperiode(aarNu, first, last);
    line.dage = m_vaerktoej.GetOptjenteFeriedage(m, aarNu, first, d);
    if (udbetaler == "egen" && d >= CDateTime(2019, 9, 1))
    {
        line.godtg = m.feriepenge_til_dato;
        line.brutto = true;
    }
    else
        line.godtg = m.feriepes_til_dato;
    lines.push_back(line);
    return laest;
}

bool CFerieSaldo::ReadSnapshot(CFerieSaldoArray& lines)
{
    assert(m_medarbejder);
    const CMedarbejderData& m = *m_medarbejder;
    return m_gemt->SelectPeriode(m.se_nr, m.cpr_nr, m.slutdato, lines);
}

bool CFerieSaldo::SaveSnapshot(const CMedarbejderData* seneste)
{
    const platform::db::CAendring aendringsnavn("CFerieSaldo::SaveSnapshot", platform::db::kDel);
    assert(m_medarbejder);
    const CMedarbejderData& m = *m_medarbejder;
    if (!m.nyeste || !m.ferieregnskab_paa_loenafr)
        return true;
    CFerieSaldoArray lines;
    // A snapshot without a year's line would be stored as the period's balance.
    if (!ComputeCurrent(lines, seneste))
        return false;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    try
    {
        // The period's old lines go and the new ones come as one, so that a failure
        // leaves the snapshot as it was.
        platform::db::CTransaction transaction(m_database->GetDatabase());
        if (!m_gemt->DeletePeriode(m.cpr_nr, m.se_nr, m.slutdato))
            return false;
        for (const CFerieSaldoLinje& line : lines)
        {
            if (!m_gemt->WriteLine(line, true))
            {
                platform::ui::Warning(
                    skrivefejl::TabelTekst(skrivning, CGemtFerieregnskabTabel::kTableName));
                return false;
            }
        }
        transaction.Commit();
        return true;
    }
    catch (const platform::db::CDaoException&)
    {
        platform::ui::Warning(
            skrivefejl::TabelTekst(skrivning, CGemtFerieregnskabTabel::kTableName));
        return false;
    }
}
