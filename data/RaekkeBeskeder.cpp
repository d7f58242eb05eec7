#include "data/RaekkeBeskeder.h"

#include "platform/MessageHook.h"

void FortaelRaekker(const char* en, const char* flere, const std::string& hvad,
                    const std::vector<std::string>& raekker)
{
    if (raekker.empty())
        return;
    std::string tekst = (raekker.size() == 1 ? en : flere) + hvad + "\r\n";
    for (const std::string& raekke : raekker)
        tekst += "\r\n" + raekke;
    platform::ui::Message(tekst, platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                          "Information");
}

void FortaelFjernedeRaekker(const char* en, const char* flere,
                            const std::vector<std::string>& raekker)
{
    FortaelRaekker(en, flere,
                   " findes ikke længere og er fjernet fra listen (slettet eller flyttet fra en "
                   "anden arbejdsstation):",
                   raekker);
}
