/*
 * Answers the data layer's lookup of a valid tax card by asking the tax-card table and copying the
 * card's figures into the data layer's own value struct. InstallSkattekortOpslag hands over a
 * factory rather than an object, so each lookup is made for the database its caller passes.
 */
#include "employees/SkattekortOpslag.h"

#include "employees/CSkattekortTabel.h"

namespace employees
{

namespace
{
class CSkattekortOpslag : public data::services::ISkattekortOpslag
{
public:
    explicit CSkattekortOpslag(CLoenDatabase& db) : m_tabel(&db) {}

    bool FindValidCard(const std::string& seNr, const std::string& cprNr,
                       const platform::CDateTime& date,
                       data::services::SkattekortVaerdier& values) override
    {
        CSkattekortData card;
        // On a miss values is left untouched, so the result must be tested before values is read.
        if (!m_tabel.FindValidCard(seNr, cprNr, date, card))
            return false;
        values.type = card.type;
        values.traekprocent = card.traekpct;
        values.frikort = card.frikort;
        values.dagFradrag = card.dag;
        values.ugeFradrag = card.uge;
        values.fradrag14Dage = card._14dag;
        values.mdFradrag = card.md;
        return true;
    }

private:
    CSkattekortTabel m_tabel;
};
} // namespace

std::unique_ptr<data::services::ISkattekortOpslag> MakeSkattekortOpslag(CLoenDatabase& db)
{
    return std::make_unique<CSkattekortOpslag>(db);
}

void InstallSkattekortOpslag()
{
    data::services::SetSkattekortOpslagFactory(&MakeSkattekortOpslag);
}

} // namespace employees
