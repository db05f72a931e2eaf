/*
 * Opens, writes, upgrades, erases and deletes one entity, by the rules and against them, and
 * checks both the status a call returns and the faults a ProtocolScope gathered. The fixture
 * leaves the entity closed in model space and keeps its id, so most tests begin by opening m_id. A
 * scope is set up before the calls it is to watch. Some tests use entities outside the database
 * instead, and the last one runs two threads against each other to check lock order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "platform/db/block_table.h"
#include "platform/db/database.h"
#include "platform/db/db_internal.h"
#include "platform/db/host_services.h"
#include "platform/db/layer_table.h"
#include "platform/db/open_object.h"
#include "platform/db/protocol_check.h"
#include "test_entity.h"

namespace {

// Tests that break the protocol on purpose and look at what was reported.
class Protocol : public ::testing::Test {
 protected:
  // Faults are provoked here, so the echo is off until TearDown turns it back on. The append
  // leaves the entity open for write; without e->close() the first open in a test would return
  // eWasOpenForWrite.
  void SetUp() override {
    SetProtocolEcho(false);
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForWrite);
    auto* e = new TestEntity(1);
    ms->appendAcDbEntity(m_id, e);
    e->close();
    ms->close();
  }
  void TearDown() override { SetProtocolEcho(true); }

  // Drops class and text and keeps the order of reporting, so one comparison with a vector checks
  // number, kind and order together.
  std::vector<ProtocolFault> faultsSince(const ProtocolScope& scope) const {
    std::vector<ProtocolFault> kinds;
    for (const auto& v : scope.violations()) kinds.push_back(v.fault);
    return kinds;
  }

  // GoogleTest builds a new fixture object for every test, so an entity erased or deleted in one
  // is back in the next.
  AcDbDatabase m_db;
  AcDbObjectId m_id;
};

TEST_F(Protocol, SecondOpenFollowsTheReadWriteRules) {
  struct Case {
    AcDb::OpenMode first, second;
    Acad::ErrorStatus expected;
    bool fault;
  };
  // Two readers may share. Read then write is turned down without counting as a fault; of the four
  // pairs, just write after write is reported.
  const Case cases[] = {
      {AcDb::kForRead, AcDb::kForRead, Acad::eOk, false},
      {AcDb::kForRead, AcDb::kForWrite, Acad::eWasOpenForRead, false},
      {AcDb::kForWrite, AcDb::kForRead, Acad::eWasOpenForWrite, false},
      {AcDb::kForWrite, AcDb::kForWrite, Acad::eWasOpenForWrite, true},
  };
  for (const Case& c : cases) {
    ProtocolScope scope;
    AcDbObject *a = nullptr, *b = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(a, m_id, c.first), Acad::eOk);
    EXPECT_EQ(acdbOpenAcDbObject(b, m_id, c.second), c.expected) << c.first << " then " << c.second;
    // A successful open needs its own close: in the read-read case, closing a alone would leave an
    // open for CheckOpenObjects to find below.
    if (b) b->close();
    a->close();
    auto faults = faultsSince(scope);
    EXPECT_EQ(faults.size(), c.fault ? 1u : 0u);
    if (c.fault) {
      EXPECT_EQ(faults[0], ProtocolFault::SecondOpenForWrite);
      EXPECT_EQ(scope.violations()[0].className, L"TestEntity");
    }
    EXPECT_EQ(CheckOpenObjects(L"test"), 0u);
  }
}

TEST_F(Protocol, WriteWithoutOpenForWriteIsRefusedAndReported) {
  ProtocolScope scope;
  TestEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, m_id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->setValue(5), Acad::eNotOpenForWrite);
  EXPECT_EQ(e->value(), 1);
  EXPECT_EQ(e->upgradeOpen(), Acad::eOk);
  EXPECT_EQ(e->setValue(5), Acad::eOk);
  EXPECT_EQ(e->downgradeOpen(), Acad::eOk);
  EXPECT_EQ(e->setValue(6), Acad::eNotOpenForWrite);
  e->close();
  // Closed: the pointer still works, the write is still a fault.
  EXPECT_EQ(e->setValue(7), Acad::eNotOpenForWrite);
  EXPECT_EQ(e->value(), 5);
  // One fault for each refused write, in order: 5 while open for read, 6 after the downgrade, 7
  // after the close. The 5 that was accepted between them adds none, and the value stays at 5.
  auto v = scope.violations();
  ASSERT_EQ(v.size(), 3u);
  for (const auto& f : v) {
    EXPECT_EQ(f.fault, ProtocolFault::WriteNotOpenForWrite);
    EXPECT_EQ(f.className, L"TestEntity");
  }
  EXPECT_NE(v[0].text.find(L"opened for read"), std::wstring::npos);
  EXPECT_NE(v[2].text.find(L"not open"), std::wstring::npos);
}

TEST_F(Protocol, UpgradeNeedsTheOnlyReader) {
  AcDbObject *a = nullptr, *b = nullptr;
  acdbOpenAcDbObject(a, m_id, AcDb::kForRead);
  acdbOpenAcDbObject(b, m_id, AcDb::kForRead);
  EXPECT_EQ(a->upgradeOpen(), Acad::eHadMultipleReaders);
  b->close();
  EXPECT_EQ(a->upgradeOpen(), Acad::eOk);
  EXPECT_TRUE(a->isWriteEnabled());
  EXPECT_EQ(a->upgradeOpen(), Acad::eWasOpenForWrite);
  // The upgrade turned a's read open into a write open and added no second one, so a single close
  // ends it.
  a->close();
  EXPECT_FALSE(a->isReadEnabled());
}

TEST_F(Protocol, LeftOpenIsReportedWithTheCommandAndClosed) {
  ProtocolScope scope;
  AcDbObject* obj = nullptr;
  acdbOpenAcDbObject(obj, m_id, AcDb::kForWrite);
  // Nothing has closed obj, so the check counts one, reports it under the command name it was
  // given and closes it itself.
  EXPECT_EQ(CheckOpenObjects(L"ORVL_ALL"), 1u);
  auto v = scope.violations();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].fault, ProtocolFault::LeftOpen);
  EXPECT_NE(v[0].text.find(L"TestEntity"), std::wstring::npos);
  EXPECT_NE(v[0].text.find(L"ORVL_ALL"), std::wstring::npos);
  // If the check had left the object open, this would return eWasOpenForWrite.
  EXPECT_EQ(acdbOpenAcDbObject(obj, m_id, AcDb::kForWrite), Acad::eOk);
  obj->close();
  EXPECT_EQ(CheckOpenObjects(L"ORVL_ALL"), 0u);
}

TEST_F(Protocol, CloseWithoutOpenIsReported) {
  ProtocolScope scope;
  AcDbObject* obj = nullptr;
  acdbOpenAcDbObject(obj, m_id, AcDb::kForRead);
  EXPECT_EQ(obj->close(), Acad::eOk);
  EXPECT_EQ(obj->close(), Acad::eNotOpenForRead);
  ASSERT_EQ(faultsSince(scope), std::vector<ProtocolFault>{ProtocolFault::CloseNotOpen});
}

TEST_F(Protocol, DeletingADatabaseObjectIsReportedAndItsIdStaysSafe) {
  ProtocolScope scope;
  AcDbObject* obj = nullptr;
  acdbOpenAcDbObject(obj, m_id, AcDb::kForRead);
  // obj is still open for read at this point. The CheckOpenObjects count of 0 at the end shows
  // that the open went with the object.
  delete obj;
  ASSERT_EQ(faultsSince(scope), std::vector<ProtocolFault>{ProtocolFault::DeletedResident});
  EXPECT_EQ(scope.violations()[0].className, L"TestEntity");
  EXPECT_FALSE(m_id.isValid());
  // Differs from the eWasErased of an erased object, which can still be opened on request.
  EXPECT_EQ(acdbOpenAcDbObject(obj, m_id, AcDb::kForRead), Acad::ePermanentlyErased);
  // The block no longer shows it.
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  EXPECT_TRUE(it->done());
  delete it;
  ms->close();
  EXPECT_EQ(CheckOpenObjects(L"test"), 0u);
}

TEST_F(Protocol, ObjectsLeftAliveOutsideADatabaseAreReported) {
  ProtocolScope outer;
  auto* kept = new TestEntity;
  {
    ProtocolScope inner;
    auto* leaked = new TestEntity;
    // The text also covers objects alive at the moment of the call, so it has to be read before
    // leaked is deleted.
    std::wstring faults = inner.faults();
    EXPECT_NE(faults.find(L"alive outside a database: TestEntity"), std::wstring::npos);
    delete leaked;
  }
  delete kept;
  ProtocolScope clean;
  EXPECT_TRUE(clean.faults().empty());
}

TEST_F(Protocol, ObjectsAliveAtTheEndAreReportedWithTheirClass) {
  const std::size_t before = ObjectsOutsideDatabase().size();
  ProtocolScope scope;
  auto* leaked = new TestEntity;
  // Counted against before, because other objects may already live outside a database when this
  // test starts.
  EXPECT_EQ(ReportObjectsOutsideDatabase(L"at exit"), before + 1);
  bool named = false;
  // Searches all violations instead of taking the first, since such earlier objects would be
  // reported too.
  for (const auto& v : scope.violations())
    named = named || (v.fault == ProtocolFault::AliveOutsideDatabase && v.className == L"TestEntity" &&
                      v.text.find(L"still alive at exit") != std::wstring::npos);
  EXPECT_TRUE(named);
  delete leaked;
  EXPECT_EQ(ObjectsOutsideDatabase().size(), before);
}

TEST_F(Protocol, ErasedObjectsOpenOnlyWhenAsked) {
  ProtocolScope scope;
  AcDbObject* obj = nullptr;
  acdbOpenAcDbObject(obj, m_id, AcDb::kForRead);
  EXPECT_EQ(obj->erase(), Acad::eNotOpenForWrite);
  obj->upgradeOpen();
  EXPECT_EQ(obj->erase(), Acad::eOk);
  EXPECT_EQ(obj->erase(), Acad::eWasErased);
  obj->close();
  EXPECT_TRUE(m_id.isErased());
  // Erasing is a mark that can be taken back, so the id stays valid; deleting the object makes it
  // invalid.
  EXPECT_TRUE(m_id.isValid());
  EXPECT_EQ(acdbOpenAcDbObject(obj, m_id, AcDb::kForWrite), Acad::eWasErased);
  ASSERT_EQ(acdbOpenAcDbObject(obj, m_id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(obj->erase(false), Acad::eOk);
  obj->close();
  EXPECT_FALSE(m_id.isErased());
  // The one fault is the erase tried while open for read. Erasing twice and opening an erased
  // object return eWasErased without being reported.
  EXPECT_EQ(faultsSince(scope), std::vector<ProtocolFault>{ProtocolFault::WriteNotOpenForWrite});
}

TEST_F(Protocol, ClassFilterOpensOnlyThatKind) {
  ProtocolScope scope;
  AcDbLayerTableRecord* layer = nullptr;
  EXPECT_EQ(acdbOpenObject(layer, m_id, AcDb::kForWrite), Acad::eNotThatKindOfClass);
  EXPECT_EQ(layer, nullptr);
  AcDbEntity* entity = nullptr;
  // Also shows that the refused open left nothing behind: a layer open still in force would make
  // this one fail.
  ASSERT_EQ(acdbOpenObject(entity, m_id, AcDb::kForWrite), Acad::eOk);
  entity->close();
  EXPECT_TRUE(scope.faults().empty());
}

TEST_F(Protocol, ObjectsOutsideADatabaseAreFreeToUse) {
  ProtocolScope scope;
  TestEntity e;
  EXPECT_TRUE(e.isWriteEnabled());
  EXPECT_EQ(e.setValue(3), Acad::eOk);
  EXPECT_EQ(e.close(), Acad::eOk);
  EXPECT_EQ(e.erase(), Acad::eNotInDatabase);
  EXPECT_TRUE(e.blockId().isNull());
  // Asks for violations(), not faults(): e is still alive outside a database, and faults() would
  // name it.
  EXPECT_TRUE(scope.violations().empty());
}

}  // namespace

TEST_F(Protocol, ListingOpenObjectsNeverWaitsOnADrawingWhileHoldingTheRegistry) {
  // A worker holds the drawing's lock and then asks about an id (which takes the
  // registry's); meanwhile the end-of-command check lists the open objects. With
  // the locks taken in opposite orders the two would wait on each other for ever.
  std::promise<void> locked, listingStarted;
  // The two promises fix the order: the listing starts once the drawing's lock is held, and the
  // worker asks about the id once the listing is under way. The lock_guard lasts to the end of the
  // lambda, so isValid() runs with the drawing still locked.
  std::thread worker([&] {
    std::lock_guard lock(dbdetail::DatabaseMutex(&m_db));
    locked.set_value();
    listingStarted.get_future().wait();
    // Give the listing time to take the registry before this asks for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(m_id.isValid());
  });
  locked.get_future().wait();
  auto listing = std::async(std::launch::async, [&] {
    listingStarted.set_value();
    return dbdetail::OpenObjects().size();
  });
  // The limit is far above the worker's 50 ms pause, so a timeout means the threads are stuck, not
  // slow.
  ASSERT_EQ(listing.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "deadlocked";
  worker.join();
  EXPECT_EQ(listing.get(), 0u);
}
