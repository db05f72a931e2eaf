/*
 * Registers a few small items for this test program and finds them again through the Win32
 * resource calls, going from a find to a load and then a lock to reach the bytes. The items at
 * namespace scope serve the first two tests, while the last one registers its own for the length
 * of a block. Lookups name the module of the test program itself, because an item is found only
 * under the module it belongs to.
 */
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/module.h"

namespace {

// Ids apart from those of the real images, which every test program links.
const char kEnglish[] = "english bytes";
const char kRussian[] = "russian bytes";
const char kNamed[] = "named";
// The Russian item stands before the English one under the same type and id, so a search that took
// the first match would not pass the language check.
ORVELLE_RESOURCE(L"PNG_DATA", MAKEINTRESOURCEW(930), 1049, kRussian, sizeof kRussian);
ORVELLE_RESOURCE(L"PNG_DATA", MAKEINTRESOURCEW(930), LANG_ENGLISH_US, kEnglish, sizeof kEnglish);
ORVELLE_RESOURCE(RT_DIALOG, L"Settings", LANG_ENGLISH_US, kNamed, sizeof kNamed);

// Passes its own address, so the handle is that of the module this code was linked into. On
// failure m stays null.
HMODULE ThisModule() {
  HMODULE m = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<const wchar_t*>(&ThisModule), &m);
  return m;
}

}  // namespace

TEST(Resources, FindsItemsOfTheModuleByIdTypeAndLanguage) {
  const HMODULE module = ThisModule();
  ASSERT_NE(module, nullptr);
  HRSRC r = FindResourceW(module, MAKEINTRESOURCEW(930), L"png_data");  // type names ignore case
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(SizeofResource(module, r), sizeof kEnglish);  // English before another language
  // Both texts take 14 bytes with their terminator, so this comparison, not the size, tells the
  // English item from the Russian one.
  EXPECT_STREQ(static_cast<const char*>(LockResource(LoadResource(module, r))), kEnglish);
  HRSRC ru = FindResourceExW(module, L"PNG_DATA", MAKEINTRESOURCEW(930), 1049);
  ASSERT_NE(ru, nullptr);
  EXPECT_STREQ(static_cast<const char*>(LockResource(LoadResource(module, ru))), kRussian);
  EXPECT_NE(FindResourceW(module, L"SETTINGS", RT_DIALOG), nullptr);
}

TEST(Resources, MissingItemsAndOtherModulesFindNothing) {
  const HMODULE module = ThisModule();
  EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(931), L"PNG_DATA"), nullptr);
  EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(930), RT_DIALOG), nullptr);
  // Asking for an exact language does not fall back to the English or Russian item of the same id.
  EXPECT_EQ(FindResourceExW(module, L"PNG_DATA", MAKEINTRESOURCEW(930), 1031), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(930), L"PNG_DATA"), nullptr);
  HRSRC r = FindResourceW(module, MAKEINTRESOURCEW(930), L"PNG_DATA");
  EXPECT_EQ(SizeofResource(nullptr, r), 0u);  // a handle answers only for its own module
  EXPECT_EQ(LoadResource(nullptr, r), nullptr);
}

TEST(Resources, AnItemIsForgottenWhenItsRegistrationEnds) {
  static const char bytes[] = "short-lived";
  const HMODULE module = ThisModule();
  {
    win::ResourceRegistration item(L"PNG_DATA", MAKEINTRESOURCEW(999), 0, bytes, sizeof bytes);
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(999), L"PNG_DATA"), nullptr);
  }
  EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(999), L"PNG_DATA"), nullptr);
}
