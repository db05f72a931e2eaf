#include "platform/db/host_services.h"

#include <atomic>

namespace {
std::atomic<AcDbDatabase*> g_working{nullptr};
std::atomic<unsigned> g_language{1033};
}  // namespace

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const { return g_working.load(); }
void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* db) { g_working = db; }
unsigned AcDbHostApplicationServices::productLanguage() const { return g_language.load(); }
void AcDbHostApplicationServices::setProductLanguage(unsigned languageId) { g_language = languageId; }

AcDbHostApplicationServices* acdbHostApplicationServices() {
  static AcDbHostApplicationServices services;
  return &services;
}
