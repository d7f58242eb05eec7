#pragma once

#include <string>

/// Folders and files as the program shows and makes them.
namespace filer
{

/// The parent of the user's documents folder with a trailing '/'; empty when unknown.
std::string GetDokumenterParent();
/// True when the path exists already or the folder was created.
bool CreateFolder(const std::string& path);
/// True when the two files' bytes differ; a file that cannot be read counts as empty.
bool FilesDiffer(const std::string& path1, const std::string& path2);
/// The path as shown to the user, followed by the tail: the path of an existing folder
/// without a trailing '/', any other path as written.
std::string GetVisningsSti(const std::string& path, const std::string& tail);

} // namespace filer
