#include "data/Firmaliste.h"

#include "data/CMedarbejderTabeller.h"

#include "platform/MessageHook.h"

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
        "select rowid, se_nr, navn from %s where ophoert = 0 order by navn",
        "select rowid, se_nr, navn from %s where ophoert = -1 order by navn",
        "select rowid, se_nr, navn from %s order by navn"};
    const Laeseudfald udfald =
        tabel.Laes(tabel.TableSql(kSql[static_cast<int>(udvalg)]), {}, showMessage)
            .ForHver([&](CTabelRecordset& rs) {
                firmaer.push_back({rs.GetFieldValue("se_nr").AsText(),
                                   rs.GetFieldValue("navn").AsText(),
                                   rs.GetFieldValue(0).AsLong()});
            });
    if (udfald == Laeseudfald::IkkeAabnet)
        return std::nullopt;
    // The companies read so far stay, and the user is told the list is not whole.
    if (udfald == Laeseudfald::Laesefejl && showMessage)
        platform::ui::Warning(kFirmalisteUfuldstaendig);
    return firmaer;
}
