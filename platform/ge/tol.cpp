/*
 * Holds the shared default tolerance; constinit turns any need for run-time initialisation into a
 * compile error.
 */
#include "platform/ge/tol.h"

constinit AcGeTol AcGeContext::gTol{};
