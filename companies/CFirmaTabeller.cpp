#include "companies/CFirmaTabeller.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderTabeller.h"
#include "platform/MessageHook.h"
#include "data/Numre.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoException.h"

#include <map>
#include <vector>

using platform::db::CVariant;

namespace firmatabeller
{

std::string FirmaVaekTekst()
{
    return std::string(lagring::kFirmaVaek) + " Ændringerne herfra er ikke gemt.";
}

std::optional<std::vector<FirmaAnsat>> LaesAnsatte(CLoenDatabase* db, const std::string& seNr)
{
    CNavngivetTabel tabel(db, "Medarbejdere");
    std::vector<FirmaAnsat> ansatte;
    if (!tabel.TableExists())
        return ansatte;
    // Every row of an employee goes with the company, its first row naming it: a new pay
    // period adds rows after it, an employee made again starts anew.
    const Laeseudfald udfald =
        tabel
            .Laes(tabel.TableSql("select cpr_nr, min(rowid) from %s where se_nr = ? "
                                 "group by cpr_nr order by cpr_nr"),
                  {CVariant(seNr)}, false)
            .ForHver([&](CTabelRecordset& rs) {
                ansatte.push_back({rs.GetFieldValue(0).AsText(), rs.GetFieldValue(1).AsLong()});
            });
    if (udfald != Laeseudfald::Ok)
        return std::nullopt;
    return ansatte;
}

std::optional<std::string> AnsatteAendret(CLoenDatabase* db, const std::string& seNr,
                                          const std::optional<std::vector<FirmaAnsat>>& viste,
                                          const std::string& vist, const std::string& gjort)
{
    // The employees shown go with the company; one another workstation added, changed or
    // deleted since the look refuses the delete at its commit, this workstation's own never
    // do.
    if (viste)
    {
        for (const FirmaAnsat& ansat : *viste)
            platform::db::Afhaenger(db->GetDatabase(), "Medarbejdere", ansat.id);
        return std::string();
    }
    if (!LaesAnsatte(db, seNr))
        return std::nullopt;
    return platform::text::Format(
        "Virksomhedens medarbejdere er ændret, efter listen blev læst (måske på en anden "
        "arbejdsstation). Virksomheden %s er ikke %s. Listen viser den nu; vælg den igen, "
        "hvis den stadig skal være det.",
        vist.c_str(), gjort.c_str());
}

namespace
{

// Another company row under the number: new companies share the placeholder number, and an
// old database may hold two companies under one real number.
bool DeltNummer(CLoenDatabase* db, long long id, const std::string& seNr)
{
    CVirksomhedsdataTabel tabel(db);
    return tabel
               .Laes(tabel.TableSql("select se_nr from %s where se_nr = ? and rowid <> ?"),
                     {CVariant(seNr), CVariant(id)}, false)
               .Foerste([](CTabelRecordset&) {})
           == Laeseudfald::Ok;
}

} // namespace

bool ReKey(CLoenDatabase* db, const std::string& oldSeNr, const std::string& newSeNr,
           const std::string& navn)
{
    const platform::db::CAendring aendringsnavn("firmatabeller::ReKey", platform::db::kDel);
    CVirksomhedTabeller tabeller(db, {"Virksomhedsdata"});
    CTabelSaet& saet = tabeller.Saet();
    CVirksomhedsdataTabel firmaer(db);
    return saet.InTransaction("Virksomhedsdata", [&] {
        // The number is looked up under the write lock: one found free before (while a
        // question waited, or the open screens stored) may have been taken since by
        // another workstation, and two companies under one number would share everything.
        switch (firmaer.SeNrBrugt(newSeNr, true))
        {
        case Laeseudfald::IngenRaekke: break;
        case Laeseudfald::Ok:
            platform::ui::Message(CVirksomhedsdataTabel::kSeBrugt, platform::ui::Buttons::Ok,
                                  platform::ui::Icon::Error, "Fejl i SE-nr");
            return false;
        default: return false;
        }
        // The company's own row by its name too: placeholders share one number. A company
        // deleted or renumbered meanwhile moves nothing.
        const Raekkeudfald flyttet = firmaer.Aendr(
            firmaer.TableSql("update %s set se_nr = ? where se_nr = ? and navn = ?"),
            {CVariant(newSeNr), CVariant(oldSeNr), CVariant(navn)});
        if (flyttet == Raekkeudfald::Borte)
            platform::ui::Warning(FirmaVaekTekst());
        return flyttet == Raekkeudfald::Gjort && tabeller.ChangeSeNr(oldSeNr, newSeNr);
    });
}

bool Delete(CLoenDatabase* db, CSettings* settings, long long id, const std::string& seNr)
{
    const platform::db::CAendring aendringsnavn("firmatabeller::Delete", platform::db::kDel);
    if (DeltNummer(db, id, seNr))
    {
        CVirksomhedsdataTabel tabel(db);
        return tabel.ExecuteCount(tabel.TableSql("delete from %s where rowid = ?"),
                                  {CVariant(id)})
               == 1;
    }
    return CSletVirksomhedTabeller(db, settings).DeleteVirksomhed(seNr);
}

} // namespace firmatabeller
