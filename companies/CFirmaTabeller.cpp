#include "companies/CFirmaTabeller.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderTabeller.h"
#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"

#include <vector>

using platform::db::CVariant;

namespace firmatabeller
{

std::string FirmaVaekTekst()
{
    return std::string(lagring::kFirmaVaek)
           + " Dens SE-nummer kan også være ændret på en anden arbejdsstation. Ændringerne "
             "herfra er ikke gemt.";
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
    const platform::db::CAendring aendringsnavn("firmatabeller::ReKey");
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
    const platform::db::CAendring aendringsnavn("firmatabeller::Delete");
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
