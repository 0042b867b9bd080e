#pragma once

#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>

// The framework's own formatted output. Directives: "%" [-] [+] [#] [0...] [width][.precision] [t] [l] and
// one of d i u x X o O c s f; integer arguments are 32 bits. "%s" takes a narrow text in a narrow format
// ("(null)" for null) and "%ls" a wide one; "%ts" a narrow text, printing nothing for null. Precision
// matters only to "f". An unknown directive is written back as text. Every entry point returns the
// characters it produced, terminator not counted.
namespace KorvaneFramework::KFStringRoutines {

// The argument-list forms take a started list (a va_list variable of the caller, left unconsumed) by
// reference, so that a 0 or nullptr argument of the variable forms is never taken for a list.

int Printf(const char* format, ...);
int Printf(const char* format, va_list& args);
int Printf(const wchar_t* format, ...);
int Printf(const wchar_t* format, va_list& args);

int Fprintf(std::FILE* stream, const char* format, ...);
int Fprintf(std::FILE* stream, const char* format, va_list& args);
int Fprintf(std::FILE* stream, const wchar_t* format, ...);
int Fprintf(std::FILE* stream, const wchar_t* format, va_list& args);

// Without limit: the buffer must hold the whole output. The framework itself uses the bounded and the string
// forms only.
int Sprintf(char* buffer, const char* format, ...);
int Sprintf(char* buffer, const char* format, va_list& args);
int Sprintf(wchar_t* buffer, const wchar_t* format, ...);
int Sprintf(wchar_t* buffer, const wchar_t* format, va_list& args);

// At most size - 1 characters and a terminator; nothing at all when size is 0. Returns what was stored.
int Snprintf(char* buffer, size_t size, const char* format, ...);
int Snprintf(char* buffer, size_t size, const char* format, va_list& args);
int Snprintf(wchar_t* buffer, size_t size, const wchar_t* format, ...);
int Snprintf(wchar_t* buffer, size_t size, const wchar_t* format, va_list& args);

// Into a string that grows to hold the output (the output stops where memory runs out).
int Sprintf(TKFString& string, const char* format, ...);
int Sprintf(TKFString& string, const char* format, va_list& args);

} // namespace KorvaneFramework::KFStringRoutines
