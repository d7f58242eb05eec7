#include "companies/CFirmaTabeller.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderTabeller.h"

#include <vector>

using platform::db::CVariant;

namespace firmatabeller
{

namespace
{

bool OtherPlaceholders(CLoenDatabase* db, const std::string& navn)
{
    CVirksomhedsdataTabel tabel(db);
    return tabel
               .Laes(tabel.TableSql("select se_nr from %s where se_nr = ? and navn <> ?"),
                     {CVariant(kPlaceholderSeNr), CVariant(navn)}, false)
               .Foerste([](CTabelRecordset&) {})
           == Laeseudfald::Ok;
}

} // namespace

bool ReKey(CLoenDatabase* db, const std::string& oldSeNr, const std::string& newSeNr,
           const std::string& navn)
{
    CVirksomhedTabeller tabeller(db, {"Virksomhedsdata"});
    CTabelSaet& saet = tabeller.Saet();
    return saet.InTransaction("Virksomhedsdata", [&] {
        // The company's own row by its name too: placeholders share one number.
        return saet.Run("Virksomhedsdata", "update %s set se_nr = ? where se_nr = ? and navn = ?",
                        {CVariant(newSeNr), CVariant(oldSeNr), CVariant(navn)})
               && tabeller.ChangeSeNr(oldSeNr, newSeNr);
    });
}

bool Delete(CLoenDatabase* db, CSettings* settings, const std::string& seNr,
            const std::string& navn)
{
    if (seNr == kPlaceholderSeNr && OtherPlaceholders(db, navn))
    {
        CVirksomhedsdataTabel tabel(db);
        return tabel.ExecuteSql(tabel.TableSql("delete from %s where se_nr = ? and navn = ?"),
                                {CVariant(seNr), CVariant(navn)})
            == 1;
    }
    return CSletVirksomhedTabeller(db, settings).DeleteVirksomhed(seNr);
}

} // namespace firmatabeller
