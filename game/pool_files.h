// The files the game writes for the player (save games, the slot index
// files, the settings) live in the file pool: the FileSystem's native
// source. They are read from the pool first, so a copy of the same name in
// a data archive never hides the player's own; a name the pool lacks falls
// back to the usual search (archive first), which lets a package ship
// defaults. Writes go to the pool whole or not at all.
#pragma once

#include <cstdint>

class IniFile;
struct FileHandle;

// A handle on the file from the pool, else from the first source that has
// it; null when none does. Close it with gFileSystem->Close.
FileHandle* OpenPlayerFile(const char* name);
// The size of the pool file in *size; 0 when the pool has no such file.
int PoolFileSize(const char* name, uint32_t* size);
// Parses the file into ini (pool first, as above); 0 when no source has it.
int LoadPlayerIni(IniFile* ini, const char* name);
// Writes length bytes of text as the whole pool file; 1 saved, 0 not.
int SavePoolText(const char* name, const char* text, uint32_t length);
