#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/block_table_record.h"
#include "platform/db/circle.h"
#include "platform/db/database.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/dxf/dxf_in.h"
#include "platform/dxf/dxf_out.h"
#include "support/host_program.h"

namespace fs = std::filesystem;

namespace {

const std::string kHost = ORVELLE_BINARY_DIR "/bin/orvelle-host";
const std::string kModule = ORVELLE_BINARY_DIR "/tests/orvelle_test_module.so";

using host_program::Quote;
using host_program::Read;
using host_program::Write;
using HostRun = host_program::Run;

int Shell(const std::string& command) { return std::system(command.c_str()); }

// The host program and what it said; stdin from a file, or from nowhere.
class HostProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("orvelle-host-test-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_drawing = m_dir / "three.dxf";
    // Three entities of model space: two lines and a circle.
    AcDbDatabase db;
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbEntity* entities[] = {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
                              new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 10, 0)),
                              new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2)};
    for (AcDbEntity* e : entities) {
      ASSERT_EQ(ms->appendAcDbEntity(e), Acad::eOk);
      e->close();
    }
    ms->close();
    DxfReport report;
    ASSERT_TRUE(WriteDxfFile(db, m_drawing.string(), report)) << report.error;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  HostRun host(const std::string& arguments, const std::string& stdinText = {}) {
    return host_program::RunProgram(kHost, arguments, stdinText, m_dir);
  }
  std::string script(const std::string& lines) {
    const fs::path path = m_dir / "run.scr";
    Write(path, lines);
    return "--script " + Quote(path.string());
  }
  std::string withModule() const { return "--module " + Quote(kModule) + " "; }

  fs::path m_dir, m_drawing;
};

#define EXPECT_HAS(text, part) EXPECT_NE((text).find(part), std::string::npos) << "missing: " << (part) << "\nin:\n" << (text)

// A script runs the commands as typed: the transcript reads like the
// command line, the trace and the settings path reach the module, the
// drawing is saved with what the commands made, and the pictures are written.
TEST_F(HostProgram, RunsAScriptAndSavesTheDrawing) {
  const fs::path saved = m_dir / "saved.dxf", picture = m_dir / "end.png", mid = m_dir / "mid.png",
                 trace = m_dir / "trace.txt", settings = m_dir / "my settings.bin";
  const std::string before = Read(m_drawing);
  const HostRun r = host(withModule() +
                     script("; greet, count, mark\n"
                            "привет\n_qu\n"
                            "!select ALL\n_greet\n\n"
                            "count\nvolume\nALL\n\n"
                            "МЕТКА\n!hover 1,1\n!tick 2\n!png " + mid.string() + "\n2,2\n\n"
                            "ask\n") +
                     " --save " + Quote(saved.string()) + " --png " + Quote(picture.string()) + " --trace " +
                     Quote(trace.string()) + " --settings " + Quote(settings.string()) + " " + Quote(m_drawing.string()));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_HAS(r.out, "Command: привет");
  EXPECT_HAS(r.out, "0 object(s) selected before GREET.");
  EXPECT_HAS(r.out, "Volume [LOud/QUiet] <LOud>: _qu\nHello (QUiet).");
  EXPECT_HAS(r.out, "3 object(s) selected before GREET.");
  EXPECT_HAS(r.out, "Hello (LOud).");
  EXPECT_HAS(r.out, "Keyword Volume.");
  EXPECT_HAS(r.out, "3 found");
  EXPECT_HAS(r.out, "COUNT: 3 object(s).");
  EXPECT_HAS(r.out, "Marked 2.00,2.00 after 2 tick(s).");
  // A script answers a box at once with its default button.
  EXPECT_HAS(r.out, "[Orvelle test] (question)\nProceed?\n[Yes] [No]");
  EXPECT_HAS(r.out, "ASK: answer 6.");
  EXPECT_EQ(r.err, "");
  EXPECT_HAS(Read(trace), "GREET ran; settings " + settings.string());
  EXPECT_EQ(Read(m_drawing), before);  // the input is left alone
  DxfReport report;
  auto db = ReadDxfFile(saved.string(), report);
  ASSERT_TRUE(db) << report.error;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ms->entityCount(), 4u);  // the mark's circle joined the three
  ms->close();
  for (const fs::path& png : {picture, mid}) {
    const std::string bytes = Read(png);
    ASSERT_GT(bytes.size(), 8u) << png;
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << png;
  }
}

TEST_F(HostProgram, ALineThatCannotBeAnsweredFailsTheRunAndSavesNothing) {
  struct Case {
    const char* lines;
    const char* out;  // on standard output
    const char* err;  // on standard error
  };
  const Case cases[] = {
      {"nosuch\nпривет\n\n", "Unknown command \"NOSUCH\".", "run.scr:1: Unknown command \"NOSUCH\"."},
      {"count\nW 1,1\n\n", "*Invalid selection*", "run.scr:2: *Invalid selection*"},
      {"привет\n", "Volume [LOud/QUiet] <LOud>:", "the script ended while a prompt waited for an answer"},
      {"!nosuch\n", "", "Unknown action !nosuch."},
      // The open/close protocol broken: the object's class is named.
      {"leaveopen\n", "", "AcDbLine"},
      {"throw\n", "THROW failed", "the test module's command threw"},
  };
  const fs::path saved = m_dir / "never.dxf";
  for (const Case& c : cases) {
    const HostRun r = host(withModule() + script(c.lines) + " --save " + Quote(saved.string()) + " " + Quote(m_drawing.string()));
    EXPECT_EQ(r.status, 1) << c.lines << r.out << r.err;
    EXPECT_HAS(r.out, c.out);
    EXPECT_HAS(r.err, c.err);
    EXPECT_HAS(r.err, "was not saved");
    EXPECT_FALSE(fs::exists(saved)) << c.lines;
    // Nothing runs after the line that failed.
    if (std::string(c.lines) == "nosuch\nпривет\n\n") {
      EXPECT_EQ(r.out.find("Hello"), std::string::npos);
    }
  }
}

