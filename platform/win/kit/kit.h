#pragma once
// The dialog kit in one include.

#include "platform/win/kit/controls.h"
#include "platform/win/kit/custom_draw.h"
#include "platform/win/kit/dialog_impl.h"
#include "platform/win/kit/file_dialog.h"
#include "platform/win/kit/message_map.h"
#include "platform/win/kit/module.h"
#include "platform/win/kit/window.h"
#include "platform/win/kit/window_impl.h"
