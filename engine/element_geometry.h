#pragma once
// Free operations of the element geometry: thinning of cut parameters and the
// splitting of host and 2D curves. The element's own operations are members of
// CTndElement (engine/element.h).

#include <deque>
#include <list>

#include <boost/thread/mutex.hpp>

#include "engine/element.h"

class AcRxObject;

// Serialises calls into host curve objects (the host split, the graph's end
// point evaluation).
extern boost::mutex HostCurveLock;

// Sorts the list, then drops parameters closer than tolerance to their
// predecessor; the first and the last entry always stay. StatusFailed on an
// empty list.
int ThinOutParams(const AcGeCurve2d& curve, ParamList& params, double tolerance);
// Splits a host curve at ascending parameters (a first entry equal to the
// start and a last equal to the end parameter are dropped) in one host call
// under HostCurveLock; the pieces (owned by the caller) are appended.
int SplitHostCurve(AcRxObject* entity, const ParamList& params, std::list<AcRxObject*>& pieces);
// Splits a 2D curve at ascending parameters; the pieces (owned by the caller)
// are appended. The given curve is never changed or deleted.
int SplitCurve2d(const AcGeCurve2d& curve, const ParamList& params, std::deque<AcGeCurve2d*>& pieces);
