#pragma once

#include <functional>
#include <string>
#include <vector>

/// Word-wrapping of a text to a width, in whatever unit the caller measures it: dots of a
/// page, pixels of a list column or characters of a text file.
namespace ombrydning
{

/// The width of a text.
using Maal = std::function<int(const std::string&)>;

/// The text with each CR-LF made a plain newline.
std::string WithoutCarriageReturns(std::string text);

/// The lines of a text within a width: broken at a newline, at a blank (dropped) or after
/// a hyphen in a word (not a minus after a blank), whichever lies later on the line. A
/// word that would leave 15 or more characters' room unused is broken with a hyphen, one
/// character a line at the least. An empty text is one empty line.
std::vector<std::string> Linjer(const std::string& text, int width, const Maal& bredde);

/// Texts side by side, each wrapped to its own width: the row's lines, as many as its
/// tallest text has, each with one text a column (empty where a column has no more). A
/// column without room is one empty line.
std::vector<std::vector<std::string>> Raekke(const std::vector<std::string>& texts,
                                             const std::vector<int>& widths, const Maal& bredde);

} // namespace ombrydning
