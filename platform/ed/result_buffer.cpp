/*
 * Makes single result buffers and frees whole chains, reading each link's successor before
 * deleting that link.
 */
#include "platform/ed/result_buffer.h"

resbuf* acutNewRb(int type) {
  auto* rb = new resbuf;
  rb->restype = static_cast<short>(type);
  return rb;
}

int acutRelRb(resbuf* chain) {
  while (chain) {
    resbuf* next = chain->rbnext;
    if (chain->restype == RTSTR) delete[] chain->resval.rstring;
    delete chain;
    chain = next;
  }
  return RTNORM;
}
