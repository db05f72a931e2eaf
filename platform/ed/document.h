#pragma once
// The document the editor works on: the working drawing and its input point
// manager. The host program has one document at a time.

class AcDbDatabase;
class AcEdInputPointManager;

class AcApDocument {
 public:
  // The working database (acdbHostApplicationServices()->workingDatabase()).
  AcDbDatabase* database() const;
  AcEdInputPointManager* inputPointManager() const;
};

AcApDocument* curDoc();
