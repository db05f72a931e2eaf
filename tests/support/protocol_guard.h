#pragma once
// Fixtures for tests that touch the drawing database: the test fails when
// it broke the open/close or ownership protocol (an object left open, a
// write without open for write, a second open for write, a deleted database
// object, an object made outside a database and never deleted).

#include <gtest/gtest.h>

#include <string>

#include "platform/db/database.h"
#include "platform/db/host_services.h"
#include "platform/db/protocol_check.h"
#include "platform/rx/utf8.h"

class ProtocolCheckedTest : public ::testing::Test {
 protected:
  void TearDown() override {
    const std::wstring faults = m_protocol.faults();
    EXPECT_TRUE(faults.empty()) << "protocol faults:\n" << Utf8FromWide(faults);
  }
  ProtocolScope m_protocol;
};

// A fresh default drawing, made the working database for the test.
class DrawingTest : public ProtocolCheckedTest {
 protected:
  void SetUp() override { acdbHostApplicationServices()->setWorkingDatabase(&m_db); }
  AcDbDatabase m_db;
};
