#include "companies/CFirmaOplysninger.h"

#include "data/Antal.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

using platform::db::CVariant;
namespace ui = platform::ui;

namespace
{

struct Optaelling
{
    int anden = 0;
    int uden = 0;
};

/// Employees whose current scheme differs from the new one, and those without a scheme;
/// nothing when they could not all be counted (the user has been told).
std::optional<Optaelling> TaelOrdninger(CLoenDatabase* db, const std::string& seNr,
                                        const std::string& ordning)
{
    Optaelling antal;
    CMedarbejdereTabel medarbejdere(db);
    CMedarbejdereExtraTabel extra(db);
    // An extra row that could not be read is not one without a scheme: the failures are
    // kept and told once, with their cause.
    laesefejl::CKoersel koersel(db->GetDatabase());
    const Laeseudfald udfald =
        medarbejdere
            .Laes(medarbejdere.TableSql("select cpr_nr from %s where se_nr = ? and "
                                        "nyeste = -1 and stoppet = 0"),
                  {CVariant(seNr)})
            .ForHver([&](CTabelRecordset& rs) {
                CMedarbejdereExtraData data;
                if (!extra.ReadCurrent(seNr, rs.GetFieldValue("cpr_nr").AsText(), data))
                    ++antal.uden;
                else if (data.feriepengeUdbetaler != ordning)
                    ++antal.anden;
            });
    // Counts of some of the employees would ask about, or pass over, the wrong ones.
    if (udfald != Laeseudfald::Ok || koersel.Fejlet())
    {
        ui::Warning(laesefejl::KoerselTekst("Medarbejdernes feriepenge-ordninger kunne ikke "
                                            "læses. Intet er gemt.",
                                            koersel, db->GetDatabase(), {}));
        return std::nullopt;
    }
    return antal;
}

/// Gives every current employee the scheme, all or nothing (within the caller's transaction
/// too).
bool Opdater(CLoenDatabase* db, const std::string& seNr, const std::string& ordning,
             bool feriekort)
{
    const platform::db::CAendring aendringsnavn("Opdater", platform::db::kDel);
    try
    {
        platform::db::CTransaction transaction(db->GetDatabase());
        // An extra row that could not be read is not a missing one: adding one would give
        // the employee two. Any failed read keeps every employee as they were.
        const laesefejl::CFejlTaeller fejl(db->GetDatabase());
        CMedarbejdereTabel medarbejdere(db);
        CMedarbejdereExtraTabel extra(db);
        if (medarbejdere.OpenSql(
                medarbejdere.TableSql("select * from %s where se_nr = ? and nyeste = -1"),
                {CVariant(seNr)}, true)
            != 1)
        {
            return false;
        }
        bool ok = true;
        for (auto& rs = medarbejdere.Recordset(); ok && !rs.IsEOF(); rs.MoveNext())
        {
            CMedarbejderData medarbejder;
            medarbejdere.ReadRow(medarbejder, nullptr);
            CMedarbejdereExtraData data;
            const bool found = extra.ReadCurrent(seNr, medarbejder.cpr_nr, data);
            if (fejl.Fejlet())
            {
                ok = false;
                break;
            }
            if (found && data.feriepengeUdbetaler == ordning)
            {
                continue;
            }
            if (!found)
            {
                data.SetFromMedarbejder(medarbejder);
            }
            data.feriepengeUdbetaler = ordning;
            ok = extra.Save(data, !found);
        }
        medarbejdere.Close();
        if (!ok || fejl.Fejlet()
            || medarbejdere.ExecuteSql(medarbejdere.TableSql("update %s set feriekort = ? where "
                                                             "se_nr = ? and nyeste = -1"),
                                       {CVariant(feriekort), CVariant(seNr)})
                   != 1)
        {
            return false;
        }
        transaction.Commit();
        return true;
    }
    catch (const platform::db::CDaoException&)
    {
        return false;
    }
}

} // namespace

std::optional<bool> CFirmaOplysninger::AnsatteFoelger(const std::string& ordning)
{
    const std::optional<Optaelling> optalt = TaelOrdninger(m_db, m_seNr, ordning);
    if (!optalt)
        return std::nullopt;
    const Optaelling& antal = *optalt;
    if (antal.anden == 0 && antal.uden == 0)
        return false;
    std::string spoergsmaal;
    if (antal.anden > 0)
    {
        spoergsmaal += Antal(antal.anden, "medarbejder", "medarbejdere") +
                       " har en anden feriepenge-ordning end den angivne";
    }
    spoergsmaal += "\n";
    if (antal.uden > 0)
    {
        spoergsmaal += Antal(antal.uden, "medarbejder", "medarbejdere") +
                       " har ikke registreret feriepenge-ordning udfra den nye liste";
    }
    spoergsmaal += "\n\nSkal alle medarbejdere opdateres med den valgte feriepenge-ordning?";
    switch (ui::Message(spoergsmaal, ui::Buttons::YesNoCancel, ui::Icon::Question,
                        "Feriepenge-ordning"))
    {
    case ui::Answer::Yes: return true;
    case ui::Answer::No: return false;
    default: return std::nullopt;
    }
}

bool CFirmaOplysninger::SkrivAnsattesOrdning(const std::string& seNr, const std::string& ordning,
                                             bool feriekort)
{
    const skrivefejl::CSkrivning skrivning(m_db->GetDatabase());
    {
        // A failed write is told once, here, with its cause.
        const CStilleSkrivefejl stille;
        if (Opdater(m_db, seNr, ordning, feriekort))
            return true;
    }
    ui::Message(skrivning.Tekst("Medarbejderne kunne ikke opdateres med den valgte "
                                "feriepenge-ordning. Intet er ændret."),
                ui::Buttons::Ok, ui::Icon::Error, "Fejl");
    return false;
}
