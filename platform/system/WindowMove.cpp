/*
 * Hands a drag of the window's form to the desktop through the application backend; without a
 * form, native window or application it returns FALSE.
 */
#include "platform/system/WindowMove.h"

#include "platform/forms/Application.h"

namespace nuv {

BOOL BeginSystemMove(HWND window)
{
    TForm* form = window ? window->ParentForm() : nullptr;
    if (!form || !form->NativeWindow() || !Application)
        return FALSE;
    return Application->Backend()->BeginMove(form->NativeWindow()) ? TRUE : FALSE;
}

}  // namespace nuv
