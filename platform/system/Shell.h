#pragma once
// ShellExecuteA: carries out a verb on a document or address. Only "open" is
// known; it hands the address to the desktop's opener (xdg-open) as one
// argument, never through a shell, and does not wait for it.
#include <cstdint>

#include "platform/rtl/WinDef.h"
#include "platform/system/WinHandle.h"

namespace nuv {

using HINSTANCE = intptr_t;

constexpr int SW_SHOW = 5;
// Results of 32 and below are errors, as callers of this function expect.
constexpr HINSTANCE SE_ERR_FNF = 2;
constexpr HINSTANCE SE_ERR_NOASSOC = 31;

HINSTANCE ShellExecuteA(HWND Owner, const char* Operation, const char* File, const char* Parameters,
                        const char* Directory, int ShowCmd);

}  // namespace nuv
