#include "platform/ge/tol.h"

AcGeTol AcGeContext::gTol;
