/*
 * Reads pay rows one at a time and parts those that can be used from those whose read failed.
 * LaesHver tells koersel when a new employee begins and then asks it whether that employee's row
 * may go into rows. Afterwards NogetLaest turns an empty result into an error message when failed
 * rows are the cause.
 */
#include "payments/BetalingsRaekker.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Laesning.h"
#include "data/Numre.h"
#include "platform/MessageHook.h"

namespace betalingsraekker
{

std::string Navn(const CMedarbejderData& raekke)
{
    return Navn(raekke.cpr_nr, raekke.navn);
}

std::string Navn(const std::string& cprNr, const std::string& navn)
{
    return numre::FormatCprNr(cprNr) + "  " + navn;
}

bool LaesHver(CLoenDatabase* db, const std::string& sql, const platform::db::Params& params,
              std::vector<CMedarbejderData>& rows, laesefejl::CKoersel& koersel)
{
    CMedarbejdereTabel tabel(db);
    CLaesning laes = tabel.Laes(tabel.TableSql(sql), params);
    if (!laes.Aabnet())
        return false;
    const Laeseudfald udfald = laes.ForHver([&](CTabelRecordset&) {
        // Comes before ReadRow, so that Fejlet below answers for this employee's read and not for
        // an earlier one.
        koersel.NaesteMedarbejder();
        CMedarbejderData raekke;
        tabel.ReadRow(raekke, nullptr);
        if (koersel.Fejlet())
            koersel.IkkeGjort(Navn(raekke));
        else
            rows.push_back(std::move(raekke));
    });
    if (udfald == Laeseudfald::Ok)
        return true;
    laesefejl::Meld(db->GetDatabase(), tabel.GetTableName());
    return false;
}

bool NogetLaest(std::size_t antal, const std::string& ikkeMed, const std::string& ikkeDannet)
{
    if (antal > 0 || ikkeMed.empty())
        return true;
    platform::ui::Message(std::string(CMedarbejdereTabel::kLaesefejl) + " " + ikkeDannet + ikkeMed,
                          platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
    return false;
}

} // namespace betalingsraekker
