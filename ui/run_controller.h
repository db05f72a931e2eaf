#pragma once
// The run controller's sequence of workers: collect, then (from the command
// line with entities found) compute, then (build-all with loops found) output,
// each started, joined, and announced by a status text before it runs. The
// progress dialog runs it on its controller thread between raising and
// clearing its running flag.

#include <functional>

#include "host/app_context.h"

class CDivData;

// Status texts the controller posts, in the order it may post them.
inline constexpr MessageId StatusPreparingText = 115;
inline constexpr MessageId StatusProcessingText = 120;
inline constexpr MessageId StatusGeneratingText = 140;
inline constexpr MessageId StatusCompletedText = 130;

// Runs the workers of one calculation on `context` (the living processing
// context) and reports each status text through `postStatus` before the step
// it names. Returns when the last worker started has ended.
void RunCalculationSteps(CDivData& context, const std::function<void(MessageId)>& postStatus);
