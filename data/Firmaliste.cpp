#include "data/Firmaliste.h"

#include "data/CMedarbejderTabeller.h"

#include <exception>

std::optional<std::vector<FirmaNavn>> LaesFirmaliste(CLoenDatabase* db, FirmaUdvalg udvalg,
                                                     bool showMessage)
{
    std::vector<FirmaNavn> firmaer;
    // Read by name only: the table class lives with the companies, and start-up has
    // created and upgraded the table.
    CNavngivetTabel tabel(db, "Virksomhedsdata");
    if (!tabel.TableExists())
        return firmaer;
    static constexpr const char* kSql[] = {
        "select se_nr, navn from %s where ophoert = 0 order by navn",
        "select se_nr, navn from %s where ophoert = -1 order by navn",
        "select se_nr, navn from %s order by navn"};
    const int aabnet = tabel.OpenSql(tabel.TableSql(kSql[static_cast<int>(udvalg)]), showMessage);
    if (aabnet != 1)
    {
        return std::nullopt;
    }
    try
    {
        for (auto& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
            firmaer.push_back(
                {rs.GetFieldValue("se_nr").AsText(), rs.GetFieldValue("navn").AsText()});
    }
    catch (const std::exception&)
    {
        // The companies read so far stay.
    }
    return firmaer;
}
