#pragma once

namespace testsupport
{

/// Keeps a test run off the user's own files, whatever the environment says: the
/// process's XDG data and config homes point at a temporary folder (GTK keeps its recent
/// files there), and every test gets a fresh program folder (MIRVANDTAL_DIR), runtime
/// folder (XDG_RUNTIME_DIR) and documents folder (XDG_DOCUMENTS_DIR), removed when it
/// ends. Call after InitGoogleTest and before anything starts GTK or opens a file.
void InstallPrivateFolders();

} // namespace testsupport
