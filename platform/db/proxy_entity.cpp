/*
 * Keeps entities of unknown classes usable by giving each class name its own run-time descriptor
 * and holding substitute graphics. The constructor gets its descriptor from classNamed, whose
 * registry is shared by the whole process. Graphics added through appendGraphics are what
 * transformBy moves and explode copies out.
 */
#include "platform/db/proxy_entity.h"

#include <map>
#include <mutex>

const AcRxClass* AcDbProxyEntity::desc() {
  static const AcRxClass descriptor(L"AcDbProxyEntity", AcDbEntity::desc());
  return &descriptor;
}

const AcRxClass* AcDbProxyEntity::classNamed(const std::wstring& className) {
  if (className.empty() || className == L"AcDbProxyEntity") return desc();
  // Descriptors live as long as the process: ids and objects refer to them.
  static std::mutex* mutex = new std::mutex;
  static auto* classes = new std::map<std::wstring, const AcRxClass*>;
  std::lock_guard lock(*mutex);
  // The reference is to the map slot itself, null for a name not seen before, so the next line
  // fills it in place. Later requests for that name get the same pointer.
  const AcRxClass*& cls = (*classes)[className];
  if (!cls) cls = new AcRxClass(className.c_str(), desc());
  return cls;
}

// m_class is built from m_className, so m_className must stay declared before it in the class.
AcDbProxyEntity::AcDbProxyEntity(const wchar_t* className, const wchar_t* dxfName)
    : m_className(className ? className : L""),
      m_dxfName(dxfName ? dxfName : L""),
      m_class(classNamed(m_className)) {}

AcRxObject* AcDbProxyEntity::clone() const { return new AcDbProxyEntity(*this); }

Acad::ErrorStatus AcDbProxyEntity::appendGraphics(const AcDbEntity& entity) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  return m_graphics.add(entity) ? Acad::eOk : Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbProxyEntity::transformBy(const AcGeMatrix3d& xform) {
  // Work on a copy, so that a failed transform leaves the stored graphics as they were.
  OwnedEntities moved(m_graphics);
  Acad::ErrorStatus es = moved.transformBy(xform);
  if (es != Acad::eOk) return es;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_graphics = moved;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::explode(AcDbVoidPtrArray& entitySet) const {
  m_graphics.copyOut(*this, entitySet);
  return Acad::eOk;
}
