#pragma once
// Module resources. A module's resources (dialog templates, images, icons) are
// compiled into it: a source file places each item with ORVELLE_RESOURCE, and
// when the module is loaded the item is filed under that module's handle, so
// FindResourceW with the module's instance finds it as on the real system.
// Names and types are either integer ids (MAKEINTRESOURCEW) or strings, compared
// without regard to case as the system does.

#include <cstddef>
#include <string>

#include "platform/win/types.h"

inline const wchar_t* MAKEINTRESOURCEW(unsigned id) {
  return reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(const wchar_t* name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0; }

inline const wchar_t* const RT_ICON = MAKEINTRESOURCEW(3);
inline const wchar_t* const RT_DIALOG = MAKEINTRESOURCEW(5);
inline const wchar_t* const RT_GROUP_ICON = MAKEINTRESOURCEW(14);

inline constexpr WORD LANG_NEUTRAL_DEFAULT = 0;
inline constexpr WORD LANG_ENGLISH_US = 1033;

// Finds the item of that name and type; with several languages the neutral one,
// then US English, then the first filed. Null when the module has none.
HRSRC FindResourceW(HMODULE module, const wchar_t* name, const wchar_t* type);
// Exactly that language.
HRSRC FindResourceExW(HMODULE module, const wchar_t* type, const wchar_t* name, WORD language);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// The item's bytes stay where the module holds them: nothing to free.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL data);

namespace win {

// Files one item under the module that holds `data` (a module's own bytes).
// Returns false when that address lies in no loaded module.
bool RegisterResource(const wchar_t* type, const wchar_t* name, WORD language, const void* data,
                      std::size_t size);
// Drops the item filed with those bytes.
void UnregisterResource(const void* data);

// Files its item while the module that holds it is loaded.
struct ResourceRegistration {
  ResourceRegistration(const wchar_t* type, const wchar_t* name, WORD language, const void* data,
                       std::size_t size)
      : m_data(data) {
    RegisterResource(type, name, language, data, size);
  }
  ~ResourceRegistration() { UnregisterResource(m_data); }
  ResourceRegistration(const ResourceRegistration&) = delete;
  ResourceRegistration& operator=(const ResourceRegistration&) = delete;

 private:
  const void* m_data;
};

}  // namespace win

// Place at namespace scope in a source file of the module, once per item; the
// data must be an object of static storage in that module.
#define ORVELLE_RESOURCE_CAT2(a, b) a##b
#define ORVELLE_RESOURCE_CAT(a, b) ORVELLE_RESOURCE_CAT2(a, b)
#define ORVELLE_RESOURCE(type, name, language, data, size)                               \
  [[gnu::used]] static const ::win::ResourceRegistration ORVELLE_RESOURCE_CAT(           \
      orvelle_resource_, __COUNTER__) {                                                  \
    (type), (name), (language), (data), (size)                                           \
  }
