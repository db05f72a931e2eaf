// Version records read from module files, and module file names.
#include "platform/win/version_info.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/win/module.h"
#include "platform/rx/utf8.h"
#include "platform/win/window.h"

// This test program carries a record of its own.
ORVELLE_VERSION_RESOURCE(
    "VarFileInfo\\Translation=0419 04E3 0409 04B0\n"
    "StringFileInfo\\041904E3\\FileVersion=3.2.1.0\n");

namespace {

namespace fs = std::filesystem;

// A minimal 64-bit ELF file: header, the section-name table, a record section
// and the section header table at the end, as linkers lay them out.
std::vector<unsigned char> MakeElf(const std::string& record, const char* sectionName = ORVELLE_VERSION_SECTION) {
  // The explicit length 11 keeps the zero bytes inside the literal, which would otherwise end it
  // at once. Offset 0 is the empty name, ".shstrtab" starts at 1 and the record section's name at
  // 11; the sh_name fields below rely on these offsets.
  const std::string names = std::string("\0.shstrtab\0", 11) + sectionName + std::string("\0", 1);
  const std::size_t namesAt = sizeof(Elf64_Ehdr);
  const std::size_t recordAt = namesAt + names.size();
  // Rounds up to a multiple of 8 for the alignment of the section headers. If the record ended at
  // 100, the table would start at 107 / 8 * 8 = 104.
  const std::size_t shoff = (recordAt + record.size() + 7) / 8 * 8;
  // Entry 0 stays all zero, as ELF reserves the first section header. Entry 1 is the name table
  // and entry 2 the record.
  Elf64_Shdr sh[3]{};
  sh[1].sh_name = 1;
  sh[1].sh_type = SHT_STRTAB;
  sh[1].sh_offset = namesAt;
  sh[1].sh_size = names.size();
  sh[2].sh_name = 11;
  sh[2].sh_type = SHT_PROGBITS;
  sh[2].sh_offset = recordAt;
  sh[2].sh_size = record.size();
  Elf64_Ehdr eh{};
  std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
  eh.e_ident[EI_CLASS] = ELFCLASS64;
  eh.e_ident[EI_DATA] = ELFDATA2LSB;
  eh.e_ident[EI_VERSION] = EV_CURRENT;
  eh.e_type = ET_DYN;
  eh.e_ehsize = sizeof eh;
  eh.e_shoff = shoff;
  eh.e_shentsize = sizeof(Elf64_Shdr);
  eh.e_shnum = 3;
  // Index of the section that holds the section names. A reader needs it to find the record by
  // name.
  eh.e_shstrndx = 1;
  // The file ends exactly where the header table ends, so cutting off even one byte damages the
  // table. Zero filling covers the padding in front of it.
  std::vector<unsigned char> out(shoff + sizeof sh, 0);
  std::memcpy(out.data(), &eh, sizeof eh);
  std::memcpy(out.data() + namesAt, names.data(), names.size());
  if (!record.empty()) std::memcpy(out.data() + recordAt, record.data(), record.size());
  std::memcpy(out.data() + shoff, sh, sizeof sh);
  return out;
}

struct VersionInfoTest : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orvelle_ver_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes the bytes under the test's directory and returns the path in the form the version calls
  // take. The stream is a temporary that closes at the end of its statement, so the file is
  // complete before anyone reads it. A second call with the same name replaces the file.
  std::wstring Write(const std::vector<unsigned char>& bytes, const std::string& name = "m.so") {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return WideFromUtf8(p.string());
  }

