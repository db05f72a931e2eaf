#pragma once
// The run's curve list: the host curves of one run, already in the working
// plane's XY coordinates. Elements made from a host curve keep its position in
// this list as their source link, so the list must outlive those links.

#include <list>

class AcRxObject;

using CurveList = std::list<AcRxObject*>;
using CurvePosition = CurveList::iterator;
