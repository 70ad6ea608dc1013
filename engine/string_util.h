// Small string helpers shared by the engine: heap copies of names and the
// ASCII case-insensitive comparison that application names, text-data keys
// and archive members use. Bytes outside A-Z/a-z compare exactly.
#pragma once

// A copy on the engine heap (free with MemFree); null for null.
char* DupString(const char* text);

// True when both are equal ignoring ASCII case; null equals only null.
bool EqualNoCase(const char* a, const char* b);
