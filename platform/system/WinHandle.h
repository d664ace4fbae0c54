#pragma once
// The window handle the system functions take. A window is the control that
// has it, so the handle's type lives here, above the forms.
namespace nuv {

class TWinControl;
using HWND = TWinControl*;

}  // namespace nuv
