// Wide and 8-bit text: conversion with the library's conversion code page,
// and Win32 calls that take wide text on every system.
#pragma once

#include <windows.h>

#include "qvx/abi.h"

// Code page argument meaning "the library's conversion code page".
inline constexpr int kConversionCodePage = -1;

// New zero-filled blocks, freed with FreeConvertedString; null for null text.
QVXS2_API char* WideToAnsi(const wchar_t* text, int codePage);
QVXS2_API wchar_t* AnsiToWide(const char* text, int codePage);
QVXS2_API void FreeConvertedString(void* text);
QVXS2_API UINT GetConversionCodePage();
QVXS2_API UINT SetConversionCodePage(UINT codePage);
QVXS2_API qvx::Bool32 DetectUnicodeApi();

// Wide calls that fall back to the ANSI functions when the system has no wide API.
QVXS2_API HFONT CreateFontIndirectU(const LOGFONTW* font);
QVXS2_API HANDLE FindFirstFileU(const wchar_t* pattern, WIN32_FIND_DATAW* found);
QVXS2_API BOOL FindNextFileU(HANDLE find, WIN32_FIND_DATAW* found);
QVXS2_API HMODULE LoadLibraryU(const wchar_t* fileName);
QVXS2_API int LoadStringU(HINSTANCE module, UINT id, wchar_t* buffer, int bufferSize);
QVXS2_API void LogFontAToW(LOGFONTW* out, const LOGFONTA* in);
QVXS2_API void LogFontWToA(LOGFONTA* out, const LOGFONTW* in);