TEST_F(HostProgram, WhatCannotStartSaysWhy) {
  struct Case {
    std::string arguments;
    const char* err;
  };
  const Case cases[] = {
      {"", "no drawing given"},
      {"--frobnicate " + Quote(m_drawing.string()), "unknown option --frobnicate"},
      {"--save", "option --save needs a value"},
      {"--lang russian " + Quote(m_drawing.string()), "--lang needs a language id"},
      {"a.dxf b.dxf", "only one drawing"},
      {withModule() + Quote((m_dir / "missing.dxf").string()), "cannot open"},
      {"--module " + Quote((m_dir / "none.so").string()) + " " + Quote(m_drawing.string()), "cannot load the module"},
      {withModule() + "--script " + Quote((m_dir / "none.scr").string()) + " " + Quote(m_drawing.string()),
       "cannot open the script"},
  };
  for (const Case& c : cases) {
    const HostRun r = host(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments << r.err;
    EXPECT_HAS(r.err, c.err);
  }
  const HostRun help = host("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_HAS(help.out, "--script FILE");
}

TEST_F(HostProgram, LanguageAndPipedInput) {
  // Russian host: local keywords are Russian; the English ones need the underscore.
  HostRun r = host(withModule() + "--lang 1049 " + Quote(m_drawing.string()), "ПРИВЕТ\nт\n_greet\n_LO\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_HAS(r.out, "Громкость [Громко/Тихо] <Громко>: т\nHello (QUiet).");
  EXPECT_HAS(r.out, "Hello (LOud).");
  // Saving over the input is allowed when asked for.
  r = host(withModule() + script("МЕТКА\n5,5\n\n") + " --save " + Quote(m_drawing.string()) + " " + Quote(m_drawing.string()));
  EXPECT_EQ(r.status, 0) << r.err;
  DxfReport report;
  auto db = ReadDxfFile(m_drawing.string(), report);
  ASSERT_TRUE(db) << report.error;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ms->entityCount(), 4u);
  ms->close();
}

// A person at a terminal (tmux gives the program one): the command line
// shows its prompt, a wrong answer is asked again, Ctrl-C cancels the prompt
// and not the program, a box waits for its answer, and Ctrl-D ends the
// session.
TEST_F(HostProgram, InteractiveAtATerminal) {
  if (Shell("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  // A server of our own, with no user configuration. The shell around the
  // program writes its exit status; it ignores Ctrl-C itself, as a shell
  // waiting for a program in the foreground does.
  const std::string tmux = "tmux -L orvelle-test-" + std::to_string(getpid()) + " -f /dev/null ";
  const fs::path status = m_dir / "status.txt";
  const std::string command = "trap '' INT; " + Quote(kHost) + " " + withModule() + Quote(m_drawing.string()) +
                              "; echo EXIT=$? > " + Quote(status.string());
  ASSERT_EQ(Shell(tmux + "new-session -d -s host -x 120 -y 40 " + Quote(command)), 0);
  auto query = [&](const std::string& what) {
    const fs::path shot = m_dir / "tmux.txt";
    Shell(tmux + what + " > " + Quote(shot.string()) + " 2>/dev/null");
    return Read(shot);
  };
  // (The pane's lines come without their trailing blanks.)
  auto screen = [&] { return query("capture-pane -p -t host"); };
  auto waitFor = [&](const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      usleep(50000);
    }
    return false;
  };
  auto keys = [&](const std::string& k) { Shell(tmux + "send-keys -t host " + k); };

  EXPECT_TRUE(waitFor("Command:")) << screen();
  keys("greet Enter");
  EXPECT_TRUE(waitFor("Volume [LOud/QUiet] <LOud>:")) << screen();
  keys("loudly Enter");
  EXPECT_TRUE(waitFor("Invalid option keyword.")) << screen();
  keys("qu Enter");
  EXPECT_TRUE(waitFor("Hello (QUiet).")) << screen();
  keys("МЕТКА Enter");
  EXPECT_TRUE(waitFor("Mark a point:")) << screen();
  keys("C-c");
  EXPECT_TRUE(waitFor("MARK: 0 mark(s)")) << screen();
  keys("ask Enter");
  EXPECT_TRUE(waitFor("Answer the box")) << screen();
  keys("no Enter");
  EXPECT_TRUE(waitFor("ASK: answer 7.")) << screen();
  keys("nosuch Enter");
  EXPECT_TRUE(waitFor("Unknown command \"NOSUCH\".")) << screen();
  keys("C-d");
  std::string exit;
  for (int i = 0; i < 100 && exit.find('\n') == std::string::npos; ++i) {
    usleep(50000);
    exit = Read(status);
  }
  EXPECT_EQ(exit, "EXIT=0\n") << screen();
  Shell(tmux + "kill-server 2>/dev/null");
}

}  // namespace
