/*
 * Assign hands copying to the source's AssignTo, so the source class decides whether and how it
 * fills the destination; the base AssignTo accepts no pairing.
 */
#include "platform/classes/Object.h"

#include "platform/rtl/SysUtils.h"

namespace nuv {

void TPersistent::Assign(const TPersistent* Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    // A null source raises the error instead of clearing the destination.
    throw EConvertError("Cannot assign nil");
}

void TPersistent::AssignTo(TPersistent*) const { throw EConvertError("Cannot assign these objects to each other"); }

}  // namespace nuv
