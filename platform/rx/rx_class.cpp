/*
 * Walks the parent chain comparing addresses, so equal names do not make two descriptors related;
 * null matches nothing.
 */
#include "platform/rx/rx_class.h"

AcRxClass::AcRxClass(const wchar_t* name, const AcRxClass* parent)
    : m_name(name ? name : L""), m_parent(parent) {}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  if (!other) return false;
  for (const AcRxClass* c = this; c; c = c->m_parent)
    if (c == other) return true;
  return false;
}
