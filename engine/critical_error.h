// The end of the program after an unrecoverable failure: a fixed screen in
// the launcher's frame buffer naming the error, then control goes to the
// launcher's halt hook. Never returns. Either message may be null.
#pragma once

[[noreturn]] void CriticalError(int code, const char* message1, const char* message2);
[[noreturn]] void FatalError(const char* message);
// "Failed to open file:\n%s\nexiting application."
[[noreturn]] void FailedToOpenFile(const char* name);
[[noreturn]] void PureVirtualCalled();
