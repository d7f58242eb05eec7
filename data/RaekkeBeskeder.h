#pragma once

#include <string>
#include <vector>

/// Tells about the rows in one message: en or flere (for one row or several), then hvad,
/// then the rows, one a line; nothing when there are none.
void FortaelRaekker(const char* en, const char* flere, const std::string& hvad,
                    const std::vector<std::string>& raekker);

/// Tells that the rows, as a list showed them, are not on it now that it has been read
/// again: another workstation deleted or moved them meanwhile. en and flere begin the
/// message for one row and for several ("Medarbejderen", "Medarbejderne").
void FortaelFjernedeRaekker(const char* en, const char* flere,
                            const std::vector<std::string>& raekker);

namespace platform::db
{
struct AndenAendring;
}

/// What the user calls the rows of a table (its registered words, "tillæg og fradrag"); the
/// table's own name for a table the program does not register.
std::string BrugerNavn(const std::string& tabel);

/// What another workstation changed, as the user knows it ("tillæg og fradrag, skattekort"):
/// each kind of data once, in the order found; "" for none.
std::string AndresAendringerTekst(const std::vector<platform::db::AndenAendring>& aendringer);
