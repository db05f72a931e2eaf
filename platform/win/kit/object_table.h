#pragma once
// How the kit's window classes find their C++ object from a window handle:
// each window keeps, per window procedure of the kit, the object that
// installed it, so a window subclassed twice by kit classes reaches both. A
// window being created by a kit class finds its object in the creating
// thread's creation slot on its first message.

#include "platform/win/window.h"

namespace win::kit {

void AttachObject(HWND window, WNDPROC procedure, void* object);
void* FindObject(HWND window, WNDPROC procedure);
void DetachObject(HWND window, WNDPROC procedure);

// Two objects of one kit class on one window share its window procedure: the
// upper one names the lower one here before it passes a message down, and
// the procedure takes it instead of the table's (upper) object.
void SetNextObject(void* object);
void* TakeNextObject();

// The object whose window the calling thread is creating (null: none).
void SetCreatingObject(void* object);
void* TakeCreatingObject();
void* PeekCreatingObject();

}  // namespace win::kit
