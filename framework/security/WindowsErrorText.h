#pragma once
// The system's descriptions of failures, for the messages of the security units on
// Windows: a CNG status (NTSTATUS, from ntdll's message table) and the calling
// thread's last Win32 error (after a CryptoAPI call failed). Texts are UTF-8 without
// the trailing line break of the message tables, in the user's default language.
//
// Windows only. Stateless; safe from any thread.

#include <string>

namespace Quendo::System::Utils::WindowsErrorText {

// The description of status. When the system has none, "Retrieval of error message
// for NTSTATUS error code failed: \r\n" followed by getLastErrorText() of that lookup.
std::string getStatusText(long status);

// The description of GetLastError(); "system error N" when the system has none.
std::string getLastErrorText();

}  // namespace Quendo::System::Utils::WindowsErrorText
