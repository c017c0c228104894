// Host-side helpers of the kernel: directories found case-insensitively, the drive map, the
// Windows directory and the program's own directory.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The entry of host directory `dir` named `name` without regard to case, letters beyond ASCII
// too (the exact name first); `name` may be in UTF-8 or in the platform's character set
// (Windows-1252), host names are UTF-8. Empty when there is none.
std::string FindInDirNoCase(const std::string& dir, const std::string& name);
bool IsUtf8(const std::string& text);
std::string Utf8FromWindows1252(const std::string& text);
// A name of the program's as a host name: UTF-8 as it is, anything else read as Windows-1252.
std::string HostNameOf(const std::string& name);
bool IsHostDir(const std::string& path);
bool IsHostFile(const std::string& path);

// The host directory a drive (1 = A ... 26 = Z) maps to: ZOMRA_DRIVES, else the dosdevices of the
// Wine prefix; empty when the drive maps to nothing.
std::string DriveRoot(int drive);
// The drive whose root holds host directory `dir` (the deepest such root); 0 for none.
int DriveOfHostPath(const std::string& dir);
// The host path of a platform path, every existing component matched without regard to case.
bool HostPathOf(const char* path, std::string* out);
// An existing host file or folder as a program under Wine names it: on the drive that holds it,
// else on Wine's Z:, the whole host file system.
std::string WinePathOf(const std::string& host);

std::string HostCwd();
std::string ProgramPath(); // the running program (/proc/self/exe)
std::string ProgramDir();
// ZOMRA_WINDIR, else the windows folder of the Wine prefix, else $XDG_CONFIG_HOME/zomra.
std::string WindowsDir();
std::string SystemDir();

// The folders of a colon-separated list (PATH, ZOMRA_MODULES); empty entries are left out.
std::vector<std::string> SplitPathList(const char* list);

// Case-insensitive comparison of ASCII names.
bool EqualNoCase(const std::string& a, const std::string& b);
bool EndsWithNoCase(const std::string& s, const char* suffix);

} // namespace platform
