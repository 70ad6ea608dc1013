// Small string helpers shared across the module: heap copies, the ASCII
// case-insensitive comparison of names, paths, tokens and plain copies.
// Copies into fixed buffers take the buffer's size and always end it with
// NUL (text that does not fit is cut).
#pragma once

#include <cstddef>

// A copy on the engine heap (free with MemFree); null for null.
char* DupString(const char* text);

// True when both are equal ignoring ASCII case; null equals only null.
// Bytes outside A-Z/a-z compare exactly.
// ASCII letters to lower case, every other byte as it is.
inline unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
bool EqualNoCase(const char* a, const char* b);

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
