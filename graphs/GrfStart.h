#pragma once
// What the graph library sets up once, the first time the host calls it: its folders and
// identity, the four master lists, the base currency, the message caption and the series
// colours. Unlike the host program's start-up it creates no folder and records nothing in the
// registry: the host has done both and the library only reads.
//
// Folders (each ending in "/"):
//   ProgramPath  the host program's folder (NK_ROOT_PATH, when set, as for the host)
//   ResourcePath ProgramPath + "Resource/"
//   RootPath     the registry's RootPath, else [SYSTEM] RootPath of SYSTEM.BTF, else the fallback
//   UserPath     RootPath + ProgramTitle + "/" + LoginUserName + "/" (NK_USER_PATH, when set)
//   TempDBPath   UserPath + "Temp/TempDB/"

namespace nkgrf {

// Runs the set-up once per process; later calls do nothing.
void StartGraphLibrary();
// Sets everything up again (tests change the environment between cases).
void RestartGraphLibrary();

}  // namespace nkgrf
