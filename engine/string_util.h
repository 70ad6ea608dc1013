// Small string helpers shared across the module. Copies into fixed buffers
// take the buffer's size and always end it with NUL (text that does not fit
// is cut); DupString allocates on the engine heap.
#pragma once

#include <cstddef>

// "directory/name", or name alone when directory is null or empty.
void JoinPath(const char* name, const char* directory, char* buffer, size_t size);
template <size_t N>
void JoinPath(const char* name, const char* directory, char (&buffer)[N]) {
  JoinPath(name, directory, buffer, N);
}

// Splits like strtok but keeps empty tokens: each call returns the text from
// the cursor up to the next separator (replaced by NUL) and moves past it.
// A call with text starts there; with null it continues. Returns null once
// the cursor stands on the end of the text. One cursor for the module.
char* StrTok(char* text, const char* separators);

// The first character that is not a space (tabs are not skipped).
const char* SkipSpaces(const char* text);
char* SkipSpaces(char* text);

// Copies source with its NUL into destination, which must hold it; returns
// the length without the NUL.
size_t CopyString(const char* source, char* destination);
void StrCopy(char* destination, const char* source);
// Heap copy (MemFree it); null for null.
char* DupString(const char* text);
