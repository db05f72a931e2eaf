#pragma once
// Upkeep of the C runtime's heap.

// Gives the heap's unused memory back to the system. A host process that
// runs a large command many times otherwise keeps, between runs, the memory
// the runs freed, and its footprint climbs as the free blocks fragment.
// 0 on success (also when there was nothing to give back), -1 on failure.
int _heapmin();
