/*
 * Builds the paths shown for the program's data files, proposes a cut-off date and starts the
 * folder and database actions. The functions keep no state of their own: the caller hands in
 * folder, password and database each time. Compaction runs only after a Yes, while repair goes
 * straight to the database object.
 */
#include "data/Datafiler.h"

#include "data/CLoenDatabase.h"
#include "data/Filer.h"

#include "platform/MessageHook.h"
#include "platform/shell/Shell.h"
#include "platform/db/Aendring.h"

namespace datafiler
{

namespace
{

// Any answer other than Yes counts as a no.
bool Ask(const char* question, const char* caption)
{
    return platform::ui::Message(question, platform::ui::Buttons::YesNo,
                                 platform::ui::Icon::Question, caption)
           == platform::ui::Answer::Yes;
}

} // namespace

Stier GetStier(const std::string& programMappe)
{
    Stier stier;
    stier.mappe = filer::GetVisningsSti(programMappe, "");
    // The display form of a folder has no trailing '/'; the root alone keeps its own.
    while (stier.mappe.size() > 1 && stier.mappe.back() == '/')
        stier.mappe.pop_back();
    // The root already ends in '/', so its prefix is empty: "/loendb.mdb", not "//loendb.mdb". An
    // empty folder leaves both file paths empty.
    const std::string prefix = stier.mappe == "/" ? "" : stier.mappe;
    if (!stier.mappe.empty())
    {
        stier.database = prefix + "/" + kDatabaseFil;
        stier.settings = prefix + "/" + kSettingsFil;
    }
    return stier;
}

platform::CDateTime StandardSkaeringsdato(const platform::CDateTime& today)
{
    // 29 February 2024 gives 1 February 2018; day 1 exists in every month, so the date is valid in
    // non-leap years too.
    return platform::CDateTime(today.GetYear() - 6, today.GetMonth(), 1);
}

bool AabnMappe(const std::string& programMappe)
{
    if (platform::shell::Open(programMappe) == 0)
        return true;
    platform::ui::Message("Filhåndteringen kunne ikke åbne mappen indefra Mirvandtal!\nÅbn "
                          "selv mappen " + programMappe + " i filhåndteringen.",
                          platform::ui::Buttons::Ok, platform::ui::Icon::Information, "Fejl");
    return false;
}

bool Komprimer(CLoenDatabase& database, const std::string& programMappe,
               const std::string& password)
{
    // A named object lives until the function returns and so spans both question and compaction; a
    // temporary would end at once.
    const platform::db::CAendring aendringsnavn("datafiler::Komprimer", platform::db::kUdenSkaerm);
    return Ask("Ønsker du at komprimere databasen?\n\nDet er en god idé at tage backup af "
               "loendb.mdb inden komprimeringen udføres.\n\nHusk også at alle andre brugere "
               "skal afslutte Mirvandtal inden komprimeringen kan foretages.",
               "Komprimer loendb.mdb")
           && database.Compact(programMappe + kDatabaseFil, password);
}

// As in Komprimer, the file name is joined without a separator: "/loen" would give
// "/loenloendb.mdb".
bool Reparer(CLoenDatabase& database, const std::string& programMappe,
             const std::string& password)
{
    // The database has no repair of its own: asking first would promise one. The answer
    // says so and points to the compaction.
    return database.Repair(programMappe + kDatabaseFil, password);
}

} // namespace datafiler
