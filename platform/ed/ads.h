#pragma once
// The result codes, value types and input flags of the editor's prompt
// functions (acedGetPoint, acedGetKword, acedSSGet, acedGetVar, ...).

#include <cstdint>

// ads_name: an entity name or a selection-set name, two numbers that stand
// for one object or one set (see acdbGetObjectId and acedSSGet).
#include "platform/db/ads_name.h"

using ads_real = double;
using ads_point = ads_real[3];

// Prompt results.
inline constexpr int RTNORM = 5100;    // answered
inline constexpr int RTNONE = 5000;    // Enter on an empty answer
inline constexpr int RTERROR = -5001;  // the call could not be done
inline constexpr int RTCAN = -5002;    // cancelled (Escape, ^C)
inline constexpr int RTREJ = -5003;    // the request was rejected (bad arguments)
inline constexpr int RTKWORD = -5005;  // a keyword was typed at a point prompt
inline constexpr int RTINPUTTRUNCATED = -5008;  // the answer did not fit the caller's buffer

// Value types of a result buffer.
inline constexpr short RTREAL = 5001;
inline constexpr short RTPOINT = 5002;  // 2D point
inline constexpr short RTSHORT = 5003;
inline constexpr short RTANG = 5004;
inline constexpr short RTSTR = 5005;
inline constexpr short RTENAME = 5006;
inline constexpr short RTPICKS = 5007;  // selection set
inline constexpr short RT3DPOINT = 5009;
inline constexpr short RTLONG = 5010;

// acedInitGet flags (what the next prompt accepts).
inline constexpr int RSG_NONULL = 1;   // Enter is not an answer
inline constexpr int RSG_OTHER = 128;  // any text is an answer

