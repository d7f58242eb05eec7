#pragma once

#include <string>

/// Pension companies and pension types. The stored form of a company is a marker character
/// (the code page's character 130 + company code) followed by the company text, at most 50
/// characters.
namespace pension
{

/// The shown text and the company code of a stored company; a text without marker (older
/// rows) gets its code from the company name it holds.
void ParsePensionsselskab(const std::string& stored, std::string& visning, int& kode);
void FormatPensionsselskab(std::string& stored, const std::string& visning, int kode);
/// Codes 0 to 4; any other code gives the empty text.
std::string GetPensionsselskabNavn(int kode);
/// Types 1 to 3; any other type gives the empty text.
std::string GetPensionstypeNavn(int type);

} // namespace pension
