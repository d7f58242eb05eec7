#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// The help book: its files and which page answers which help context.
namespace hjaelp
{

/// A dialog's help context is this base plus the dialog's number.
inline constexpr int kDialogBase = 0x20000;
/// A screen without a help context of its own gets this base plus its view number.
inline constexpr int kViewBase = 0x30000;

/// The help context of screen n: the one the screen is known by (the employee list
/// 131175, the pay-entry sheet 98356, eFeriekort 65537, the company totals 131205), else
/// kViewBase + n.
int ViewContext(int n);

/// The page (a file of the book, with an anchor where it has one) that answers a help
/// context; the front page for a context the book has no page for.
std::string PageFor(int context);

/// The folder of the book, resources/hjaelp.
std::filesystem::path BookFolder();
/// The book's project file, read by the help window.
std::filesystem::path ProjectFile();

/// Every page the table of contexts names, for the book's own check.
std::vector<std::string> AllPages();

} // namespace hjaelp
