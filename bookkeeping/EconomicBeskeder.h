#pragma once

#include "bookkeeping/CBogfBilag.h"
#include "bookkeeping/COekonomiskTabel.h"

#include <optional>
#include <string>
#include <vector>

/// What the e-conomic export tells the user, kept apart from the dialog so that it is
/// tested without a display.
namespace economicbeskeder
{

struct Besked
{
    std::string tekst;
    std::string titel;
};

extern const char* const kAdministratorLogin;
extern const char* const kIngenForbindelse;

/// Why journals cannot be fetched with these values; none when they can.
std::optional<Besked> KontrolHentning(const COekonomiskData& data);
/// Why the voucher cannot be exported; none when it can.
std::optional<Besked> KontrolEksport(const COekonomiskData& data,
                                     const std::vector<CBogfLinie>& lines);
/// The message of a failed fetch of the journals.
Besked HentningFejlede(const std::string& error);
/// The message of an export's result text.
Besked EksportResultat(const std::string& result);

/// The API of the agreement is switched off: the service answers with this one journal.
bool ApiSlaaetFra(const std::vector<int>& numbers, const std::vector<std::string>& names);
extern const char* const kApiSlaaetFra;

} // namespace economicbeskeder
