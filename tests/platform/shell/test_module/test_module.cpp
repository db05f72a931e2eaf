// A small plug-in for tests: it loads the way the real module does (module
// object, load message, command registration, unlock) and registers a few
// commands that exercise the editor from inside a loaded module.
//
//   group ORVELLE_TEST
//     GREET (local ПРИВЕТ), uses the pick-first set: traces that it ran and
//       which settings file it was given, says how many objects were
//       selected, asks "Volume [LOud/QUiet] <LOud>:" and answers
//     COUNT (local СЧЁТ): asks for objects at "Select objects or [Volume]:"
//       and says how many were chosen
//     MARK (local МЕТКА): like a pick loop: while "Mark a point:" waits, a
//       monitor shows a square around the cursor as a transient and a timer
//       on the main window counts; each point answered gets a circle in
//       model space; Enter or Escape ends and takes everything away
//     ASK: a Yes/No message box; says which button answered it
//   group ORVELLE_TEST_FAULTS
//     LEAVEOPEN: opens the first entity of model space and never closes it
//     THROW: throws out of the command

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include <stdexcept>

#include "platform/db/block_table_record.h"
#include "platform/db/database.h"
#include "platform/db/entity.h"
#include "platform/db/host_services.h"
#include "platform/db/circle.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/ed/command_stack.h"
#include "platform/ed/document.h"
#include "platform/ed/input_point.h"
#include "platform/ed/printf.h"
#include "platform/ed/prompts.h"
#include "platform/ed/selection_set.h"
#include "platform/ed/system_variables.h"
#include "platform/ed/transient_manager.h"
#include "platform/rx/dynamic_linker.h"
#include "platform/rx/rx_dictionary.h"
#include "platform/rx/rx_module.h"
#include "platform/rx/utf8.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const wchar_t* const kGroup = L"ORVELLE_TEST";
const wchar_t* const kFaultGroup = L"ORVELLE_TEST_FAULTS";

bool Russian() { return acdbHostApplicationServices()->productLanguage() == 1049; }

void Greet() {
  // What the host program's --trace and --settings reach.
  const char* settings = std::getenv("ORVELLE_SETTINGS");
  OutputDebugStringW((L"\nGREET ran; settings " + WideFromUtf8(settings ? settings : "(default)")).c_str());
  ads_name ss;
  std::int32_t selected = 0;
  if (acedSSGet(L"_I", nullptr, nullptr, nullptr, ss) == RTNORM) {
    acedSSLength(ss, &selected);
    acedSSFree(ss);
  }
  acutPrintf(L"\n%d object(s) selected before GREET.", selected);
  acedInitGet(0, Russian() ? L"Громко Тихо _ LOud QUiet" : L"LOud QUiet _ LOud QUiet");
  wchar_t volume[64];
  const int rc = acedGetKword(Russian() ? L"\nГромкость [Громко/Тихо] <Громко>: " : L"\nVolume [LOud/QUiet] <LOud>: ",
                              volume, 64);
  if (rc == RTNONE) acutPrintf(L"\nHello (LOud).\n");
  else if (rc == RTNORM) acutPrintf(L"\nHello (%s).\n", volume);
  else acutPrintf(L"\nNo greeting.\n");
}

resbuf* OnKeyword(const wchar_t* keyword) {
  acutPrintf(L"\nKeyword %s.", keyword);
  return nullptr;
}

void Count() {
  AcEdSSGetKwordCallback previous = nullptr;
  acedSSGetKwordCallbackPtr(&previous);
  acedSSSetKwordCallbackPtr(OnKeyword);
  const wchar_t* prompts[2] = {L"Select objects or [Volume]:", L""};
  ads_name ss;
  const int rc = acedSSGet(L"_:$:K", prompts, L"Volume _ Volume", nullptr, ss);
  acedSSSetKwordCallbackPtr(previous);
  std::int32_t n = 0;
  if (rc == RTNORM) {
    acedSSLength(ss, &n);
    acedSSFree(ss);
  }
  acutPrintf(L"\nCOUNT: %d object(s).\n", n);
}

int g_ticks = 0;
void OnTick(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }

int CurrentViewport() {
  resbuf rb;
  return acedGetVar(L"CVPORT", &rb) == RTNORM ? rb.resval.rint : 2;
}

