#pragma once
// The workers of one run and the object selection that feeds them. The
// progress dialog's controller and the main dialog's worker start them on
// CurrentDivData one at a time and join each before the next: collect (normal
// priority), compute and output (highest priority). The selection functions
// run on the host's command thread.

#include "platform/ed/result_buffer.h"

class CDivData;

// Collect worker: moves a kept pick-first set into the selection slot, takes
// the output block from the first selected object, fills the input map and
// frees the set. RunState := 1 when anything was collected.
void CollectThreadProc(CDivData* context);
// Compute worker: the boundary engine on the collected input; afterwards the
// context is no longer busy and its run status tells whether loops were found.
void ComputeThreadProc(CDivData* context);
// Output worker: every loop not drawn yet goes into the drawing.
void OutputThreadProc(CDivData* context);

// Start the compute or output worker on CurrentDivData at the highest priority,
// keep the thread in the context (not joined here) and return StatusOk. A
// thread that cannot be made throws boost::thread_resource_error.
int StartComputeThread();
int StartOutputThread();

// The pick-first set kept by the context holds at least one object.
bool HasImpliedSelection(const CDivData& context);
// Wipes the run's elements, loops and input, then asks for objects as the
// interface mode wants (the command line offers the settings and About
// keywords). StatusOk when objects were chosen, else StatusFailed.
int SelectObjects(CDivData& context);
// Keyword callback of the command-line selection prompt: opens the settings
// dialog or the About box and lets the prompt go on (no result buffer).
resbuf* OnSelectionKeyword(const wchar_t* keyword);
