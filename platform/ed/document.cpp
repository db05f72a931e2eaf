/*
 * Hands out one static document and one static input point manager, each built on first use; the
 * database is looked up afresh.
 */
#include "platform/ed/document.h"

#include "platform/db/host_services.h"
#include "platform/ed/input_point.h"

AcDbDatabase* AcApDocument::database() const { return acdbHostApplicationServices()->workingDatabase(); }

AcEdInputPointManager* AcApDocument::inputPointManager() const {
  static AcEdInputPointManager manager;
  return &manager;
}

AcApDocument* curDoc() {
  static AcApDocument document;
  return &document;
}