class SquareMonitor : public AcEdInputPointMonitor {
 public:
  explicit SquareMonitor(std::vector<int> viewports) : m_viewports(std::move(viewports)) {}
  ~SquareMonitor() override { clear(); }
  Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input) override {
    if (!input.pointComputed()) return Acad::eOk;
    const AcGePoint3d p = input.computedPoint();
    const bool fresh = !m_square;
    if (fresh) {
      m_square = new AcDbPolyline;
      m_square->setColorIndex(1);
      for (unsigned i = 0; i < 4; ++i) m_square->addVertexAt(i, AcGePoint2d());
      m_square->setClosed(true);
    }
    const double d = 0.5;
    const AcGePoint2d corners[4] = {{p.x - d, p.y - d}, {p.x + d, p.y - d}, {p.x + d, p.y + d}, {p.x - d, p.y + d}};
    for (unsigned i = 0; i < 4; ++i) m_square->setPointAt(i, corners[i]);
    if (fresh) acgiGetTransientManager()->addTransient(m_square, kAcGiDirectTopmost, 128, m_viewports);
    else acgiGetTransientManager()->updateTransient(m_square, m_viewports);
    return Acad::eOk;
  }
  void clear() {
    if (!m_square) return;
    acgiGetTransientManager()->eraseTransient(m_square, m_viewports);
    delete m_square;
    m_square = nullptr;
  }

 private:
  std::vector<int> m_viewports;
  AcDbPolyline* m_square = nullptr;
};

void AppendCircle(const AcGePoint3d& center) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return;
  auto* circle = new AcDbCircle(center, AcGeVector3d::kZAxis, 0.25);
  if (space->appendAcDbEntity(circle) == Acad::eOk) circle->close();
  else delete circle;
  space->close();
}

void Mark() {
  g_ticks = 0;
  SetTimer(adsw_acadMainWnd(), 31, 50, OnTick);
  SquareMonitor monitor({CurrentViewport()});
  curDoc()->inputPointManager()->addPointMonitor(&monitor);
  ads_point p;
  int marks = 0;
  while (acedGetPoint(nullptr, L"\nMark a point:", p) == RTNORM) {
    AppendCircle(AcGePoint3d(p[0], p[1], p[2]));
    ++marks;
    acutPrintf(L"\nMarked %.2f,%.2f after %d tick(s).", p[0], p[1], g_ticks);
  }
  KillTimer(adsw_acadMainWnd(), 31);
  curDoc()->inputPointManager()->removePointMonitor(&monitor);
  monitor.clear();
  acutPrintf(L"\nMARK: %d mark(s), %d tick(s).\n", marks, g_ticks);
}

void Ask() {
  const int answer = MessageBoxW(adsw_acadMainWnd(), L"Proceed?", L"Orvelle test", MB_YESNO | MB_ICONQUESTION);
  acutPrintf(L"\nASK: answer %d.\n", answer);
}

void LeaveOpen() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) == Acad::eOk) {
    AcDbEntity* entity = nullptr;
    if (!it->done()) it->getEntity(entity, AcDb::kForRead);  // never closed: the fault under test
    delete it;
  }
  space->close();
}

void Throw() { throw std::runtime_error("the test module's command threw"); }

class CTestModule : public OdRxModule {
 public:
  void initApp() override { onLoadArxApp(moduleName()); }
  void uninitApp() override { onUnloadArxApp(moduleName()); }
};

OdRxModule* g_module = nullptr;

}  // namespace

EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
  AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
  if (message == AcRx::kInitAppMsg) {
    AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
    linker->unlockApplication(appId);
    linker->registerAppMDIAware(appId);
    stack->addCommand(kGroup, L"_GREET", L"ПРИВЕТ", ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET | ACRX_CMD_REDRAW, Greet);
    stack->addCommand(kGroup, L"_COUNT", L"СЧЁТ", ACRX_CMD_MODAL, Count);
    stack->addCommand(kGroup, L"_MARK", L"МЕТКА", ACRX_CMD_MODAL, Mark);
    stack->addCommand(kGroup, L"_ASK", L"ASK", ACRX_CMD_MODAL, Ask);
    stack->addCommand(kFaultGroup, L"_LEAVEOPEN", L"LEAVEOPEN", ACRX_CMD_MODAL, LeaveOpen);
    stack->addCommand(kFaultGroup, L"_THROW", L"THROW", ACRX_CMD_MODAL, Throw);
  } else if (message == AcRx::kUnloadAppMsg) {
    stack->removeGroup(kGroup);
    stack->removeGroup(kFaultGroup);
  }
  return AcRx::kRetOK;
}

EXPORT void acrxGetApiVersion(int& major, int& minor, int& third, int& fourth) {
  major = ORVELLE_API_VERSION_MAJOR;
  minor = ORVELLE_API_VERSION_MINOR;
  third = ORVELLE_API_VERSION_THIRD;
  fourth = ORVELLE_API_VERSION_FOURTH;
}

EXPORT void odrxGetAPIVersion(int& major, int& minor, int& third, int& fourth) {
  acrxGetApiVersion(major, minor, third, fourth);
}

EXPORT OdRxModule* odrxCreateModuleObject() {
  if (!g_module) g_module = new OdRxWin32Module<CTestModule>;
  return g_module;
}
