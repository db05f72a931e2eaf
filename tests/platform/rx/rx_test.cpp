/*
 * Checks run-time class descriptors, the system registry, the dynamic linker and the UTF-8
 * conversions. A small hierarchy, Shape with Round and Square under it, gives the cast tests a
 * parent, a child and a sibling, and a Round also serves as a plain object to register. The
 * registry and linker tests work on shared instances, not on fresh ones, so what they put in can
 * outlast a test unless it is taken out again.
 */
#include <gtest/gtest.h>

#include "platform/rx/dynamic_linker.h"
#include "platform/rx/rx_dictionary.h"
#include "platform/rx/rx_object.h"
#include "platform/rx/utf8.h"

namespace {

class Shape : public AcRxObject {
 public:
  ORVELLE_RX_DECLARE(Shape)
};
class Round : public Shape {
 public:
  ORVELLE_RX_DECLARE(Round)
};
class Square : public Shape {
 public:
  ORVELLE_RX_DECLARE(Square)
};

// The second argument names the parent, which is the link that myParent() and isKindOf() are
// expected to follow.
ORVELLE_RX_DEFINE(Shape, AcRxObject)
ORVELLE_RX_DEFINE(Round, Shape)
ORVELLE_RX_DEFINE(Square, Shape)

TEST(RxClass, KindAndCastFollowTheHierarchy) {
  Round round;
  // Going through the base pointer shows that isA() reports the object's real class and not the
  // pointer's type.
  const AcRxObject* obj = &round;
  EXPECT_EQ(obj->isA(), Round::desc());
  EXPECT_STREQ(obj->isA()->name(), L"Round");
  EXPECT_EQ(obj->isA()->myParent(), Shape::desc());
  EXPECT_TRUE(obj->isKindOf(Round::desc()));
  EXPECT_TRUE(obj->isKindOf(Shape::desc()));
  EXPECT_TRUE(obj->isKindOf(AcRxObject::desc()));
  EXPECT_FALSE(obj->isKindOf(Square::desc()));
  Square square;
  EXPECT_EQ(static_cast<const AcRxObject&>(square).isA(), Square::desc());
  EXPECT_EQ(Shape::cast(obj), &round);
  EXPECT_EQ(Round::cast(obj), &round);
  EXPECT_EQ(Square::cast(obj), nullptr);
  EXPECT_EQ(Round::cast(nullptr), nullptr);
  // Derivation runs upwards only: a parent is not derived from its child, and a null class gives
  // false.
  EXPECT_FALSE(Shape::desc()->isDerivedFrom(Round::desc()));
  EXPECT_FALSE(Shape::desc()->isDerivedFrom(nullptr));
}

TEST(RxRegistry, HoldsTheLinkerAndWhatServicesPutIn) {
  AcRxDictionary* registry = acrxSysRegistry();
  AcRxObject* linker = registry->at(L"DynamicLinker");
  ASSERT_NE(AcRxDynamicLinker::cast(linker), nullptr);

  // The registry hands back this very address, so the entry has to be removed before the local
  // object goes out of scope.
  Round service;
  EXPECT_EQ(registry->atPut(L"TEST_SERVICE", &service), nullptr);
  EXPECT_EQ(registry->at(L"TEST_SERVICE"), &service);
  EXPECT_EQ(registry->remove(L"TEST_SERVICE"), &service);
  EXPECT_FALSE(registry->has(L"TEST_SERVICE"));
  EXPECT_EQ(registry->remove(L"TEST_SERVICE"), nullptr);
}

TEST(RxDynamicLinker, KeepsEachModulesDeclarations) {
  AcRxDynamicLinker* linker = AcRxDynamicLinker::instance();
  // Only the address matters: it stands in for a module's id, and the value is not used.
  int app = 0;
  // An id the linker has not met before starts out locked and not MDI-aware.
  EXPECT_TRUE(linker->isApplicationLocked(&app));
  EXPECT_FALSE(linker->isAppMDIAware(&app));
  linker->unlockApplication(&app);
  linker->registerAppMDIAware(&app);
  EXPECT_FALSE(linker->isApplicationLocked(&app));
  EXPECT_TRUE(linker->isAppMDIAware(&app));
  linker->lockApplication(&app);
  EXPECT_TRUE(linker->isApplicationLocked(&app));
}

TEST(RxDynamicLinker, ReportsModulesThatCannotLoad) {
  AcRxDynamicLinker* linker = AcRxDynamicLinker::instance();
  EXPECT_FALSE(linker->loadModule(L"/nonexistent/module.so"));
  EXPECT_FALSE(linker->lastError().empty());
  EXPECT_FALSE(linker->loadModule(L""));
  EXPECT_FALSE(linker->unloadModule(L"/nonexistent/module.so"));
  // A shared object without an entry point is refused and closed again.
  EXPECT_FALSE(linker->loadModule(L"libm.so.6"));
  // The message has to name the missing function, which tells this refusal from a file that was
  // not found.
  EXPECT_NE(linker->lastError().find(L"acrxEntryPoint"), std::wstring::npos);
  EXPECT_FALSE(linker->isModuleLoaded(L"libm.so.6"));
}

TEST(Utf8, RoundTripsEveryPlaneAndReplacesBadBytes) {
  const std::wstring text = L"Layer \u0421\u043b\u043e\u0439 \u00e9\u20ac \U0001F600";
  // The text covers sequences of one to four bytes: Latin letters, Cyrillic, the euro sign and a
  // character beyond U+FFFF.
  EXPECT_EQ(WideFromUtf8(Utf8FromWide(text)), text);
  EXPECT_EQ(Utf8FromWide(L"\u00e9"), "\xc3\xa9");
  // Truncated sequence, lone continuation byte, overlong encoding.
  EXPECT_EQ(WideFromUtf8("a\xc3"), L"a\uFFFD");
  EXPECT_EQ(WideFromUtf8("\x80z"), L"\uFFFDz");
  // Decoded loosely, these two bytes would give U+002F, a slash; instead each byte is replaced on
  // its own, hence two marks.
  EXPECT_EQ(WideFromUtf8("\xc0\xaf"), L"\uFFFD\uFFFD");
}

}  // namespace
