#include "data/SkriveFejl.h"

#include "data/CLoenDatabase.h"

#include "platform/MessageHook.h"

namespace skrivefejl
{

using Block = platform::db::CDaoDatabase::WriteBlock;

std::string Aarsag(Block block)
{
    switch (block)
    {
    case Block::Locked:
        return "En anden arbejdsstation skriver i databasen lige nu og holder den låst. Vent, "
               "til den er færdig, og prøv igen.";
    case Block::DiskFull:
        return "Disken med databasen er fuld. Frigør plads på disken, og prøv igen.";
    case Block::ReadOnly:
        return "Databasefilen kan kun læses: filen eller dens mappe er skrivebeskyttet, eller "
               "filsystemet er monteret skrivebeskyttet. Giv skriveadgang, og prøv igen.";
    case Block::DiskError:
        return "Disken med databasen meldte en fejl ved skrivning. Kontrollér disken eller "
               "netværksforbindelsen, og prøv igen.";
    case Block::None:
        break;
    }
    return {};
}

Valg SpoergVedBlokering(CLoenDatabase& database, const std::string& fejl)
{
    const std::string aarsag = Aarsag(database.GetDatabase().GetWriteBlock());
    if (aarsag.empty())
        return Valg::IkkeBlokeret;
    return platform::ui::Message(fejl + "\n\n" + aarsag + "\n\nPrøv igen?",
                                 platform::ui::Buttons::YesNo, platform::ui::Icon::Warning)
                   == platform::ui::Answer::Yes
               ? Valg::ProevIgen
               : Valg::Stop;
}

void Nulstil(CLoenDatabase& database)
{
    database.GetDatabase().ClearWriteBlock();
}

Udfald ForsoegIgen(CLoenDatabase& database, const std::string& fejl,
                   const std::function<bool()>& forsoeg)
{
    for (;;)
    {
        Nulstil(database);
        if (forsoeg())
            return Udfald::Gjort;
        switch (SpoergVedBlokering(database, fejl))
        {
        case Valg::ProevIgen:
            continue;
        case Valg::Stop:
            return Udfald::Afbrudt;
        case Valg::IkkeBlokeret:
            return Udfald::Fejlet;
        }
    }
}

} // namespace skrivefejl