  // The FileVersion of the file's first translation, "" when there is none.
  static std::wstring FileVersion(const std::wstring& path) {
    // Starts at 1 so that the check below proves the call sets it to zero.
    DWORD handle = 1;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    if (size == 0) return L"";
    std::vector<unsigned char> block(size);
    // The "?" marks a file that reported a size but could not be read, which tests can tell from
    // one without a record.
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return L"?";
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length)) return L"";
    // A translation is two 16-bit words, the language and then the code page. The pair 0419 04E3
    // leads to the key \StringFileInfo\041904E3\FileVersion.
    const WORD* pair = static_cast<const WORD*>(value);
    wchar_t sub[64];
    std::swprintf(sub, 64, L"\\StringFileInfo\\%04X%04X\\FileVersion", unsigned(pair[0]), unsigned(pair[1]));
    if (!VerQueryValueW(block.data(), sub, &value, &length)) return L"";
    const std::wstring text(static_cast<const wchar_t*>(value));
    EXPECT_EQ(length, text.size() + 1);
    return text;
  }

  fs::path dir;
};

TEST_F(VersionInfoTest, RecordsAreFoundByTranslationAndName) {
  // Besides plain entries the record has a line ending in CR LF, a key in lower case, a repeated
  // key and a line without "=". The CR must not end up in the value, and the last line must not
  // spoil the others.
  const std::string record =
      "VarFileInfo\\Translation=0409 04B0\n"
      "StringFileInfo\\040904B0\\FileVersion=1.0.0.0\r\n"
      "stringfileinfo\\040904b0\\ProductName=Orvelle\n"
      "StringFileInfo\\040904B0\\FileVersion=9.9.9.9\n"  // a second entry for one key is ignored
      "not a line\n";
  const std::wstring path = Write(MakeElf(record));
  EXPECT_EQ(FileVersion(path), L"1.0.0.0");

  std::vector<unsigned char> block(GetFileVersionInfoSizeW(path.c_str(), nullptr));
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, DWORD(block.size()), block.data()));
  // One byte less than the reported size is refused, so the size is exactly what the block needs.
  EXPECT_FALSE(GetFileVersionInfoW(path.c_str(), 0, DWORD(block.size() - 1), block.data())) << "too small";
  void* value = nullptr;
  UINT length = 0;
  // The key is stored in lower case with mixed-case ProductName and asked for in capitals, so
  // matching ignores case throughout.
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\PRODUCTNAME", &value, &length));
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), L"Orvelle");
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
  // Here the length is in bytes, not characters: one pair of two 16-bit words.
  EXPECT_EQ(length, 4u);
  EXPECT_FALSE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\Comments", &value, &length));
}

TEST_F(VersionInfoTest, FilesWithoutARecordGiveNothing) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  // FileVersion goes through the translation first, so a FileVersion entry is not reached when the
  // translation is absent, malformed, half a pair or names a language with no strings.
  const Case cases[] = {
      {"empty file", {}},
      {"not ELF", {'M', 'Z', 0x90, 0, 3, 0, 0, 0}},
      {"other section", MakeElf("StringFileInfo\\040904B0\\FileVersion=1\n", ".rodata")},
      {"empty record", MakeElf("")},
      {"no translation", MakeElf("StringFileInfo\\040904B0\\FileVersion=1.0\n")},
      {"bad translation", MakeElf("VarFileInfo\\Translation=04G9 04B0\nStringFileInfo\\040904B0\\FileVersion=1\n")},
      {"odd translation", MakeElf("VarFileInfo\\Translation=0409\nStringFileInfo\\040904B0\\FileVersion=1\n")},
      {"wrong language", MakeElf("VarFileInfo\\Translation=0419 04B0\nStringFileInfo\\040904B0\\FileVersion=1\n")},
  };
  for (const Case& c : cases) EXPECT_EQ(FileVersion(Write(c.bytes)), L"") << c.what;
  EXPECT_EQ(FileVersion(WideFromUtf8((dir / "missing.so").string())), L"");
  // A null path gives size 0, and the handle pointer may be null too.
  EXPECT_EQ(GetFileVersionInfoSizeW(nullptr, nullptr), 0u);
}

