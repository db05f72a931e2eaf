#pragma once
// An entity of a class this platform does not know, kept under its own class
// name: isA() answers a descriptor of that name (made on first use, derived
// from AcDbProxyEntity), so that code matching class names sees it. It may
// carry graphics (entities standing for what it draws), which it explodes to.

#include <string>

#include "platform/db/entity.h"
#include "platform/db/owned_entities.h"

class AcDbProxyEntity : public AcDbEntity {
 public:
  static const AcRxClass* desc();
  static AcDbProxyEntity* cast(const AcRxObject* p) {
    return p && p->isKindOf(desc()) ? static_cast<AcDbProxyEntity*>(const_cast<AcRxObject*>(p)) : nullptr;
  }
  const AcRxClass* isA() const override { return m_class; }
  AcRxObject* clone() const override;

  // className names the original class ("AcDbZombieEntity"); dxfName the
  // record name it had in a file, if any. An empty class name gives the
  // descriptor of AcDbProxyEntity itself.
  explicit AcDbProxyEntity(const wchar_t* className = L"", const wchar_t* dxfName = L"");

  const wchar_t* originalClassName() const { return m_className.c_str(); }
  const wchar_t* originalDxfName() const { return m_dxfName.c_str(); }

  Acad::ErrorStatus appendGraphics(const AcDbEntity& entity);
  unsigned numGraphics() const { return static_cast<unsigned>(m_graphics.size()); }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Its graphics, with the proxy's properties; nothing when it has none.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

  // The descriptor for a class name, the same one every time.
  static const AcRxClass* classNamed(const std::wstring& className);

 protected:
  AcDbProxyEntity(const AcDbProxyEntity&) = default;

 private:
  std::wstring m_className;
  std::wstring m_dxfName;
  const AcRxClass* m_class;
  OwnedEntities m_graphics;
};
