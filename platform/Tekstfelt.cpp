#include "platform/Tekstfelt.h"

#include "platform/Text.h"

namespace platform::text
{

std::string Tekstfelt(std::string_view utf8, std::size_t bredde, const Feltform& form)
{
    const std::string ren = ControlToBlank(utf8);
    std::string bytes = form.tabel == TegnTabel::Dos ? ToDos(ren).bytes : ToCp1252(ren).bytes;
    if (bytes.size() >= bredde)
    {
        bytes.resize(bredde);
        return bytes;
    }
    const std::size_t fyld = bredde - bytes.size();
    if (form.hoejre)
        bytes.insert(0, fyld, form.fyld);
    else
        bytes.append(fyld, form.fyld);
    return bytes;
}

} // namespace platform::text