TEST_F(VersionInfoTest, DamagedFilesNeverCrashTheReader) {
  const std::vector<unsigned char> good =
      MakeElf("VarFileInfo\\Translation=0409 04B0\nStringFileInfo\\040904B0\\FileVersion=2.5.0.1\n");
  // Every cut of the file: the record is either read whole or not at all.
  for (std::size_t n = 0; n < good.size(); ++n) {
    // Takes the first n bytes, from an empty file up to one byte short of the whole.
    std::vector<unsigned char> cut(good.begin(), good.begin() + n);
    const std::wstring v = FileVersion(Write(cut));
    // Anything but the full version or nothing would mean that part of a record was passed on.
    EXPECT_TRUE(v.empty() || v == L"2.5.0.1") << "cut at " << n;
  }
  // Random damage (ASan watches the reads).
  std::mt19937 rng(20270101);
  // The generator has a fixed seed, so a failing round comes back on the next run.
  for (int i = 0; i < 400; ++i) {
    std::vector<unsigned char> bad = good;
    // Changes at most four bytes, as the same place can be drawn twice and a new byte can equal
    // the old one.
    for (int k = 0; k < 4; ++k) bad[rng() % bad.size()] = static_cast<unsigned char>(rng());
    // The text is not compared, since damage inside the record can still leave a readable version.
    // The checks inside FileVersion on the handle and the length still apply.
    FileVersion(Write(bad));
  }
}

TEST_F(VersionInfoTest, ModuleNamesComeFromTheLoader) {
  wchar_t buffer[4096];
  // A null module means the running program. The result is the length without the terminator,
  // which is why self is built from buffer and n.
  const DWORD n = GetModuleFileNameW(nullptr, buffer, 4096);
  ASSERT_GT(n, 0u);
  const std::wstring self(buffer, n);
  EXPECT_EQ(self, WideFromUtf8(fs::read_symlink("/proc/self/exe").string()));
  EXPECT_EQ(FileVersion(self), L"3.2.1.0") << "the record compiled into this program";

  HMODULE platform = nullptr;
  // The address of a function in the platform library leads to that library's handle, not to the
  // test program's.
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                 reinterpret_cast<const wchar_t*>(&GetDesktopWindow), &platform));
  ASSERT_GT(GetModuleFileNameW(platform, buffer, 4096), 0u);
  const fs::path lib(Utf8FromWide(buffer));
  EXPECT_TRUE(lib.is_absolute());
  EXPECT_EQ(lib.filename(), "liborvelle_platform.so");
  EXPECT_EQ(FileVersion(buffer), L"") << "the platform library has no record";

  // Too small a buffer: truncated, terminated, and the size reported.
  wchar_t small[8];
  // Eight places hold seven characters and the terminator. The return value equals the buffer
  // size, which is how a caller tells that the name was cut.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 8), 8u);
  EXPECT_EQ(std::wstring(small), self.substr(0, 7));
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(8), buffer, 4096), 0u) << "no module there";
  // Starts as a real handle so that the null afterwards shows that a failed call clears the
  // output.
  HMODULE none = platform;
  EXPECT_FALSE(GetModuleHandleExW(0, L"name", &none));
  EXPECT_EQ(none, nullptr);
}

TEST_F(VersionInfoTest, TheBuiltModuleCarriesItsVersion) {
  std::wstring module;
  const fs::path bin = fs::path(ORVELLE_BINARY_DIR) / "bin";
  std::error_code ec;
  // With the error code passed in, a missing directory gives an empty loop instead of an
  // exception, and the test is then skipped.
  for (const auto& e : fs::directory_iterator(bin, ec))
    if (e.path().filename().string().rfind("Orvelle", 0) == 0 && e.path().extension() == ".so")
      module = WideFromUtf8(e.path().string());
  if (module.empty()) GTEST_SKIP() << "module not built";
  const std::wstring v = FileVersion(module);
  ASSERT_FALSE(v.empty());
  // Three dots separate four numbers, as in 3.2.1.0.
  EXPECT_EQ(std::count(v.begin(), v.end(), L'.'), 3) << "four-part version";
}

}  // namespace
