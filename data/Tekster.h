#pragma once

#include <string>

namespace platform::db
{
class CVariant;
}

/// Digit texts, separated fields and the post code line.
namespace tekster
{

/// True when every character is '0' to '9' (also for the empty text).
bool IsDigits(const std::string& text);
void RemoveNonDigits(std::string& text);
/// Removes leading '0' while the text is longer than one character.
void StripLeadingZeros(std::string& text);
/// A field value as text; a null value gives the empty text.
std::string VariantToString(const platform::db::CVariant& value);
/// 1 + the number of separators in the text.
int CountFields(const std::string& text, char separator);
/// Field n counted from 0 (a negative n counts as 0); the empty text when there is no
/// such field.
std::string GetField(const std::string& text, char separator, int n);
/// "2800 Kongens Lyngby" into post code and town; no leading number gives no post code.
void SplitPostnrBy(const std::string& text, std::string& postnr, std::string& by);

} // namespace tekster
