#pragma once
// Run-time class descriptor: a name and a parent. Every runtime class has one
// descriptor for the life of the process; isA and isKindOf compare descriptors,
// never names, except where a caller asks for the name itself.

#include <string>

class AcRxClass {
 public:
  AcRxClass(const wchar_t* name, const AcRxClass* parent);
  AcRxClass(const AcRxClass&) = delete;
  AcRxClass& operator=(const AcRxClass&) = delete;

  const wchar_t* name() const { return m_name.c_str(); }
  const AcRxClass* myParent() const { return m_parent; }
  // True for this class itself and for every class it derives from.
  bool isDerivedFrom(const AcRxClass* other) const;

 private:
  std::wstring m_name;
  const AcRxClass* m_parent;
};
