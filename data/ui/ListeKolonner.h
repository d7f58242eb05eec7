#pragma once

#include <string>
#include <vector>

class wxListCtrl;

/// Widens each column of a report list to what its heading and its widest value need, so
/// that no text is cut at the column's edge; a column wider already keeps its width. Called
/// whenever the list is filled.
void TilpasKolonner(wxListCtrl& liste);

/// Sets `trukket` when the user drags the edge of one of the list's columns: only widths set
/// that way are the user's to keep, not those the list was widened to for its texts.
void NoterKolonneTraek(wxListCtrl& liste, bool& trukket);

/// Tells about the rows in one message: en or flere (for one row or several), then hvad,
/// then the rows, one a line; nothing when there are none.
void FortaelRaekker(const char* en, const char* flere, const std::string& hvad,
                    const std::vector<std::string>& raekker);

/// Tells that the rows, as the list showed them, are not on it now that it has been read
/// again: another workstation deleted or moved them meanwhile. en and flere begin the
/// message for one row and for several ("Medarbejderen", "Medarbejderne").
void FortaelFjernedeRaekker(const char* en, const char* flere,
                            const std::vector<std::string>& raekker);

/// The same of active companies, as "12 34 56 78  Navn": another workstation may also have
/// given one a new SE number, which is said too.
void FortaelFjernedeFirmaer(const std::vector<std::string>& raekker);
