#include "platform/win/resources.h"

#include <cwctype>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

#include "platform/win/module.h"

struct HRSRC__ {
  HMODULE module = nullptr;
  std::variant<WORD, std::wstring> type;
  std::variant<WORD, std::wstring> name;
  WORD language = 0;
  const void* data = nullptr;
  std::size_t size = 0;
};

namespace {

using Key = std::variant<WORD, std::wstring>;

Key KeyOf(const wchar_t* name) {
  if (IS_INTRESOURCE(name)) return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  std::wstring s(name);
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

struct Table {
  std::mutex mutex;
  // Items are never moved once filed, so handles stay valid while the module is loaded.
  std::vector<std::unique_ptr<HRSRC__>> items;
};

Table& Resources() {
  static Table* table = new Table;  // outlives modules unloaded at exit
  return *table;
}

}  // namespace

namespace win {

bool RegisterResource(const wchar_t* type, const wchar_t* name, WORD language, const void* data,
                      std::size_t size) {
  if (!type || !name || !data) return false;
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<const wchar_t*>(data), &module))
    return false;
  auto item = std::make_unique<HRSRC__>();
  item->module = module;
  item->type = KeyOf(type);
  item->name = KeyOf(name);
  item->language = language;
  item->data = data;
  item->size = size;
  Table& t = Resources();
  std::lock_guard lock(t.mutex);
  t.items.push_back(std::move(item));
  return true;
}

void UnregisterResource(const void* data) {
  Table& t = Resources();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.items, [&](const std::unique_ptr<HRSRC__>& r) { return r->data == data; });
}

}  // namespace win

HRSRC FindResourceExW(HMODULE module, const wchar_t* type, const wchar_t* name, WORD language) {
  if (!type || !name) return nullptr;
  const Key t = KeyOf(type), n = KeyOf(name);
  Table& table = Resources();
  std::lock_guard lock(table.mutex);
  for (const auto& r : table.items)
    if (r->module == module && r->type == t && r->name == n && r->language == language) return r.get();
  return nullptr;
}

HRSRC FindResourceW(HMODULE module, const wchar_t* name, const wchar_t* type) {
  if (!type || !name) return nullptr;
  const Key t = KeyOf(type), n = KeyOf(name);
  Table& table = Resources();
  std::lock_guard lock(table.mutex);
  HRSRC first = nullptr, english = nullptr;
  for (const auto& r : table.items) {
    if (r->module != module || r->type != t || r->name != n) continue;
    if (r->language == LANG_NEUTRAL_DEFAULT) return r.get();
    if (r->language == LANG_ENGLISH_US && !english) english = r.get();
    if (!first) first = r.get();
  }
  return english ? english : first;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  if (!resource || resource->module != module) return 0;
  return static_cast<DWORD>(resource->size);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  if (!resource || resource->module != module) return nullptr;
  return const_cast<void*>(resource->data);
}

void* LockResource(HGLOBAL data) { return data; }
