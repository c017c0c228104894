// Host-side helpers of the kernel: directories found case-insensitively, the drive map, the
// Windows directory and the program's own directory.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The entry of host directory `dir` named `name` without regard to case (the exact name first);
// empty when there is none.
std::string FindInDirNoCase(const std::string& dir, const std::string& name);
bool IsHostDir(const std::string& path);
bool IsHostFile(const std::string& path);

// The host directory a drive (1 = A ... 26 = Z) maps to: ZOMRA_DRIVES, else the dosdevices of the
// Wine prefix; empty when the drive maps to nothing.
std::string DriveRoot(int drive);
// The drive whose root holds host directory `dir` (the deepest such root); 0 for none.
int DriveOfHostPath(const std::string& dir);
// The host path of a platform path, every existing component matched without regard to case.
bool HostPathOf(const char* path, std::string* out);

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
