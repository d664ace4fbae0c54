#pragma once
// The program's heap policy: pictures, back buffers and fonts come and go
// with the windows, and what they held goes back to the system.

namespace nuv {

// One heap for all threads (the audio and X threads allocate little), and
// large blocks in mappings of their own, returned whole when freed.
void TuneHeap();
// Returns the free pages inside the heap too, not only those at its end.
// For moments when much was just freed, such as a window closing.
void GiveBackFreeHeap();

}  // namespace nuv
