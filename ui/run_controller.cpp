/*
 * Runs up to three workers strictly in turn; the run state found after each join decides whether
 * the next one starts.
 */
#include "ui/run_controller.h"

#include "host/processing_context.h"
#include "host/run_mode.h"
#include "host/workers.h"
#include "platform/win/debug_output.h"
#include "platform/win/thread_priority.h"

void RunCalculationSteps(CDivData& context, const std::function<void(MessageId)>& postStatus) {
  postStatus(StatusPreparingText);
  context.m_CollectThread = boost::thread(CollectThreadProc, &context);
  // A refused priority is only logged, and the run goes on.
  if (!SetThreadPriority(context.m_CollectThread.native_handle(), THREAD_PRIORITY_NORMAL))
    OutputDebugStringW(L"\nTHREAD_ERROR 2");
  context.m_CollectThread.join();

  // The dialog's own SELECT only collects; the command line goes on.
  if (RunMode.m_InterfaceMode != InterfaceCommandLine || RunState != RunStateCollected) return;
  postStatus(StatusProcessingText);
  StartComputeThread();
  context.m_ComputeThread.join();

  // Read after the join, when the compute worker has ended. On this return StatusProcessingText
  // remains the last text posted.
  if (RunState != RunStateLoopsFound || RunMode.m_Variant != VariantBuildAll) return;
  postStatus(StatusGeneratingText);
  StartOutputThread();
  context.m_OutputThread.join();
  postStatus(StatusCompletedText);
}
