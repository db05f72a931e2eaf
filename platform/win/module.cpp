#include "platform/win/module.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/rx/utf8.h"

namespace {

// The path of the object mapped at `address`; empty when none is.
std::string ObjectPath(const void* address) {
  std::error_code ec;
  if (!address) return std::filesystem::read_symlink("/proc/self/exe", ec).string();
  Dl_info info{};
  link_map* map = nullptr;
  if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) return {};
  // The program itself has no name in the loader's list.
  if (!map->l_name || !*map->l_name) return std::filesystem::read_symlink("/proc/self/exe", ec).string();
  std::filesystem::path p(map->l_name);
  if (p.is_relative()) p = std::filesystem::absolute(p, ec);
  return p.lexically_normal().string();
}

}  // namespace

BOOL GetModuleHandleExW(DWORD flags, const wchar_t* name, HMODULE* module) {
  if (!module) return FALSE;
  *module = nullptr;
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) || !name) return FALSE;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(name), &info) || !info.dli_fbase) return FALSE;
  *module = static_cast<HMODULE>(info.dli_fbase);
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const std::wstring path = WideFromUtf8(ObjectPath(module));
  if (path.empty()) {
    buffer[0] = L'\0';
    return 0;
  }
  if (path.size() >= size) {
    std::copy_n(path.begin(), size - 1, buffer);
    buffer[size - 1] = L'\0';
    return size;
  }
  std::copy(path.begin(), path.end(), buffer);
  buffer[path.size()] = L'\0';
  return static_cast<DWORD>(path.size());
}
